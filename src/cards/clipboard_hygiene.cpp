/*
 * Tracks one copy at a time: NoteCopied records it, ClearNow answers timer ticks and ClearOnClose
 * the closing, and a new NoteCopied replaces the old copy's sequence and time.
 */
#include "cards/clipboard_hygiene.h"

namespace ql {

void ClipboardHygiene::NoteCopied(uint32_t sequence, uint64_t nowMs) {
    holding_ = true;
    sequence_ = sequence;
    copiedAt_ = nowMs;
}

bool ClipboardHygiene::ClearNow(uint64_t nowMs, uint32_t currentSequence) {
    if (!holding_) return false;
    if (currentSequence != sequence_) {
        holding_ = false;
        return false;
    }
    if (clearSeconds_ == 0) return false;
    // With 10 seconds and a copy made at 5000 ms, every tick before 15000 ms returns false.
    if (nowMs - copiedAt_ < static_cast<uint64_t>(clearSeconds_) * 1000) return false;
    holding_ = false;
    return true;
}

bool ClipboardHygiene::ClearOnClose(uint32_t currentSequence) {
    const bool ours = holding_ && currentSequence == sequence_;
    holding_ = false;
    return ours;
}

}  // namespace ql
