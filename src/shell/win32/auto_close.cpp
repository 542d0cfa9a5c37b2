/*
 * Closes the open wallet after a period without user input and runs the dialog that sets that
 * period. A thread message hook and the security dialog record the time of each user action. The
 * main window's timer calls CheckInactivity, which, once the wallet's period has passed, stops the
 * timer, cancels the open dialogs and posts the Exit command. RunSecurityCommand stops the timer
 * while its dialog is up and restarts it only when the period is not zero. Times come from
 * SteadyTicks unless SetInactivityTicks supplies another source.
 */
#include "shell/win32/auto_close.h"

#include <string>

#include "resource.h"
#include "shell/inactivity.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/wallet_flow.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kStringSecurityCaption = 28500;
constexpr int kStringSecurityLabel = 28501;

struct AutoCloseState {
    // Null means SteadyTicks supplies the time.
    const TickSource* ticks = nullptr;
    // In the milliseconds of whichever tick source is in use.
    uint64_t lastActivityMs = 0;
    HHOOK messageHook = nullptr;
};

AutoCloseState& State() {
    static AutoCloseState state;
    return state;
}

const TickSource& Ticks() { return State().ticks ? *State().ticks : SteadyTicks(); }

bool IsUserAction(UINT message) {
    // Keys, client and non-client mouse messages, commands and the two wallet messages count as
    // actions; timers and painting do not.
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
           message == WM_COMMAND || message == WM_WALLET_FILE_ACTION || message == WM_OPEN_WALLET;
}

// Every message taken from this thread's queue, the dialogs' included.
LRESULT CALLBACK NoteActivity(int code, WPARAM wParam, LPARAM lParam) {
    // Only messages that are removed count, so a message that is peeked and left in the queue is
    // not recorded twice.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (IsUserAction(reinterpret_cast<const MSG*>(lParam)->message)) RecordActivity();
    }
    // Passed on so that other hooks still see the message; current Windows ignores the first
    // argument.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    // #32770 is the window class of standard dialog boxes, and 16 characters hold it with room to
    // spare.
    return GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0;
}

// The topmost usable window of this thread and its owners up to the main window: each dialog
// among them is cancelled. Windows that are not dialogs (the card window) are left to Exit,
// which finishes them with their changes.
void CancelOpenDialogs(HWND mainWindow) {
    const DWORD thread = GetCurrentThreadId();
    HWND top = nullptr;
    // Searches in z-order from the top for the first visible, enabled window of this thread that
    // can be activated.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindowThreadProcessId(w, nullptr) != thread) continue;
        if (!IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
        if (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_NOACTIVATE) continue;
        top = w;
        break;
    }
    // Walks from that window through its owners to the main window, so a message box owned by a
    // dialog is cancelled before that dialog is.
    for (HWND w = top; w && w != mainWindow && IsWindow(w);) {
        // The owner is read before the cancel, because the cancel can destroy the window.
        const HWND owner = GetWindow(w, GW_OWNER);
        if (IsDialog(w)) SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
        w = owner;
    }
}

void StartTimer(HWND mainWindow) {
    // Records activity so the countdown starts now and not at the last input.
    RecordActivity();
    SetTimer(mainWindow, TIMER_AUTO_CLOSE, kAutoCloseCheckMs, nullptr);
}

struct SecurityDialogData {
    uint32_t minutes;
};

void InitSecurityDialog(HWND dialog, const SecurityDialogData& data) {
    SetWindowTextW(dialog, LoadUiString(kStringSecurityCaption));
    SetControlText(dialog, IDC_AUTO_CLOSE_LABEL, kStringSecurityLabel);
    const HWND combo = GetDlgItem(dialog, IDC_AUTO_CLOSE_PERIOD);
    // The periods are added in kAutoClosePeriods order, so a list index matches what
    // AutoClosePeriodChoice returns.
    for (const AutoClosePeriod& period : kAutoClosePeriods)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadUiString(period.textId)));
    // A period the list does not hold leaves nothing selected, and OK then keeps it.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(AutoClosePeriodChoice(data.minutes)), 0);
}

INT_PTR CALLBACK SecurityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message the dialog receives counts as activity.
    RecordActivity();
    // Null until WM_INITDIALOG stores the pointer; only the commands handled after that read it.
    auto* data = reinterpret_cast<SecurityDialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            // Points to RunSecurityCommand's local data, which lives as long as the modal dialog
            // does.
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            InitSecurityDialog(dialog, *reinterpret_cast<SecurityDialogData*>(lParam));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDC_OK_BUTTON: {
                    const int choice = static_cast<int>(
                        SendDlgItemMessageW(dialog, IDC_AUTO_CLOSE_PERIOD, CB_GETCURSEL, 0, 0));
                    data->minutes = AutoClosePeriodAfterOk(choice, data->minutes);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                case IDCANCEL:
                case IDC_CANCEL_BUTTON:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void InstallAutoClose() {
    RecordActivity();
    // The Security menu command reaches RunSecurityCommand through the command hook.
    SetCommandHook(IDM_SECURITY, [](HWND mainWindow, int) { RunSecurityCommand(mainWindow); });
    // Guarded so that a second install does not hook the thread twice.
    if (!State().messageHook)
        State().messageHook = SetWindowsHookExW(WH_GETMESSAGE, NoteActivity, nullptr,
                                                GetCurrentThreadId());
}

void RemoveAutoClose() {
    if (State().messageHook) UnhookWindowsHookEx(State().messageHook);
    State().messageHook = nullptr;
}

void SetInactivityTicks(const TickSource* ticks) {
    State().ticks = ticks;
    // Activity is recorded again on the new source, because the old time was read from another
    // clock.
    RecordActivity();
}

void RecordActivity() { State().lastActivityMs = Ticks().NowMs(); }

void CheckInactivity(HWND mainWindow) {
    const Wallet& wallet = AppWallet();
    // With no wallet open there is nothing to close, and the timer keeps running.
    if (!wallet.IsOpen()) return;
    if (!InactivityElapsed(State().lastActivityMs, Ticks().NowMs(), wallet.AutoCloseMinutes()))
        return;
    // The timer is stopped first, so later ticks cannot repeat the exit while it is under way.
    KillTimer(mainWindow, TIMER_AUTO_CLOSE);
    CancelOpenDialogs(mainWindow);
    // Posted, not sent, so the exit runs after the cancelled dialogs have left their modal loops.
    PostMessageW(mainWindow, WM_COMMAND, IDM_EXIT, 0);
}

void RunSecurityCommand(HWND mainWindow) {
    // The timer stays off while the dialog is open, so the wallet cannot be closed underneath it.
    KillTimer(mainWindow, TIMER_AUTO_CLOSE);
    Wallet& wallet = AppWallet();
    if (!wallet.IsOpen()) return;
    SecurityDialogData data{wallet.AutoCloseMinutes()};
    const INT_PTR result = DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_SECURITY),
                                           mainWindow, SecurityDialogProc,
                                           reinterpret_cast<LPARAM>(&data));
    // Written only after OK, and only when the value has changed.
    if (result == IDOK && data.minutes != wallet.AutoCloseMinutes())
        wallet.SetAutoCloseMinutes(data.minutes);
    // Zero turns automatic closing off, and the timer then stays stopped.
    if (wallet.AutoCloseMinutes() != 0) StartTimer(mainWindow);
}

}  // namespace ql::win32
