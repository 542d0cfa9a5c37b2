/*
 * Runs the modal PIN pad. AskPassword passes a stack-held Dialog to DialogBoxParamW. PinPadProc
 * stores it in DWLP_USER on WM_INITDIALOG and fetches it for every later message. Pad buttons edit
 * the entry box at its caret, OK verifies the text, and with autoAccept every text change is
 * verified too. A one-second timer ticks a countdown that cancels the dialog when it runs out, and
 * once End has run, later commands and text changes are ignored.
 */
#include "cards/win32/pin_pad_dialog.h"

#include "cards/password_rules.h"
#include "cards/win32/password_controls.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

// The timer's id: WM_TIMER checks it so only this timer ticks the countdown, and WM_DESTROY kills
// it.
constexpr UINT_PTR kCountdownTimer = 1;
constexpr UINT kSecondMs = 1000;

// Lives on AskPassword's stack for the whole modal loop, so the pointer kept in DWLP_USER stays
// valid until DialogBoxParamW returns.
struct Dialog {
    PasswordRequest& request;
    PasswordCountdown countdown;
    FailedAttempts failures;
    // Set before EndDialog, so EN_CHANGE notifications and commands that still arrive verify
    // nothing more.
    bool ended = false;
};

// Null for messages that arrive before WM_INITDIALOG stores the state.
Dialog* DialogOf(HWND dialog) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

HWND EntryBox(HWND dialog) { return GetDlgItem(dialog, IDC_PASSWORD); }

void End(HWND dialog, Dialog& state, bool accepted) {
    state.ended = true;
    EndDialog(dialog, accepted ? 1 : 0);
}

// The text is moved, not copied, into the caller's request, so no second copy is left to wipe.
void Accept(HWND dialog, Dialog& state, std::u16string& password) {
    state.request.password = std::move(password);
    End(dialog, state, true);
}

void OnInitDialog(HWND dialog, Dialog& state) {
    // Stored first so every later message finds the state through DialogOf.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    const std::u16string title =
        PinPadTitle(reinterpret_cast<const char16_t*>(LoadUiString(kStringPinPadTitle)),
                    state.request.displayName);
    SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(title.c_str()));
    SetControlText(dialog, IDC_PIN_TIP, kStringPinPadTip);
    SetControlText(dialog, IDC_PIN_CLEAR, kStringClearButton);
    SetControlText(dialog, IDC_PIN_BACK, kStringBackButton);
    SetControlText(dialog, IDC_PIN_OK, kStringOkButton);
    SetControlText(dialog, IDC_CANCEL_BUTTON, kStringCancelButton);
    // Typing stops at kMaxPasswordLength; the pad buttons keep the same limit through TypeAtCaret.
    SendMessageW(EntryBox(dialog), EM_LIMITTEXT, kMaxPasswordLength, 0);
    SetTimer(dialog, kCountdownTimer, kSecondMs, nullptr);
    SetFocus(EntryBox(dialog));
}

void ShowHint(HWND dialog, const std::u16string& hint) {
    const std::wstring text = std::wstring(LoadUiString(kStringHintIntro)) + L"\n\n" +
                              reinterpret_cast<const wchar_t*>(hint.c_str());
    MessageBoxW(dialog, text.c_str(), LoadUiString(kStringWarningCaption),
                MB_OK | MB_ICONINFORMATION);
}

void OnWrongPassword(HWND dialog, Dialog& state) {
    // Told whether a hint exists; the result says whether to show it after this failure.
    const bool offerHint = state.failures.Record(!state.request.hint.empty());
    ShowPasswordMessage(dialog, kStringPasswordWrong, kStringWarningCaption,
                        MessageIcon::Exclamation);
    // Clearing sends EN_CHANGE, and OnTextChanged accepts nothing from an empty box.
    SetWindowTextW(EntryBox(dialog), L"");
    SetFocus(EntryBox(dialog));
    if (offerHint) ShowHint(dialog, state.request.hint);
    // Each failure restarts the countdown.
    state.countdown.Restart();
}

void OnOk(HWND dialog, Dialog& state) {
    std::u16string password = ReadControlText(dialog, IDC_PASSWORD, kMaxVerifiedLength);
    // An empty box ends the dialog as a cancel.
    if (password.empty()) return End(dialog, state, false);
    // Without a verify function any non-empty text is taken.
    if (!state.request.verify || state.request.verify(password)) {
        return Accept(dialog, state, password);
    }
    Wipe(password);
    OnWrongPassword(dialog, state);
}

// With automatic acceptance, every change of the text is tried at once.
void OnTextChanged(HWND dialog, Dialog& state) {
    if (state.ended || !state.request.autoAccept || !state.request.verify) return;
    std::u16string password = ReadControlText(dialog, IDC_PASSWORD, kMaxVerifiedLength);
    if (!password.empty() && state.request.verify(password)) return Accept(dialog, state, password);
    // Failed automatic tries are not counted; only OK records a failure.
    Wipe(password);
}

void OnPadButton(HWND dialog, int button) {
    HWND box = EntryBox(dialog);
    EditText text = ReadEditText(box, kMaxPasswordLength);
    // A zero character from DigitOfButton means Back or Clear.
    if (const char16_t digit = DigitOfButton(button)) {
        // The box is rewritten only when the digit was inserted.
        if (TypeAtCaret(text, digit, kMaxPasswordLength)) WriteEditText(box, text);
    } else if (button == IDC_PIN_BACK) {
        DeleteBeforeCaret(text);
        WriteEditText(box, text);
    } else {
        WriteEditText(box, EditText{});
    }
    // Writing the box sends EN_CHANGE, so automatic acceptance can already have ended the dialog
    // here.
    Wipe(text.text);
    SetFocus(box);
}

void OnCommand(HWND dialog, Dialog& state, int control, int notification) {
    if (state.ended) return;
    if (control == IDC_PASSWORD) {
        if (notification == EN_CHANGE) OnTextChanged(dialog, state);
    } else if ((control >= IDC_DIGIT_0 && control <= IDC_DIGIT_9) || control == IDC_PIN_BACK ||
               control == IDC_PIN_CLEAR) {
        OnPadButton(dialog, control);
    } else if (control == IDC_PIN_OK || control == IDOK || control == IDC_OK_BUTTON) {
        OnOk(dialog, state);
    } else if (control == IDC_CANCEL_BUTTON || control == IDCANCEL) {
        End(dialog, state, false);
    }
}

INT_PTR CALLBACK PinPadProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<Dialog*>(lParam));
        // FALSE keeps the focus OnInitDialog gave the entry box.
        return FALSE;  // the focus is set
    }
    Dialog* state = DialogOf(dialog);
    if (!state) return FALSE;
    switch (message) {
        case WM_COMMAND:
            OnCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            // Tick returns true when the countdown runs out, which ends the dialog as a cancel.
            if (wParam == kCountdownTimer && state->countdown.Tick()) End(dialog, *state, false);
            return TRUE;
        case WM_DESTROY:
            KillTimer(dialog, kCountdownTimer);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool AskPassword(HWND owner, PasswordRequest& request) {
    // Cleared first so a cancelled dialog leaves no earlier password in the request.
    Wipe(request.password);
    Dialog state{request, {}, {}};
    // Only End with accepted true yields 1; a failed DialogBoxParamW returns -1, which also gives
    // false.
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_PIN_PAD), owner, PinPadProc,
                           reinterpret_cast<LPARAM>(&state)) == 1;
}

}  // namespace ql::win32
