/*
 * Routes thread-level Windows callbacks into the one live driver through the thread-local pointer
 * t_driver: a WH_CALLWNDPROCRET hook reacts to WM_INITDIALOG after the dialog procedure has
 * returned, a WH_CALLWNDPROC hook reports WM_CLOSE before the window handles it, and a windowless
 * thread timer runs queued steps. The timer's WM_TIMER is dispatched by whatever message loop is
 * running, including the nested loop of a modal dialog, so steps and the safety net keep running
 * while a dialog blocks the test. Only one driver per thread works at a time, because every
 * destructor clears t_driver.
 */
#include "dialog_driver.h"

#include <cwchar>

#include "shell/win32/app_state.h"

namespace ql::win32 {
namespace {

constexpr UINT kTickMs = 10;
constexpr int kGraceTicks = 300;  // about three seconds after the last step
// A dialog holding a control with this id is treated as a message box by OnDialog.
constexpr int kMessageBoxTextId = 0xFFFF;

// Null outside a driver's lifetime, which turns the static hook and timer callbacks into no-ops.
thread_local DialogDriver* t_driver = nullptr;

// Compares the class name with the standard dialog class; a longer name is cut at 15 characters
// and never matches.
bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wcscmp(name, L"#32770") == 0;
}

// A visible dialog is counted even when disabled, which keeps the main window open, but only an
// enabled one gets Cancel; a dialog disabled by a nested modal dialog therefore waits until the
// inner one has closed.
BOOL CALLBACK CancelDialog(HWND window, LPARAM found) {
    if (IsDialog(window) && IsWindowVisible(window)) {
        *reinterpret_cast<bool*>(found) = true;
        if (IsWindowEnabled(window)) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    // Returning TRUE continues the enumeration, so every top-level window of the thread is
    // checked.
    return TRUE;
}

}  // namespace

// At most 1023 characters are kept; a null or failing window yields an empty string.
std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring ControlText(HWND dialog, int control) {
    // GetDlgItem gives null for a missing control, so the result is then empty.
    return WindowText(GetDlgItem(dialog, control));
}

void Click(HWND dialog, int button) {
    // SendMessageW runs the handler synchronously, and the control handle goes in lParam as a real
    // button click would send it.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

DialogDriver::DialogDriver(Handler onDialog) : onDialog_(std::move(onDialog)) {
    // Set before the hooks and the timer, so their first callback already finds this driver.
    t_driver = this;
    afterHook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterCall, nullptr, GetCurrentThreadId());
    beforeHook_ = SetWindowsHookExW(WH_CALLWNDPROC, BeforeCall, nullptr, GetCurrentThreadId());
    timer_ = SetTimer(nullptr, 0, kTickMs, Tick);
}

// The timer and hooks are removed before t_driver is cleared, so no callback can run on a
// half-destroyed driver.
DialogDriver::~DialogDriver() {
    KillTimer(nullptr, timer_);
    UnhookWindowsHookEx(afterHook_);
    UnhookWindowsHookEx(beforeHook_);
    t_driver = nullptr;
    MSG message;  // a quit message left behind would end the next test's dialogs at once
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void DialogDriver::AddStepWhen(std::function<bool()> ready, std::function<void()> step,
                               int maxTicks) {
    AddStep(WaitingStep(std::move(ready), std::move(step), maxTicks));
}

std::function<void()> DialogDriver::WaitingStep(std::function<bool()> ready,
                                                std::function<void()> step, int ticksLeft) {
    // Each failed check pushes a copy with one tick fewer; with maxTicks 2, ready is tried at most
    // three times (2, 1, 0 left) before the step is dropped.
    return [this, ready = std::move(ready), step = std::move(step), ticksLeft]() mutable {
        if (ready()) {
            step();
        } else if (ticksLeft > 0) {  // again at the next tick, before any later step
            steps_.push_front(WaitingStep(std::move(ready), std::move(step), ticksLeft - 1));
        }
    };
}

void DialogDriver::OnDialog(HWND dialog) {
    // The caption of every initialised dialog is recorded, message boxes included.
    dialogCaptions.push_back(WindowText(dialog));
    if (GetDlgItem(dialog, kMessageBoxTextId)) {
        messageBoxes.push_back({ControlText(dialog, kMessageBoxTextId), WindowText(dialog)});
        if (answerMessageBoxes) {
            // When answerFor is set it replaces messageBoxAnswer for every box.
            const int answer = answerFor ? answerFor(messageBoxes.back().text) : messageBoxAnswer;
            // Posted rather than sent, so the answer is handled by the box's own modal loop after
            // WM_INITDIALOG has returned.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        }
    } else if (onDialog_) {
        onDialog_(dialog);
    }
}

LRESULT CALLBACK DialogDriver::AfterCall(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // Only HC_ACTION calls may be acted on; every code is still passed on to the next hook.
    if (code == HC_ACTION && t_driver && call->message == WM_INITDIALOG) {
        t_driver->OnDialog(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK DialogDriver::BeforeCall(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && t_driver && call->message == WM_CLOSE && t_driver->onClose) {
        t_driver->onClose(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (t_driver) t_driver->RunNextStep();
}

void DialogDriver::RunNextStep() {
    // A step that opens a modal box keeps receiving ticks from the nested loop; those return here
    // at once, so steps never interleave.
    if (stepRunning_) return;
    if (!steps_.empty()) {
        // The step is taken off the queue before it runs, so it may push new steps at the front,
        // as WaitingStep does.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        stepRunning_ = true;
        step();
        stepRunning_ = false;
        // The grace period counts from the end of the last step.
        idleTicks_ = 0;
    } else if (++idleTicks_ > kGraceTicks) {
        safetyNetUsed = true;
        // The counter restarts at 290, so the next sweep comes 11 ticks (about 110 ms) later, when
        // it again exceeds 300.
        idleTicks_ = kGraceTicks - 10;  // again in a moment, until everything is closed
        bool dialogs = false;
        EnumThreadWindows(GetCurrentThreadId(), CancelDialog, reinterpret_cast<LPARAM>(&dialogs));
        HWND main = AppState().mainWindow;
        // The main window is closed only once no visible dialog is left.
        if (!dialogs && main && IsWindow(main)) PostMessageW(main, WM_CLOSE, 0, 0);
    }
}

}  // namespace ql::win32
