// Closing the open wallet when the user has done nothing for its period: user actions (keys,
// mouse, commands, wallet opens) are noted on a monotonic tick count, the timer checks, and an
// elapsed period cancels the open dialogs and exits through the ordinary Exit command, which
// finishes the card window and saves the wallet. The Security command (830) sets the period.
#pragma once

#include <windows.h>

namespace ql {
class TickSource;
}

namespace ql::win32 {

// Hooks the Security command and starts noting the user's actions on this thread.
void InstallAutoClose();
// Stops noting (tests; the hook also ends with the thread).
void RemoveAutoClose();

// Where the tick count comes from; null: the steady clock. For tests.
void SetInactivityTicks(const TickSource* ticks);

// Notes a user action now.
void RecordActivity();

// On the timer and on activation: with the period passed, cancels the dialogs and posts Exit.
void CheckInactivity(HWND mainWindow);

// The Security command.
void RunSecurityCommand(HWND mainWindow);

}  // namespace ql::win32
