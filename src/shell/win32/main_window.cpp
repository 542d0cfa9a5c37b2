/*
 * Runs the main window: registers its class, creates it and routes its messages, giving tree
 * messages to HandleTreeMessage first and the rest to the command table, the open and wallet
 * flows, the find box and the imports. Its placement is stored as a raw WINDOWPLACEMENT record on
 * close and on destroy. A stored placement is restored with minimised or hidden states turned to
 * normal. Resizing and activation put the keyboard focus back on the tree.
 */
#include "shell/win32/main_window.h"

#include <algorithm>
#include <cstring>

#include "resource.h"
#include "shell/startup.h"
#include "shell/win32/app_state.h"
#include "shell/win32/auto_close.h"
#include "shell/win32/find_box.h"
#include "shell/win32/exchange_commands.h"
#include "shell/win32/main_commands.h"
#include "shell/win32/open_command.h"
#include "shell/win32/tree_messages.h"
#include "shell/win32/wallet_flow.h"

namespace ql::win32 {
namespace {

// A stored placement is copied byte for byte to and from WINDOWPLACEMENT, so its size must match
// the structure exactly.
static_assert(sizeof(WINDOWPLACEMENT) == kPlacementSize);

constexpr COLORREF kControlTextColour = 0x00FF0000;  // blue
constexpr UINT kQuestionBeepGapMs = 100;
constexpr int kBarGap = 2;  // the bar's height plus a painted strip of one pixel

// Both timers are tested separately; the reopen timer is killed before it posts WM_PROMPT_OPEN, so
// each delay brings the prompt back once.
void OnTimer(HWND window, UINT_PTR timer) {
    if (timer == TIMER_AUTO_CLOSE) CheckInactivity(window);
    if (timer == TIMER_REOPEN_DELAY) {
        KillTimer(window, TIMER_REOPEN_DELAY);
        PostMessageW(window, WM_PROMPT_OPEN, 0, 0);
    }
}

LRESULT OnControlColour(HDC dc) {
    SetTextColor(dc, kControlTextColour);
    SetBkColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

void StorePlacement(HWND window) { AppSettings().windowPlacement = GetPlacementRecord(window); }

// Stores the placement while the window still stands, closes the shown wallet and stops the
// auto-close check, then destroys the window, which leads to OnDestroy.
void OnClose(HWND window) {
    StorePlacement(window);
    CloseShownWallet(true);
    KillTimer(window, TIMER_AUTO_CLOSE);
    DestroyWindow(window);
}

void FocusTree() {
    if (AppState().tree) SetFocus(AppState().tree);
}

void OnSize(HWND window) {
    LayOutChildren(window);
    const HWND focus = GetFocus();
    if (focus != AppState().tree && focus != AppState().findBox) FocusTree();
}

// Stores the placement again, so a window destroyed without WM_CLOSE still records where it was;
// the quit message ends the message loop.
void OnDestroy(HWND window) {
    KillTimer(window, TIMER_AUTO_CLOSE);
    StorePlacement(window);
    PostQuitMessage(0);
}

// Starts the delay first and then sounds two beeps 100 ms apart; Sleep blocks this thread, so no
// message is handled in the gap, and the prompt itself comes later through OnTimer.
void OnDelayedPromptOpen(HWND window) {
    SetTimer(window, TIMER_REOPEN_DELAY, kReopenDelayMs, nullptr);
    MessageBeep(MB_ICONASTERISK);
    Sleep(kQuestionBeepGapMs);
    MessageBeep(MB_ICONQUESTION);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // When HandleTreeMessage takes a message, its result is returned and nothing below sees it.
    if (LRESULT result = 0; HandleTreeMessage(window, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_CREATE:
        case WM_SETTINGCHANGE:
            return 0;
        case WM_COMMAND:
            OnMainCommand(window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(window, reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_SIZE:
            OnSize(window);
            return 0;
        case WM_ACTIVATE:
            // Deactivation, or activation before the tree exists, goes to DefWindowProc; otherwise
            // the default focus handling is skipped and the focus goes to the tree after the
            // inactivity check.
            if (LOWORD(wParam) == WA_INACTIVE || !AppState().tree) break;
            CheckInactivity(window);
            FocusTree();
            return 0;
        case WM_TIMER:
            OnTimer(window, wParam);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            return OnControlColour(reinterpret_cast<HDC>(wParam));
        case WM_EXITMENULOOP:
            // wParam is nonzero only for a menu tracked with TrackPopupMenu; the handle is only
            // forgotten here, not destroyed.
            if (wParam) AppState().popupMenu = nullptr;  // a tracked pop-up menu ended
            return 0;
        case WM_CLOSE:
            OnClose(window);
            return 0;
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        case WM_PROMPT_OPEN:
            OnPromptOpen(window);
            return 0;
        case WM_DELAYED_PROMPT_OPEN:
            OnDelayedPromptOpen(window);
            return 0;
        case WM_FIND_NOW:
            RunFindBox(window);
            return 0;
        case WM_SOFT_BEEP:
            MessageBeep(MB_ICONASTERISK);
            return 0;
        case WM_WALLET_FILE_ACTION:
            OnWalletFileAction(window, wParam);
            return 0;
        case WM_OPEN_WALLET:
            OpenPendingWallet(window);
            return 0;
        case WM_WALLET_SHOWN:
            OnWalletShown(window, wParam);
            return 0;
        case WM_IMPORT_FORMS_FILE:
        case WM_IMPORT_TEXT_FILE:
            return OnImportMessage(window, message), 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    wc.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
    wc.lpszClassName = kMainWindowClass;
    // A class that is already registered, as on a second call, also counts as success.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateMainWindow(HINSTANCE instance) {
    return CreateWindowExW(WS_EX_WINDOWEDGE, kMainWindowClass, kMainWindowTitle,
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE,
                           100, 100, 400, 400, nullptr, nullptr, instance, nullptr);
}

bool ApplyWindowPlacement(HWND window, const Placement& placement) {
    if (!IsPlacementUsable(placement)) return false;
    WINDOWPLACEMENT record;
    std::memcpy(&record, placement.data(), sizeof(record));
    // A record saved while minimised or hidden would bring the window back minimised or invisible,
    // so those show states become SW_SHOWNORMAL.
    if (record.showCmd == SW_SHOWMINIMIZED || record.showCmd == SW_MINIMIZE ||
        record.showCmd == SW_SHOWMINNOACTIVE || record.showCmd == SW_HIDE) {
        record.showCmd = SW_SHOWNORMAL;
    }
    return SetWindowPlacement(window, &record) != FALSE;
}

void LayOutChildren(HWND window) {
    const MainWindowState& state = AppState();
    RECT client{};
    GetClientRect(window, &client);
    int barHeight = 0;
    if (state.bar) {
        RECT bar{};
        GetWindowRect(state.bar, &bar);
        barHeight = bar.bottom - bar.top;
        MoveWindow(state.bar, 0, 0, client.right, barHeight, TRUE);
    }
    if (state.tree) {
        // Example: a client area 300 high with a 24-pixel bar puts the tree at 26 and makes it 274
        // high, and with no bar it starts at 2. The tree is one pixel wider than the client area,
        // and its height never drops below 0.
        const int top = barHeight + kBarGap;
        MoveWindow(state.tree, 0, top, client.right + 1, std::max(0L, client.bottom - top), TRUE);
    }
}

Placement GetPlacementRecord(HWND window) {
    WINDOWPLACEMENT record{};
    // GetWindowPlacement needs length set first; when the call fails, the value-initialised
    // placement is returned.
    record.length = sizeof(record);
    Placement placement{};
    if (GetWindowPlacement(window, &record)) {
        std::memcpy(placement.data(), &record, sizeof(record));
    }
    return placement;
}

}  // namespace ql::win32
