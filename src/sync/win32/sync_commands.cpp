#include "sync/win32/sync_commands.h"

#include <string>

#include "base/text.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/wallet_flow.h"
#include "store/wallet.h"
#include "sync/win32/sync_run.h"
#include "sync/win32/sync_settings_dialog.h"

namespace ql::win32 {
namespace {

// The shown wallet is closed around the run, so that the worker is the only one holding the
// file, and opened again afterwards.
void RunSynchronizeNow(HWND mainWindow) {
    if (!AppSettings().syncEnabled) return;  // the command is greyed then
    std::u16string shown;
    if (AppWallet().IsOpen()) {
        shown = AppWallet().WalletPath();
        CloseShownWallet(true);
    }
    RunSynchronization(mainWindow);
    CopyBounded(reinterpret_cast<char16_t*>(AppState().pendingPath), kMaxPath, shown);
    PostMessageW(mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_OPEN, 0);
}

}  // namespace

bool RunSyncCommand(HWND mainWindow, int command) {
    switch (command) {
        case IDM_SYNC_NOW:
            RunSynchronizeNow(mainWindow);
            return true;
        case IDM_SYNC_SETTINGS:
            ShowSyncSettingsDialog(mainWindow);
            return true;
        default:
            return false;
    }
}

}  // namespace ql::win32
