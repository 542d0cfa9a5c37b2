/*
 * Runs the Open command: the user picks a wallet file, and a legacy one is converted first. The
 * choice is handed to the wallet flow through pendingPath and a posted WM_WALLET_FILE_ACTION.
 * OnPromptOpen clears any pop-up menu, the auto-close timer and any mouse mode before the modal
 * dialog appears.
 */
#include "shell/win32/open_command.h"

#include <string>

#include "base/text.h"
#include "legacy/legacy_path.h"
#include "legacy/win32/legacy_conversion.h"
#include "shell/win32/app_state.h"
#include "shell/win32/open_wallet_dialog.h"
#include "shell/win32/wallet_flow.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kCancelClickY = 100;  // a click at the left edge ends any drag or tracking

// A legacy wallet is replaced by its converted copy; false when there is none.
bool ConvertedWhenLegacy(HWND mainWindow, std::u16string& path) {
    if (!IsLegacyWalletPath(path)) return true;
    std::u16string converted;
    if (!ConvertLegacyWalletWithUser(mainWindow, path, converted)) return false;
    path = std::move(converted);
    return true;
}

}  // namespace

void OnPromptOpen(HWND mainWindow) {
    MainWindowState& state = AppState();
    SetForegroundWindow(mainWindow);
    if (state.popupMenu) {
        DestroyMenu(state.popupMenu);
        state.popupMenu = nullptr;
    }
    // The auto-close check is stopped, and any capture or mode is cancelled, before the modal
    // dialog runs.
    KillTimer(mainWindow, TIMER_AUTO_CLOSE);
    SendMessageW(mainWindow, WM_CANCELMODE, 0, 0);
    SendMessageW(mainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(0, kCancelClickY));
    RunOpenCommand(mainWindow);
}

void RunOpenCommand(HWND mainWindow) {
    MainWindowState& state = AppState();
    std::u16string path;
    if (AskWalletToOpen(mainWindow, path) && ConvertedWhenLegacy(mainWindow, path)) {
        CloseShownWallet(true);
        CopyBounded(reinterpret_cast<char16_t*>(state.pendingPath), kMaxPath, path);
        // The open is posted rather than run here, so it happens from the message loop after this
        // command returns.
        PostMessageW(mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_OPEN, 0);
    }
    if (!AppWallet().IsOpen()) ShowWithoutWallet(mainWindow);
}

}  // namespace ql::win32
