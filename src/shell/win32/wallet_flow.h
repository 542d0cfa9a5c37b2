// The wallet the main window shows: opening it (WM_OPEN_WALLET), creating one and the other
// actions of WM_WALLET_FILE_ACTION, WM_WALLET_SHOWN, closing it, and how the window looks with
// and without a wallet.
#pragma once

#include <windows.h>

namespace ql::win32 {

inline constexpr UINT kAutoCloseCheckMs = 10000;

// Opens the wallet at pendingPath, asking for its password; a failure ends in the Open dialog.
void OpenPendingWallet(HWND mainWindow);

// Asks for a password and creates a wallet at pendingPath, then opens it.
void CreatePendingWallet(HWND mainWindow);

// WM_WALLET_FILE_ACTION: 0 or 1 close the application, 2 create, 3 open.
void OnWalletFileAction(HWND mainWindow, WPARAM action);

// WM_WALLET_SHOWN: with 1, lays the window out and selects the tree's first node.
void OnWalletShown(HWND mainWindow, WPARAM shown);

// New Wallet: asks where the new file goes and creates it there.
void RunNewWalletCommand(HWND mainWindow);

// Empties the tree and closes the open wallet, writing its changed sections when `save` is set.
void CloseShownWallet(bool save);

// Edit and Options menus and the bar disabled, the caption without a wallet name.
void ShowWithoutWallet(HWND mainWindow);

}  // namespace ql::win32
