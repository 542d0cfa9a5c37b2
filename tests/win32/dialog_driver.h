// Drives the modal dialogs a test opens on its own thread. Every dialog is handed to a handler
// once it has been initialised; message boxes are answered (with OK unless told otherwise) and
// their texts recorded.
// Steps run one at a time from a timer, each to its end (a step that opens a message box
// returns when the box is answered). When the steps are used up, whatever is still open is
// cancelled after a grace period (dialogs first, then the main window), so that a failing test
// ends instead of hanging; `safetyNetUsed` tells.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ql::win32 {

struct MessageBoxSeen {
    std::wstring text;
    std::wstring caption;
};

class DialogDriver {
  public:
    using Handler = std::function<void(HWND dialog)>;
    explicit DialogDriver(Handler onDialog = nullptr);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // A step that waits, a tick at a time, until `ready` says so; it is dropped when that takes
    // more than `maxTicks`, and the safety net then ends the run.
    void AddStepWhen(std::function<bool()> ready, std::function<void()> step, int maxTicks = 500);

    // Called with a window before it handles WM_CLOSE.
    std::function<void(HWND window)> onClose;

    bool answerMessageBoxes = true;
    int messageBoxAnswer = IDOK;  // IDYES answers a question and closes any other box too
    std::function<int(const std::wstring& text)> answerFor;  // when set, chooses each answer
    bool safetyNetUsed = false;
    std::vector<MessageBoxSeen> messageBoxes;
    std::vector<std::wstring> dialogCaptions;  // of every dialog, in the order they opened

  private:
    static LRESULT CALLBACK AfterCall(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BeforeCall(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::function<void()> WaitingStep(std::function<bool()> ready, std::function<void()> step,
                                      int ticksLeft);
    void OnDialog(HWND dialog);
    void RunNextStep();

    Handler onDialog_;
    std::deque<std::function<void()>> steps_;
    bool stepRunning_ = false;
    int idleTicks_ = 0;
    HHOOK afterHook_ = nullptr;
    HHOOK beforeHook_ = nullptr;
    UINT_PTR timer_ = 0;
};

// The text of a window or dialog control.
std::wstring WindowText(HWND window);
std::wstring ControlText(HWND dialog, int control);

// Clicks a button of a dialog and returns when the click has been handled.
void Click(HWND dialog, int button);

}  // namespace ql::win32
