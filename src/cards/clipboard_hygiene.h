// When a card text the program put on the clipboard is taken off again: after a delay, and when
// the wallet closes, but only while the clipboard still holds that text (its sequence number has
// not moved since the copy). Times are milliseconds of any steady clock the caller keeps.
#pragma once

#include <cstdint>

namespace ql {

inline constexpr char16_t kClipboardClearSecondsValue[] = u"Clipboard.ClearSeconds";
inline constexpr uint32_t kDefaultClipboardClearSeconds = 10;

class ClipboardHygiene {
  public:
    // 0 keeps copied texts until the wallet closes.
    void SetClearSeconds(uint32_t seconds) { clearSeconds_ = seconds; }
    uint32_t ClearSeconds() const { return clearSeconds_; }

    // The program has just put a text there; `sequence` is the clipboard's number after it.
    void NoteCopied(uint32_t sequence, uint64_t nowMs);
    // Whether a copy of ours may still be on the clipboard.
    bool Holding() const { return holding_; }
    // Whether a timed clear is waiting.
    bool TimerDue() const { return holding_ && clearSeconds_ != 0; }

    // On a timer tick: true when the clipboard is to be emptied now. Once the clipboard holds
    // something else, the copy is forgotten and nothing is cleared.
    bool ClearNow(uint64_t nowMs, uint32_t currentSequence);
    // When the wallet closes: true when the clipboard still holds the copy.
    bool ClearOnClose(uint32_t currentSequence);
    void Forget() { holding_ = false; }

  private:
    uint32_t clearSeconds_ = kDefaultClipboardClearSeconds;
    bool holding_ = false;
    uint32_t sequence_ = 0;
    uint64_t copiedAt_ = 0;
};

}  // namespace ql
