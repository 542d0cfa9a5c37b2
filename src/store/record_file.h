// RecordFile: how a fixed-size record (a section, an item header) reaches the wallet file. It
// borrows the wallet's one open File and knows its record's size, so it can step over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/file.h"

namespace ql {

// A record whose magic, tag or sizes are wrong (beside the File codes RECORD_OK..NOT_OPEN).
inline constexpr int RECORD_BAD_FORMAT = 6;

class RecordFile {
  public:
    explicit RecordFile(uint32_t recordSize = 0) : recordSize_(recordSize) {}

    void Attach(File* file) { file_ = file; }  // borrowed; none detaches
    File* Handle() const { return file_; }
    bool IsOpen() const { return file_ && file_->IsOpen(); }
    uint32_t RecordSize() const { return recordSize_; }

    // Transfers `count` bytes at the current position; with peek the position is put back.
    [[nodiscard]] int Read(void* buffer, std::size_t count, std::size_t* done = nullptr,
                           bool peek = false);
    [[nodiscard]] int Write(const void* buffer, std::size_t count, std::size_t* done = nullptr,
                            bool peek = false);

    // Steps over one record without reading it; false when not open or the size is 0.
    bool Skip();
    // Steps forward by n bytes.
    bool SkipBy(int64_t n);

    bool valid = false;  // the record was read or initialised successfully

  private:
    File* file_ = nullptr;
    uint32_t recordSize_;
};

// Whether 16 bytes (an identifier slot) are all zero.
bool IsZero16(const uint8_t* bytes);

}  // namespace ql
