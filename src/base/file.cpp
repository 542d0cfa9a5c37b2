// The portable side of File: the write guard and the test hook sit here, in front of the
// platform's calls, so both platforms behave alike under them.
#include "base/file.h"

#include "base/file_faults.h"
#include "base/file_native.h"

namespace ql {

namespace {

// A call that answers true or false under the test hook: a dead process is told it worked.
template <typename Native>
bool UnderHook(FileOp op, const std::u16string& path, Native native) {
    switch (CheckFileFault(op, path)) {
        case FaultVerdict::Proceed:
            return native();
        case FaultVerdict::Fail:
            return false;
        case FaultVerdict::Tear:
        case FaultVerdict::Drop:
            return true;
    }
    return false;
}

}  // namespace

FileOpenError File::Open(const std::u16string& path, FileAccess access, FileShare share,
                         FileCreate create) {
    Close();
    path_.clear();
    if (create != FileCreate::OpenExisting &&
        CheckFileFault(FileOp::Create, path) != FaultVerdict::Proceed) {
        return FileOpenError::Other;  // a failed or dead process creates nothing
    }
    const FileOpenError error = OpenNative(path, access, share, create);
    if (error == FileOpenError::None) path_ = path;
    return error;
}

FileResult File::Write(const void* buffer, std::size_t count, std::size_t* done, bool peek) {
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    if (!buffer) return RECORD_NO_BUFFER;
    if (count == 0) return RECORD_OK;
    if (guard_ && !guard_->BeforeWrite(*this, Position(), count)) return RECORD_FAILED;
    const FaultVerdict verdict = CheckFileFault(FileOp::Write, path_);
    const int64_t start = verdict == FaultVerdict::Proceed ? 0 : Position();
    switch (verdict) {
        case FaultVerdict::Proceed: {
            const FileResult result = WriteNative(buffer, count, done, peek);
            if (result != RECORD_OK && guard_) guard_->ChangeFailed(*this);
            return result;
        }
        case FaultVerdict::Fail:
            if (guard_) guard_->ChangeFailed(*this);
            return RECORD_FAILED;
        case FaultVerdict::Tear:
            (void)WriteNative(buffer, count / 2, nullptr, false);
            break;
        case FaultVerdict::Drop:
            break;
    }
    // The dead process goes on believing every byte went out.
    if (done) *done = count;
    (void)Seek(peek ? start : start + static_cast<int64_t>(count));
    return RECORD_OK;
}

bool File::SetEnd() {
    if (!IsOpen()) return false;
    if (guard_ && !guard_->BeforeSetEnd(*this, Position())) return false;
    const bool done = UnderHook(FileOp::SetEnd, path_, [this] { return SetEndNative(); });
    if (!done && guard_) guard_->ChangeFailed(*this);
    return done;
}

bool File::Flush() {
    return IsOpen() && UnderHook(FileOp::Flush, path_, [this] { return FlushNative(); });
}

bool RemoveFile(const std::u16string& path) {
    return UnderHook(FileOp::Remove, path, [&] { return NativeRemoveFile(path); });
}

bool FlushFolderOf(const std::u16string& path) {
    return UnderHook(FileOp::FlushFolder, path, [&] { return NativeFlushFolderOf(path); });
}

}  // namespace ql
