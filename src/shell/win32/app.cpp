#include "shell/win32/app.h"

#include <commctrl.h>

#include <cstdlib>

#include "resource.h"
#include "shell/win32/main_window.h"

namespace ql::win32 {
namespace {

// List view, tree view, bar, up-down, date and cool bar classes.
constexpr DWORD kCommonControlClasses = 0x517;

// For screenshots and unattended runs: QL_AUTOCLOSE_MS ends the program after that many
// milliseconds, as if the user chose Exit.
constexpr UINT_PTR kAutoCloseTimer = 0x7F00;

void CALLBACK AutoCloseTimerProc(HWND window, UINT, UINT_PTR, DWORD) {
    KillTimer(window, kAutoCloseTimer);
    PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
}

void StartAutoCloseTimer(HWND window) {
    const char* value = std::getenv("QL_AUTOCLOSE_MS");
    const long milliseconds = value ? std::strtol(value, nullptr, 10) : 0;
    if (milliseconds > 0) SetTimer(window, kAutoCloseTimer, milliseconds, AutoCloseTimerProc);
}

}  // namespace

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorW(mainWindow, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

int RunApplication(HINSTANCE instance) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), kCommonControlClasses};
    InitCommonControlsEx(&controls);
    if (!RegisterMainWindowClass(instance)) return 0;
    HWND window = CreateMainWindow(instance);
    if (!window) return 0;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    StartAutoCloseTimer(window);
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    return RunMessageLoop(window, accelerators);
}

}  // namespace ql::win32
