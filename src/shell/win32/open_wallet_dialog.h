// The file dialogs of wallets: Open (".ql5", and ".wal" of the previous generation) and New
// Wallet.
#pragma once

#include <windows.h>

#include <string>

namespace ql::win32 {

inline constexpr int kStringWalletFilter = 25000;
inline constexpr int kStringOpenWalletTitle = 25001;
inline constexpr wchar_t kNewWalletTitle[] = L"New Wallet";

// Asks for an existing wallet file; false when the user cancels.
bool AskWalletToOpen(HWND owner, std::u16string& path);

// Asks where a new wallet file goes (".ql5" added when no extension is typed); false when the
// user cancels.
bool AskNewWalletPath(HWND owner, std::u16string& path);

}  // namespace ql::win32
