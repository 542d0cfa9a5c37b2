// Card texts on the clipboard: copied as Unicode and ANSI text, marked so that Windows keeps
// them out of the clipboard history and the cloud clipboard, and taken off again after
// "Clipboard.ClearSeconds" and when the wallet closes, as long as the clipboard still holds them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace ql::win32 {

// False when the clipboard cannot be opened (nothing is copied then).
bool CopyCardText(HWND owner, std::u16string_view text);

// The wallet is closing: a card text of ours still on the clipboard is removed.
void ClearCardTextOnClose();

// Checks whether the delay has passed (the clearing timer calls it every second).
void CheckCardTextDelay();

// The milliseconds clock of the clearing; tests give their own, null gives back the system's.
void SetClipboardClock(uint64_t (*now)());

}  // namespace ql::win32
