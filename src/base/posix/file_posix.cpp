// POSIX file handle. Windows sharing modes are kept with advisory locks: a handle that
// must keep writers out takes an exclusive lock, a reader that keeps writers out a shared one,
// so a second writer of the same file is refused while plain readers are not.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/file.h"
#include "base/file_native.h"
#include "base/text.h"

namespace ql {

// fd is -1 while closed. After move construction the source's impl_ is null, which IsOpen and
// Close check for; move assignment gives the source a fresh closed Impl instead.
struct File::Impl {
    int fd = -1;
};

File::File() : impl_(std::make_unique<Impl>()) {}
File::~File() { Close(); }
File::File(File&& other) noexcept
    : impl_(std::move(other.impl_)),
      guard_(std::exchange(other.guard_, nullptr)),
      path_(std::move(other.path_)) {}
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // Closing first releases this handle's descriptor and lock before taking over the other's.
        Close();
        impl_ = std::move(other.impl_);
        other.impl_ = std::make_unique<Impl>();
        guard_ = std::exchange(other.guard_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

namespace {

int OpenFlags(FileAccess access, FileCreate create) {
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started with exec.
    int flags = (access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    switch (create) {
        case FileCreate::OpenExisting:
            break;
        case FileCreate::CreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        // CreateAlways does not truncate here; OpenNative empties the file only after the lock is
        // taken.
        case FileCreate::CreateAlways:
            flags |= O_CREAT;
            break;
        case FileCreate::OpenAlways:
            flags |= O_CREAT;
            break;
    }
    return flags;
}

// Which lock stands for the access and sharing asked for; 0 when none is needed.
int LockFor(FileAccess access, FileShare share) {
    // Any writer, or any handle sharing nothing, takes an exclusive lock. A reader sharing only
    // with readers takes a shared lock, which coexists with other shared locks but not with an
    // exclusive one. Any other reader takes no lock.
    if (access == FileAccess::ReadWrite || share == FileShare::ShareNone) return LOCK_EX;
    if (share == FileShare::ShareRead) return LOCK_SH;
    return 0;
}

FileOpenError ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileOpenError::NotFound;
        case EEXIST:
            return FileOpenError::AlreadyExists;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileOpenError::AccessDenied;
        default:
            return FileOpenError::Other;
    }
}

}  // namespace

FileOpenError File::OpenNative(const std::u16string& path, FileAccess access, FileShare share,
                               FileCreate create) {
    Close();
    const std::string native = Utf16ToUtf8(path);
    // The mode 0644 applies only when O_CREAT makes a new file.
    const int fd = ::open(native.c_str(), OpenFlags(access, create), 0644);
    if (fd < 0) return ErrorFromErrno(errno);
    struct stat info {};
    // A read-only open can succeed on a directory, so a directory is refused here as access
    // denied.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return FileOpenError::AccessDenied;
    }
    // LOCK_NB makes a conflicting held lock fail at once instead of waiting, and that is reported
    // as a sharing violation.
    if (const int lock = LockFor(access, share); lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
        ::close(fd);
        return FileOpenError::SharingViolation;
    }
    // Emptying comes after the lock, so a refused opener never truncates another's file.
    if (create == FileCreate::CreateAlways && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return FileOpenError::Other;
    }
    impl_->fd = fd;
    return FileOpenError::None;
}

void File::Close() {
    if (impl_ && impl_->fd >= 0) {
        ::close(impl_->fd);  // also releases the lock
        impl_->fd = -1;
    }
}

bool File::IsOpen() const { return impl_ && impl_->fd >= 0; }

FileResult File::Read(void* buffer, std::size_t count, std::size_t* done, bool peek) {
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    if (!buffer) return RECORD_NO_BUFFER;
    // For a peek the start position is saved and restored afterwards, so the bytes are read but
    // the position does not move.
    const off_t start = peek ? ::lseek(impl_->fd, 0, SEEK_CUR) : 0;
    std::size_t total = 0;
    while (total < count) {
        const ssize_t n = ::read(impl_->fd, static_cast<char*>(buffer) + total, count - total);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return RECORD_FAILED;
        // End of file stops the loop: with 10 bytes left and count 16, done is 10 and the result
        // is RECORD_SHORT; with none left it is RECORD_END.
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    if (done) *done = total;
    if (peek) ::lseek(impl_->fd, start, SEEK_SET);
    if (total == count) return RECORD_OK;
    return total == 0 ? RECORD_END : RECORD_SHORT;
}

FileResult File::WriteNative(const void* buffer, std::size_t count, std::size_t* done, bool peek) {
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    if (!buffer) return RECORD_NO_BUFFER;
    const off_t start = peek ? ::lseek(impl_->fd, 0, SEEK_CUR) : 0;
    std::size_t total = 0;
    while (total < count) {
        const ssize_t n =
            ::write(impl_->fd, static_cast<const char*>(buffer) + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write or an error ends the loop; bytes already written stay counted, giving
        // RECORD_SHORT, or RECORD_FAILED when none were.
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    if (done) *done = total;
    if (peek) ::lseek(impl_->fd, start, SEEK_SET);
    if (total == count) return RECORD_OK;
    return total == 0 ? RECORD_FAILED : RECORD_SHORT;
}

bool File::Seek(int64_t offset, SeekFrom from) {
    if (!IsOpen()) return false;
    const int whence = from == SeekFrom::Begin     ? SEEK_SET
                       : from == SeekFrom::Current ? SEEK_CUR
                                                   : SEEK_END;
    return ::lseek(impl_->fd, static_cast<off_t>(offset), whence) >= 0;
}

int64_t File::Position() const {
    return IsOpen() ? static_cast<int64_t>(::lseek(impl_->fd, 0, SEEK_CUR)) : -1;
}

int64_t File::Size() const {
    struct stat info {};
    if (!IsOpen() || ::fstat(impl_->fd, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool File::SetEndNative() {
    if (!IsOpen()) return false;
    // Truncates at the current position, so everything past it is dropped.
    const off_t here = ::lseek(impl_->fd, 0, SEEK_CUR);
    return here >= 0 && ::ftruncate(impl_->fd, here) == 0;
}

bool File::FlushNative() { return IsOpen() && ::fsync(impl_->fd) == 0; }

bool FileExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(Utf16ToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool NativeRemoveFile(const std::u16string& path) {
    return ::unlink(Utf16ToUtf8(path).c_str()) == 0;
}

bool NativeFlushFolderOf(const std::u16string& path) {
    std::string folder = Utf16ToUtf8(path);
    const std::size_t slash = folder.find_last_of('/');
    // The folder is the text before the last slash: "/a/b" gives "/a", "/b" gives "/", "b" gives
    // ".".
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Syncing the folder makes changes to its entries, such as a new or removed name, durable.
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

bool CreateFolder(const std::u16string& path) {
    const std::string native = Utf16ToUtf8(path);
    if (::mkdir(native.c_str(), 0777) == 0) return true;
    struct stat info {};
    // An existing folder counts as success, but an existing file of that name does not.
    return errno == EEXIST && ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace ql
