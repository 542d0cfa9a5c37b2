/*
 * Ends the program after the delay read from QL_AUTOCLOSE_MS, using a thread timer with no window.
 * On each tick OnTimer posts Cancel to every enabled dialog of this thread. Only a tick that finds
 * no such dialog, and finds a live main window, posts IDM_EXIT and stops the timer. Any other tick
 * re-arms the timer at kRetryMs.
 */
#include "shell/win32/unattended_exit.h"

#include <windows.h>

#include <cwchar>

#include "resource.h"
#include "shell/win32/app_state.h"

namespace ql::win32 {
namespace {

constexpr UINT kRetryMs = 250;  // after the first attempt, until the main window has closed
UINT_PTR g_timer = 0;

// "#32770" is the window class of standard dialog boxes. A disabled dialog is not cancelled on
// this tick.
BOOL CALLBACK CancelDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") == 0 && IsWindowEnabled(window)) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        *reinterpret_cast<bool*>(found) = true;
    }
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    bool dialogs = false;
    EnumThreadWindows(GetCurrentThreadId(), CancelDialog, reinterpret_cast<LPARAM>(&dialogs));
    HWND main = AppState().mainWindow;
    // When a dialog was found, the exit waits for a later tick, so the posted Cancel messages are
    // handled first.
    if (!dialogs && main && IsWindow(main)) {
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
        KillTimer(nullptr, g_timer);
        g_timer = 0;
        return;
    }
    // With a null window, passing the live id back replaces that timer's interval rather than
    // adding a timer.
    g_timer = SetTimer(nullptr, g_timer, kRetryMs, OnTimer);
}

}  // namespace

UnattendedExit::UnattendedExit() {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(L"QL_AUTOCLOSE_MS", value, 16) == 0) return;
    // wcstol yields 0 for text that is not a number, so such a value starts no timer, just as 0 or
    // a negative number does.
    const long milliseconds = std::wcstol(value, nullptr, 10);
    if (milliseconds > 0) g_timer = SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), OnTimer);
}

UnattendedExit::~UnattendedExit() {
    if (g_timer) KillTimer(nullptr, g_timer);
    g_timer = 0;
}

}  // namespace ql::win32
