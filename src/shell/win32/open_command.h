// The Open command and the prompt that start-up and failed opens end in.
#pragma once

#include <windows.h>

namespace ql::win32 {

// WM_PROMPT_OPEN: brings the window forward, leaves any menu or mode and runs the Open command.
void OnPromptOpen(HWND mainWindow);

// Shows the Open dialog; a chosen file (a legacy wallet converted first) becomes pendingPath
// and is opened by a posted WM_WALLET_FILE_ACTION, the shown wallet closed with saving. Without
// an open wallet the window is left in its no-wallet state.
void RunOpenCommand(HWND mainWindow);

}  // namespace ql::win32
