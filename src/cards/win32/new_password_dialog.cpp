/*
 * Runs the modal new-password dialog. AskNewPassword clears the request's old output and passes a
 * Dialog holding the request and a countdown, which is stored in the window's user data on
 * WM_INITDIALOG. A one-second timer ticks the countdown, and the dialog ends as cancelled when
 * Tick reports true. OnOk checks the two typed entries with CheckNewPassword. On failure it shows
 * the problem, wipes its copies and restarts the countdown; on success it moves the password and
 * hint into the request.
 */
#include "cards/win32/new_password_dialog.h"

#include "cards/password_rules.h"
#include "cards/win32/password_controls.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

constexpr UINT_PTR kCountdownTimer = 1;
constexpr UINT kSecondMs = 1000;

struct Dialog {
    NewPasswordRequest& request;
    PasswordCountdown countdown;
};

Dialog* DialogOf(HWND dialog) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

void OnInitDialog(HWND dialog, Dialog& state) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    // The mode selects only the title and heading; the same checks apply in both modes.
    const bool change = state.request.mode == NEW_PASSWORD_FOR_CHANGE;
    SetWindowTextW(dialog,
                   LoadUiString(change ? kStringChangePasswordTitle : kStringNewPasswordTitle));
    SetControlText(dialog, IDC_NEW_PASSWORD_HEADING,
                   change ? kStringChangePasswordHeading : kStringNewPasswordHeading);
    SetControlText(dialog, IDC_PASSWORD_LABEL, kStringPasswordLabel);
    SetControlText(dialog, IDC_CONFIRM_LABEL, kStringConfirmLabel);
    SetControlText(dialog, IDC_HINT_LABEL, kStringHintLabel);
    SetControlText(dialog, IDC_OK_BUTTON, kStringOkButton);
    SetControlText(dialog, IDC_CANCEL_BUTTON, kStringCancelButton);
    SendDlgItemMessageW(dialog, IDC_PASSWORD, EM_LIMITTEXT, kMaxPasswordLength, 0);
    SendDlgItemMessageW(dialog, IDC_CONFIRM, EM_LIMITTEXT, kMaxPasswordLength, 0);
    SendDlgItemMessageW(dialog, IDC_HINT, EM_LIMITTEXT, kMaxHintLength, 0);
    // This timer is killed again on WM_DESTROY.
    SetTimer(dialog, kCountdownTimer, kSecondMs, nullptr);
}

void OnOk(HWND dialog, Dialog& state) {
    std::u16string password = ReadControlText(dialog, IDC_PASSWORD, kMaxPasswordLength);
    std::u16string confirmation = ReadControlText(dialog, IDC_CONFIRM, kMaxPasswordLength);
    const PasswordProblem problem = CheckNewPassword(password, confirmation);
    // The confirmation copy is wiped in every case; the password copy is wiped on failure and
    // otherwise moved into the request.
    Wipe(confirmation);
    if (problem) {
        Wipe(password);
        ShowPasswordMessage(dialog, problem.stringId, kStringErrorCaption, problem.icon);
        // Each rejected attempt starts the countdown over.
        state.countdown.Restart();
        return;
    }
    state.request.password = std::move(password);
    // The hint is read only once the password has passed.
    state.request.hint = ReadControlText(dialog, IDC_HINT, kMaxHintLength);
    EndDialog(dialog, 1);
}

void OnTimer(HWND dialog, Dialog& state) {
    if (state.countdown.Tick()) EndDialog(dialog, 0);
}

void OnCommand(HWND dialog, Dialog& state, int command) {
    switch (command) {
        case IDOK:
        case IDC_OK_BUTTON:
            OnOk(dialog, state);
            break;
        case IDCANCEL:
        case IDC_CANCEL_BUTTON:
            EndDialog(dialog, 0);
            break;
        default:
            break;
    }
}

INT_PTR CALLBACK NewPasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<Dialog*>(lParam));
        // TRUE lets the dialog manager give the focus to its default control.
        return TRUE;
    }
    Dialog* state = DialogOf(dialog);
    if (!state) return FALSE;
    switch (message) {
        case WM_COMMAND:
            OnCommand(dialog, *state, LOWORD(wParam));
            return TRUE;
        case WM_TIMER:
            // Only the countdown timer's id ticks the countdown.
            if (wParam == kCountdownTimer) OnTimer(dialog, *state);
            return TRUE;
        case WM_DESTROY:
            KillTimer(dialog, kCountdownTimer);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool AskNewPassword(HWND owner, NewPasswordRequest& request) {
    // Cleared first, so a Cancel or a countdown end leaves no earlier password or hint in the
    // request.
    Wipe(request.password);
    request.hint.clear();
    Dialog state{request, {}};
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_NEW_PASSWORD), owner,
                           NewPasswordProc, reinterpret_cast<LPARAM>(&state)) == 1;
}

}  // namespace ql::win32
