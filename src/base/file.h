// A file handle with the wallet store's result codes. One implementation per platform
// (base/posix, base/win32); the core sees only this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ql {

// Results of Read and Write.
enum FileResult : int {
    RECORD_OK = 0,         // every byte transferred (also for a count of 0)
    RECORD_FAILED = 1,     // the platform call failed
    RECORD_NO_BUFFER = 2,  // no buffer given
    RECORD_SHORT = 3,      // fewer bytes than asked: a truncated record
    RECORD_END = 4,        // nothing transferred: end of file
    RECORD_NOT_OPEN = 5,   // the handle is not open
};

enum class FileAccess { Read, ReadWrite };

// What other openers of the same file may do while this handle is open.
// ShareReadWrite: anyone; ShareRead ("sharing reading"): readers only; ShareNone ("not shared").
enum class FileShare { ShareReadWrite, ShareRead, ShareNone };

enum class FileCreate {
    OpenExisting,  // fails when the file is missing
    CreateNew,     // fails when the file exists
    CreateAlways,  // creates or empties
    OpenAlways,    // opens or creates
};

enum class FileOpenError { None, NotFound, AlreadyExists, SharingViolation, AccessDenied, Other };

enum class SeekFrom { Begin, Current, End };

class File;

// Sees every change a File is about to make, before it happens: the wallet store's rollback
// journal saves the bytes that a write or a shortening would destroy. A false answer refuses
// the change (the write fails with RECORD_FAILED, SetEnd with false).
class FileWriteGuard {
  public:
    // `count` bytes are about to be written at `offset`.
    virtual bool BeforeWrite(File& file, int64_t offset, std::size_t count) = 0;
    // The file is about to end at `length`.
    virtual bool BeforeSetEnd(File& file, int64_t length) = 0;
    // A write or shortening the guard let through failed: the file may hold part of it.
    virtual void ChangeFailed(File& file) = 0;

  protected:
    ~FileWriteGuard() = default;
};

class File {
  public:
    File();
    ~File();
    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    [[nodiscard]] FileOpenError Open(const std::u16string& path, FileAccess access, FileShare share,
                                     FileCreate create);
    void Close();
    bool IsOpen() const;

    // With peek set the position is put back to where it was before the call.
    [[nodiscard]] FileResult Read(void* buffer, std::size_t count, std::size_t* done = nullptr,
                                  bool peek = false);
    [[nodiscard]] FileResult Write(const void* buffer, std::size_t count,
                                   std::size_t* done = nullptr, bool peek = false);

    [[nodiscard]] bool Seek(int64_t offset, SeekFrom from = SeekFrom::Begin);
    int64_t Position() const;     // -1 when not open
    int64_t Size() const;         // -1 when not open
    [[nodiscard]] bool SetEnd();  // the file ends at the current position
    [[nodiscard]] bool Flush();   // the platform's durability call

    // The guard (borrowed; none removes it) sees writes and shortenings before they happen.
    void SetGuard(FileWriteGuard* guard) { guard_ = guard; }
    const std::u16string& Path() const { return path_; }  // as given to Open

  private:
    // The platform's side (base/posix, base/win32); the public calls add the guard and the
    // test hook of base/file_faults.h.
    FileOpenError OpenNative(const std::u16string& path, FileAccess access, FileShare share,
                             FileCreate create);
    FileResult WriteNative(const void* buffer, std::size_t count, std::size_t* done, bool peek);
    bool SetEndNative();
    bool FlushNative();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    FileWriteGuard* guard_ = nullptr;
    std::u16string path_;
};

// Whole-file helpers.
bool FileExists(const std::u16string& path);
bool RemoveFile(const std::u16string& path);
// Makes the creation or removal of the file at `path` durable (the folder's entry on POSIX;
// NTFS keeps its folder entries durable itself).
bool FlushFolderOf(const std::u16string& path);

// Creates one folder (its parent must exist); true also when the folder is already there.
bool CreateFolder(const std::u16string& path);

// The platform's folder separator: a backslash on Windows, a slash elsewhere.
#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// "folder" + separator + "name"; no second separator when the folder already ends in one.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

}  // namespace ql
