// The process-wide state of the shell: module and window handles, the wallet file the next
// open acts on, the open wallet and the user's settings; plus the main window's private messages
// and timers.
#pragma once

#include <windows.h>

#include <memory>

#include "base/time.h"
#include "shell/settings.h"

namespace ql {
class Wallet;
}

namespace ql::win32 {

// Owns the shown wallet without making every user of this header include the store.
struct WalletDeleter {
    void operator()(Wallet* wallet) const;
};
using WalletOwner = std::unique_ptr<Wallet, WalletDeleter>;

// Private messages of the main window; all are posted.
inline constexpr UINT WM_FIND_NOW = 3025;
inline constexpr UINT WM_WALLET_FILE_ACTION = 3026;  // wParam 0/1 close, 2 create, 3 open
inline constexpr UINT WM_CARD_CLOSED = 3027;         // wParam 3 saved, 4 deleted
inline constexpr UINT WM_DROP_ITEM = 3028;
inline constexpr UINT WM_OPEN_WALLET = 3029;
inline constexpr UINT WM_PROMPT_OPEN = 3030;
inline constexpr UINT WM_WALLET_SHOWN = 3031;
inline constexpr UINT WM_RESORT_ITEM = 3032;
inline constexpr UINT WM_IMPORT_FORMS_FILE = 3124;
inline constexpr UINT WM_IMPORT_TEXT_FILE = 3125;
inline constexpr UINT WM_DELAYED_PROMPT_OPEN = 3524;
inline constexpr UINT WM_SOFT_BEEP = 3525;

// Actions of WM_WALLET_FILE_ACTION.
inline constexpr WPARAM WALLET_ACTION_CLOSE = 0;
inline constexpr WPARAM WALLET_ACTION_EXIT = 1;
inline constexpr WPARAM WALLET_ACTION_CREATE = 2;
inline constexpr WPARAM WALLET_ACTION_OPEN = 3;

// Timers of the main window.
inline constexpr UINT_PTR TIMER_DRAG_SCROLL = 3000;   // 75 ms
inline constexpr UINT_PTR TIMER_AUTO_CLOSE = 3001;    // 10 s
inline constexpr UINT_PTR TIMER_REOPEN_DELAY = 3002;  // 1 s, one shot
inline constexpr UINT kReopenDelayMs = 1000;

struct MainWindowState {
    HINSTANCE instance = nullptr;      // dialogs, menus, icons and accelerators
    HMODULE stringModule = nullptr;    // numbered strings: the language module or the program
    HMODULE resourceModule = nullptr;  // the loaded language module, freed at shutdown
    HWND mainWindow = nullptr;
    HWND bar = nullptr;
    HWND tree = nullptr;
    HWND findBox = nullptr;
    HMENU popupMenu = nullptr;  // the context menu being tracked
    wchar_t pendingPath[kMaxPath] = {};
    wchar_t formFileArg[kMaxPath] = {};
    SystemTime lastActivity;
    WalletOwner wallet;  // open while it is shown; made by AppWallet()
};

MainWindowState& AppState();
// The wallet object of the state, made on first use.
Wallet& AppWallet();
// Where dialogs and menus come from: the program (before start-up, the running module).
HINSTANCE ResourceInstance();
Settings& AppSettings();

}  // namespace ql::win32
