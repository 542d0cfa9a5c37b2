#include "shell/win32/open_command.h"

#include <string>

#include "base/text.h"
#include "shell/win32/app_state.h"
#include "shell/win32/main_window.h"
#include "shell/win32/open_wallet_dialog.h"

namespace ql::win32 {
namespace {

constexpr UINT kEditMenuPosition = 1;
constexpr UINT kOptionsMenuPosition = 2;
constexpr int kCancelClickY = 100;  // a click at the left edge ends any drag or tracking

}  // namespace

void OnPromptOpen(HWND mainWindow) {
    MainWindowState& state = AppState();
    SetForegroundWindow(mainWindow);
    if (state.popupMenu) {
        DestroyMenu(state.popupMenu);
        state.popupMenu = nullptr;
    }
    KillTimer(mainWindow, TIMER_AUTO_CLOSE);
    SendMessageW(mainWindow, WM_CANCELMODE, 0, 0);
    SendMessageW(mainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(0, kCancelClickY));
    RunOpenCommand(mainWindow);
}

void RunOpenCommand(HWND mainWindow) {
    MainWindowState& state = AppState();
    std::u16string path;
    if (AskWalletToOpen(mainWindow, path)) {
        CopyBounded(reinterpret_cast<char16_t*>(state.pendingPath), kMaxPath, path);
        PostMessageW(mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_OPEN, 0);
    }
    if (!state.walletOpen) ShowWithoutWallet(mainWindow);
}

void ShowWithoutWallet(HWND mainWindow) {
    HMENU menu = GetMenu(mainWindow);
    EnableMenuItem(menu, kEditMenuPosition, MF_BYPOSITION | MF_GRAYED);
    EnableMenuItem(menu, kOptionsMenuPosition, MF_BYPOSITION | MF_GRAYED);
    DrawMenuBar(mainWindow);
    if (AppState().bar) EnableWindow(AppState().bar, FALSE);
    SetWindowTextW(mainWindow, kNoWalletCaption);
}

}  // namespace ql::win32
