/*
 * Forwards record reads, writes and steps to the borrowed File, and refuses with RECORD_NOT_OPEN
 * or false when no open File is attached.
 */
#include "store/record_file.h"

#include "store/byte_order.h"

namespace ql {

int RecordFile::Read(void* buffer, std::size_t count, std::size_t* done, bool peek) {
    // done is zeroed first, so a caller sees 0 bytes even when the not-open check refuses.
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    return file_->Read(buffer, count, done, peek);
}

int RecordFile::Write(const void* buffer, std::size_t count, std::size_t* done, bool peek) {
    if (done) *done = 0;
    if (!IsOpen()) return RECORD_NOT_OPEN;
    return file_->Write(buffer, count, done, peek);
}

bool RecordFile::Skip() {
    if (!IsOpen() || recordSize_ == 0) return false;
    return file_->Seek(recordSize_, SeekFrom::Current);
}

bool RecordFile::SkipBy(int64_t n) { return IsOpen() && file_->Seek(n, SeekFrom::Current); }

bool IsZero16(const uint8_t* bytes) { return bytes && AllZero(bytes, 16); }

}  // namespace ql
