// The Open command and the prompt that start-up and failed opens end in.
#pragma once

#include <windows.h>

namespace ql::win32 {

// WM_PROMPT_OPEN: brings the window forward, leaves any menu or mode and runs the Open command.
void OnPromptOpen(HWND mainWindow);

// Shows the Open dialog; a chosen file becomes pendingPath and is opened by a posted
// WM_WALLET_FILE_ACTION. Without an open wallet the window is left in its no-wallet state.
void RunOpenCommand(HWND mainWindow);

// Edit and Options menus and the bar disabled, the caption without a wallet name.
void ShowWithoutWallet(HWND mainWindow);

}  // namespace ql::win32
