// Win32 file handle over CreateFileW.
#include <windows.h>

#include <utility>

#include "base/file.h"
#include "base/file_native.h"

namespace ql {

// Holds the raw handle; INVALID_HANDLE_VALUE marks a closed file.
struct File::Impl {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

File::File() : impl_(std::make_unique<Impl>()) {}
File::~File() { Close(); }
// The moved-from object keeps a null impl_; Close and IsOpen check for null, so destroying it does
// nothing.
File::File(File&& other) noexcept
    : impl_(std::move(other.impl_)),
      guard_(std::exchange(other.guard_, nullptr)),
      path_(std::move(other.path_)) {}
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The current handle is released before the other file's handle is taken over.
        Close();
        impl_ = std::move(other.impl_);
        // The moved-from file gets a fresh, closed Impl, so it can be opened again.
        other.impl_ = std::make_unique<Impl>();
        guard_ = std::exchange(other.guard_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

namespace {

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

DWORD ShareMode(FileShare share) {
    switch (share) {
        case FileShare::ShareReadWrite:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
        case FileShare::ShareRead:
            return FILE_SHARE_READ;
        case FileShare::ShareNone:
            return 0;
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

DWORD Disposition(FileCreate create) {
    switch (create) {
        case FileCreate::OpenExisting:
            return OPEN_EXISTING;
        case FileCreate::CreateNew:
            return CREATE_NEW;
        case FileCreate::CreateAlways:
            return CREATE_ALWAYS;
        case FileCreate::OpenAlways:
            return OPEN_ALWAYS;
    }
    return OPEN_EXISTING;
}

FileOpenError ErrorFromLastError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FileOpenError::NotFound;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FileOpenError::AlreadyExists;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileOpenError::SharingViolation;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FileOpenError::AccessDenied;
        default:
            return FileOpenError::Other;
    }
}

// A null handle also counts as closed, besides the failure value that CreateFileW returns.
bool IsValid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }

}  // namespace

FileOpenError File::OpenNative(const std::u16string& path, FileAccess access, FileShare share,
                               FileCreate create) {
    // Opening again first releases any handle already held.
    Close();
    const DWORD desired =
        access == FileAccess::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    HANDLE h = ::CreateFileW(Wide(path), desired, ShareMode(share), nullptr, Disposition(create),
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // The error code has to be read straight after the failing call, before another API call
    // replaces it.
    if (!IsValid(h)) return ErrorFromLastError(::GetLastError());
    impl_->handle = h;
    return FileOpenError::None;
}

void File::Close() {
    if (impl_ && IsValid(impl_->handle)) {
        ::CloseHandle(impl_->handle);
        impl_->handle = INVALID_HANDLE_VALUE;
    }
}

bool File::IsOpen() const { return impl_ && IsValid(impl_->handle); }

namespace {

LONGLONG CurrentPosition(HANDLE h) {
    LARGE_INTEGER zero{}, here{};
    return ::SetFilePointerEx(h, zero, &here, FILE_CURRENT) ? here.QuadPart : -1;
}

void MoveTo(HANDLE h, LONGLONG position) {
    LARGE_INTEGER target{};
    target.QuadPart = position;
    ::SetFilePointerEx(h, target, nullptr, FILE_BEGIN);
}

}  // namespace

FileResult File::Read(void* buffer, std::size_t count, std::size_t* done, bool peek) {
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    if (!buffer) return RECORD_NO_BUFFER;
    // For a peek, the position is saved here and restored after the read, so the data is read
    // without moving the file pointer.
    const LONGLONG start = peek ? CurrentPosition(impl_->handle) : 0;
    std::size_t total = 0;
    bool failed = false;
    while (total < count) {
        DWORD n = 0;
        const DWORD ask =
            static_cast<DWORD>(count - total > 0x40000000 ? 0x40000000 : count - total);
        if (!::ReadFile(impl_->handle, static_cast<char*>(buffer) + total, ask, &n, nullptr)) {
            failed = true;
            break;
        }
        // A successful read of zero bytes means end of file, which ends the loop.
        if (n == 0) break;
        total += n;
    }
    if (done) *done = total;
    if (peek) MoveTo(impl_->handle, start);
    if (failed) return RECORD_FAILED;
    if (total == count) return RECORD_OK;
    // Asking for 100 bytes with 40 left gives RECORD_SHORT with *done = 40. Nothing left gives
    // RECORD_END, and a failing call gives RECORD_FAILED even after partial data.
    return total == 0 ? RECORD_END : RECORD_SHORT;
}

FileResult File::WriteNative(const void* buffer, std::size_t count, std::size_t* done, bool peek) {
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    if (!buffer) return RECORD_NO_BUFFER;
    const LONGLONG start = peek ? CurrentPosition(impl_->handle) : 0;
    std::size_t total = 0;
    bool failed = false;
    while (total < count) {
        DWORD n = 0;
        const DWORD ask =
            static_cast<DWORD>(count - total > 0x40000000 ? 0x40000000 : count - total);
        if (!::WriteFile(impl_->handle, static_cast<const char*>(buffer) + total, ask, &n,
                         nullptr)) {
            failed = true;
            break;
        }
        if (n == 0) break;
        total += n;
    }
    if (done) *done = total;
    if (peek) MoveTo(impl_->handle, start);
    if (total == count) return RECORD_OK;
    // Unlike Read, a failure after some bytes were written reports RECORD_SHORT. RECORD_FAILED
    // comes only when nothing was written, and a write that accepts zero bytes also ends as short.
    return failed && total == 0 ? RECORD_FAILED : RECORD_SHORT;
}

bool File::Seek(int64_t offset, SeekFrom from) {
    if (!IsOpen()) return false;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    // Any value other than Begin and Current seeks from the end.
    const DWORD method = from == SeekFrom::Begin     ? FILE_BEGIN
                         : from == SeekFrom::Current ? FILE_CURRENT
                                                     : FILE_END;
    return ::SetFilePointerEx(impl_->handle, distance, nullptr, method) != 0;
}

// Gives -1 when the file is closed or the position cannot be read.
int64_t File::Position() const { return IsOpen() ? CurrentPosition(impl_->handle) : -1; }

int64_t File::Size() const {
    LARGE_INTEGER size{};
    if (!IsOpen() || !::GetFileSizeEx(impl_->handle, &size)) return -1;
    return size.QuadPart;
}

bool File::SetEndNative() { return IsOpen() && ::SetEndOfFile(impl_->handle) != 0; }

bool File::FlushNative() { return IsOpen() && ::FlushFileBuffers(impl_->handle) != 0; }

bool FileExists(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()));
    // A directory at the path does not count as an existing file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NativeRemoveFile(const std::u16string& path) {
    return ::DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str())) != 0;
}

bool CreateFolder(const std::u16string& path) {
    const auto* wide = reinterpret_cast<const wchar_t*>(path.c_str());
    // A folder that is already there counts as success; a plain file at the path does not.
    if (::CreateDirectoryW(wide, nullptr)) return true;
    const DWORD attributes = ::GetFileAttributesW(wide);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// NTFS logs its folder entries itself; flushing a folder handle would need backup rights.
bool NativeFlushFolderOf(const std::u16string&) { return true; }

}  // namespace ql
