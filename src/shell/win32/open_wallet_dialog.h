// The Open dialog for wallet files (".ql5", and ".wal" of the previous generation).
#pragma once

#include <windows.h>

#include <string>

namespace ql::win32 {

inline constexpr int kStringOpenWalletTitle = 25001;

// Asks for an existing wallet file; false when the user cancels.
bool AskWalletToOpen(HWND owner, std::u16string& path);

}  // namespace ql::win32
