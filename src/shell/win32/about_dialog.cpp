/*
 * Shows the modal About box with its version line filled in from kVersionText. A credits button
 * opens a second modal dialog owned by the About box. Both dialogs close on OK or Cancel, with
 * that button's id as their result.
 */
#include "shell/win32/about_dialog.h"

#include <string>

#include "base/version.h"
#include "resource.h"
#include "shell/win32/app_state.h"

namespace ql::win32 {
namespace {

INT_PTR CALLBACK CreditsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // TRUE lets the dialog manager give focus to the first control.
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void OnInitAbout(HWND dialog) {
    const std::string number = kVersionText;
    // Each byte of the version text becomes one wide character.
    const std::wstring version = L"Version " + std::wstring(number.begin(), number.end());
    SetDlgItemTextW(dialog, IDC_ABOUT_VERSION, version.c_str());
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitAbout(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_ABOUT_CREDITS:
                    // The About box owns the credits dialog, so the About box is disabled until
                    // the credits dialog closes and this call returns.
                    DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_CREDITS), dialog,
                                    CreditsProc, 0);
                    return TRUE;
                case IDOK:
                case IDCANCEL:
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                default:
                    // FALSE leaves other commands to the dialog manager's default handling.
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

void ShowAbout(HWND owner) {
    DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutProc, 0);
}

}  // namespace ql::win32
