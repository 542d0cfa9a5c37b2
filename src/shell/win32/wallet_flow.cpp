/*
 * Carries the main window through opening, creating and closing wallets, with
 * AppState().pendingPath as the path shared between the steps. RunNewWalletCommand stores a path
 * and posts WM_WALLET_FILE_ACTION. OnWalletFileAction sends that action to CreatePendingWallet or
 * OpenPendingWallet. Opening first closes the shown wallet, then calls OpenWalletWithUser with
 * password, busy-cursor and error callbacks. Success goes through ShowOpenedWallet and a posted
 * WM_WALLET_SHOWN with 1. Failure posts WM_PROMPT_OPEN so the Open dialog follows.
 */
#include "shell/win32/wallet_flow.h"

#include <cwchar>
#include <string>

#include "base/text.h"
#include "cards/win32/new_password_dialog.h"
#include "cards/win32/pin_pad_dialog.h"
#include "shell/wallet_open.h"
#include "shell/win32/app_state.h"
#include "shell/win32/card_closed.h"
#include "shell/win32/main_window.h"
#include "shell/win32/open_wallet_dialog.h"
#include "shell/win32/recent_menu.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

// Positions in the menu bar, so the whole top-level Edit and Options menus are greyed at once.
constexpr UINT kEditMenuPosition = 1;
constexpr UINT kOptionsMenuPosition = 2;
constexpr int kMaxDisplayName = 63;  // as the password dialog shows it

// Relies on wchar_t and char16_t both being 16-bit units on Windows. The pointer lives only as
// long as `text`.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Copies the NUL-terminated buffer; it is empty when its first unit is zero.
std::u16string PendingPath() {
    return std::u16string(reinterpret_cast<const char16_t*>(AppState().pendingPath),
                          std::wcslen(AppState().pendingPath));
}

// Posted rather than called, so the Open dialog starts only after the current handler has
// returned.
void PostPromptOpen(HWND mainWindow) { PostMessageW(mainWindow, WM_PROMPT_OPEN, 0, 0); }

void EnableWalletCommands(HWND mainWindow, bool enable) {
    const UINT state = MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED);
    HMENU menu = GetMenu(mainWindow);
    EnableMenuItem(menu, kEditMenuPosition, state);
    EnableMenuItem(menu, kOptionsMenuPosition, state);
    // Without DrawMenuBar the bar would keep showing the old state.
    DrawMenuBar(mainWindow);
    if (AppState().bar) EnableWindow(AppState().bar, enable);
}

bool AskWalletPassword(HWND mainWindow, const Wallet& probe, const std::u16string& path,
                       std::u16string& password) {
    PasswordRequest request;
    // The dialog checks each typed password against the wallet being opened before it accepts it.
    request.verify = [&probe](std::u16string_view typed) { return probe.CheckPassword(typed); };
    request.hint = probe.GetHint().value_or(u"");
    request.displayName = WalletDisplayName(path).substr(0, kMaxDisplayName);
    request.autoAccept = AppSettings().passAutoOk != 0;
    // On cancel `password` is left as it was and false is returned.
    if (!AskPassword(mainWindow, request)) return false;
    password = std::move(request.password);
    return true;
}

void ShowOpenedWallet(HWND mainWindow, const std::u16string& path) {
    MainWindowState& state = AppState();
    // The auto-close timer runs only when the wallet sets a number of minutes. lastActivity is
    // reset so the first check measures from now.
    if (AppWallet().AutoCloseMinutes() != 0) {
        state.lastActivity = LocalClock().Now();
        SetTimer(mainWindow, TIMER_AUTO_CLOSE, kAutoCloseCheckMs, nullptr);
    }
    AppSettings().SetLastWallet(path);
    NoteRecentFile(mainWindow, path);
    SetWindowTextW(mainWindow, Wide(WalletCaption(WalletDisplayName(path))));
    FillWalletTree(state.tree, AppWallet());
    PostMessageW(mainWindow, WM_WALLET_SHOWN, 1, 0);
    EnableWalletCommands(mainWindow, true);
}

// One pixel taller and back, so that every child is laid out again.
void NudgeWindowSize(HWND mainWindow) {
    if (AppState().bar) InvalidateRect(AppState().bar, nullptr, TRUE);
    RECT r{};
    GetWindowRect(mainWindow, &r);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(mainWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 1, flags);
    SetWindowPos(mainWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, flags);
}

}  // namespace

