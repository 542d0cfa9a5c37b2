// Converting a wallet of the previous generation when the user picks one: ask, take its
// password, convert, and say how it went.
#pragma once

#include <windows.h>

#include <string>

namespace ql::win32 {

// True when a new wallet was made from the legacy one; its path is then in `newPath`.
bool ConvertLegacyWalletWithUser(HWND owner, const std::u16string& legacyPath,
                                 std::u16string& newPath);

}  // namespace ql::win32
