// The status window of a synchronisation run (dialog 157): a row per wallet, a status line and
// a progress bar driven by the worker's and the merge's posted messages, and a button that
// stops the run and, once the run has ended, closes the window.
#pragma once

#include <windows.h>

#include <string>

namespace ql::win32 {

inline constexpr UINT WM_SYNC_BEGIN = 3524;
inline constexpr UINT_PTR TIMER_SYNC_PROGRESS = 2000;
inline constexpr UINT kSyncProgressTickMs = 2000;

// Shows the window modally over `owner` and returns 0 when it is closed.
INT_PTR ShowSyncStatusWindow(HWND owner);

// A text of the executable's own string table (ids 1000-1055).
std::wstring LoadSyncString(UINT id);

}  // namespace ql::win32