void OpenPendingWallet(HWND mainWindow) {
    MainWindowState& state = AppState();
    // Stopped first so that the auto-close check cannot fire while the next wallet is being
    // opened.
    KillTimer(mainWindow, TIMER_AUTO_CLOSE);
    state.lastActivity = LocalClock().Now();
    const std::u16string path = PendingPath();
    // Saves and closes the previous wallet. The 0 posted next is ignored by OnWalletShown.
    CloseShownWallet(true);
    PostMessageW(mainWindow, WM_WALLET_SHOWN, 0, 0);

    HCURSOR previousCursor = nullptr;
    WalletOpenUi ui;
    ui.askPassword = [&](const Wallet& probe, std::u16string& password) {
        return AskWalletPassword(mainWindow, probe, path, password);
    };
    // previousCursor is captured by reference, so the end of busy restores the cursor that the
    // start replaced.
    ui.busy = [&](bool busy) {
        if (busy) {
            previousCursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
        } else {
            SetCursor(previousCursor);
        }
    };
    ui.showError = [mainWindow](const std::u16string& text) {
        MessageBoxW(mainWindow, Wide(text), LoadUiString(IDS_ERROR_CAPTION), MB_OK | MB_ICONERROR);
    };
    if (OpenWalletWithUser(AppWallet(), path, ui)) {
        ShowOpenedWallet(mainWindow, path);
    } else {
        PostPromptOpen(mainWindow);
    }
    // Runs on success and on failure alike.
    NudgeWindowSize(mainWindow);
}

void CreatePendingWallet(HWND mainWindow) {
    const std::u16string path = PendingPath();
    // An empty path, a cancelled password dialog or a failed creation each go back to the Open
    // dialog.
    if (path.empty()) return PostPromptOpen(mainWindow);
    NewPasswordRequest request;
    request.mode = NEW_PASSWORD_FOR_NEW_WALLET;
    if (!AskNewPassword(mainWindow, request)) return PostPromptOpen(mainWindow);
    // Created through a separate Wallet object, so AppWallet is not touched until
    // OpenPendingWallet closes it.
    Wallet maker;  // the shown wallet stays open until the new one is opened
    const int created = maker.CreateWallet(
        path, true, request.password,
        request.hint.empty() ? std::nullopt : std::optional<std::u16string_view>(request.hint),
        true);
    // Wiped right after the create call, whether it succeeded or not.
    SecureZeroMemory(request.password.data(), request.password.size() * sizeof(char16_t));
    if (created != CREATE_OK) {
        UiMessageBox(mainWindow, IDS_CREATE_FAILED, IDS_ERROR_CAPTION, MB_OK | MB_ICONERROR);
        return PostPromptOpen(mainWindow);
    }
    // The new file is then opened like any other, from the same pendingPath.
    OpenPendingWallet(mainWindow);
}

void OnWalletFileAction(HWND mainWindow, WPARAM action) {
    LayOutChildren(mainWindow);
    if (AppState().tree) SetFocus(AppState().tree);
    switch (action) {
        case WALLET_ACTION_CLOSE:
        case WALLET_ACTION_EXIT:
            // Close and Exit both go through WM_CLOSE, sent and handled before this returns.
            SendMessageW(mainWindow, WM_CLOSE, 0, 0);
            break;
        case WALLET_ACTION_CREATE:
            CreatePendingWallet(mainWindow);
            break;
        case WALLET_ACTION_OPEN:
            // A path shorter than kMinOpenPathLength, an empty one included, goes to the Open
            // dialog instead.
            if (PendingPath().size() < kMinOpenPathLength) {
                PostPromptOpen(mainWindow);
            } else {
                OpenPendingWallet(mainWindow);
            }
            break;
        default:
            break;
    }
}

void OnWalletShown(HWND mainWindow, WPARAM shown) {
    // With 0, sent when a wallet is closed for opening, nothing is done.
    if (shown != 1) return;
    const MainWindowState& state = AppState();
    LayOutChildren(mainWindow);
    if (state.tree) {
        SetFocus(state.tree);
        SelectFirstNode(state.tree);
    }
    // The tree gets focus first so its first node is selected. The find box, when there is one,
    // then takes the focus.
    if (state.findBox) SetFocus(state.findBox);
}

void RunNewWalletCommand(HWND mainWindow) {
    std::u16string path;
    // On cancel pendingPath stays as it was.
    if (!AskNewWalletPath(mainWindow, path)) return;
    // Bounded to the kMaxPath buffer. The creation itself happens once the posted message is
    // handled.
    CopyBounded(reinterpret_cast<char16_t*>(AppState().pendingPath), kMaxPath, path);
    PostMessageW(mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_CREATE, 0);
}

void CloseShownWallet(bool save) {
    FinishCardBeforeWalletCloses();  // its card is saved while the wallet is still open
    MainWindowState& state = AppState();
    // Emptying the tree also clears the clipboard node before the wallet goes.
    EmptyWalletTree(state.tree);
    AppWallet().CloseWallet(save);
}

void ShowWithoutWallet(HWND mainWindow) {
    EnableWalletCommands(mainWindow, false);
    SetWindowTextW(mainWindow, kNoWalletCaption);
}

}  // namespace ql::win32
