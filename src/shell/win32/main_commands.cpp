/*
 * Dispatches the main window's command ids through the kCommands table. Before a handler runs, the
 * activity time is recorded, edit keys go to a focused edit control, a pending cut is ended when
 * the command calls for it, and a disabled command beeps. Whether a command is enabled comes from
 * IsCommandEnabled over a PopupContext built from the wallet, the settings, the selected node and
 * the clipboard; OnInitMenuPopup uses the same context for menu states and texts. The handlers in
 * this file cover focus, help, expand and collapse, and changing the password; the rest hand off
 * to other modules.
 */
#include "shell/win32/main_commands.h"

#include <array>
#include <string>

#include "base/text.h"
#include "base/time.h"
#include "cards/win32/new_password_dialog.h"
#include "cards/win32/pin_pad_dialog.h"
#include "resource.h"
#include "shell/command_rules.h"
#include "shell/wallet_open.h"
#include "shell/win32/about_dialog.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/command_tree.h"
#include "shell/win32/item_commands.h"
#include "shell/win32/main_window.h"
#include "shell/win32/open_command.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/wallet_flow.h"
#include "store/wallet.h"
#include "sync/win32/sync_commands.h"

namespace ql::win32 {
namespace {

constexpr int kStringInformationCaption = 20001;
constexpr int kStringErrorCaption = 20500;
constexpr int kStringPasswordChanged = 22006;
constexpr int kStringPasswordNotChanged = 22011;
constexpr wchar_t kHelpFile[] = L"\\QuiverleafPro_2005.htm";
constexpr wchar_t kUpdatesAddress[] = L"http://kestrelwright.com/ql/updates";
// The wallet's display name is cut to this many characters for the password prompt.
constexpr int kMaxDisplayName = 63;

using Handler = void (*)(HWND mainWindow);

struct Command {
    int id;
    Handler run;
};

void Hook(HWND mainWindow, int command) { RunCommandHook(mainWindow, command); }

void FocusTree(HWND mainWindow) {
    LayOutChildren(mainWindow);
    if (AppState().tree) SetFocus(AppState().tree);
}

void FocusFindBox(HWND mainWindow) {
    LayOutChildren(mainWindow);
    if (AppState().findBox) SetFocus(AppState().findBox);
}

void ClearFindBox(HWND) {
    if (AppState().findBox) SetWindowTextW(AppState().findBox, L"");
}

void RunExit(HWND mainWindow) { SendMessageW(mainWindow, WM_CLOSE, 0, 0); }

void RunOpen(HWND mainWindow) {
    // The auto-close timer is stopped before the Open command runs, so it cannot fire during it.
    KillTimer(mainWindow, TIMER_AUTO_CLOSE);
    RunOpenCommand(mainWindow);
}

// The help page in the chosen language ("QuiverleafPro_2005.0407.htm") when there is one,
// else the English page.
void RunHelp(HWND mainWindow) {
    const std::u16string folder = ProgramFolder();
    const std::wstring page = std::wstring(folder.begin(), folder.end()) + kHelpFile;
    wchar_t suffix[16] = {};
    // The language id becomes four hex digits that replace the final ".htm": a langPref of 0x0407
    // gives ".0407.htm".
    wsprintfW(suffix, L".%04x.htm", static_cast<unsigned>(AppSettings().langPref & 0xFFFF));
    const std::wstring translated = page.substr(0, page.size() - 4) + suffix;
    // If the translated page does not exist, the English page opens instead.
    const bool found = GetFileAttributesW(translated.c_str()) != INVALID_FILE_ATTRIBUTES;
    ShellOpen(mainWindow, found ? translated : page);
}

void RunCheckForUpdates(HWND mainWindow) { ShellOpen(mainWindow, kUpdatesAddress); }

// Any top-level node expanded: collapse them all; else expand them all.
void RunExpandAll(HWND mainWindow) {
    const HWND tree = AppState().tree;
    if (!tree) return;
    bool anyExpanded = false;
    for (HTREEITEM node = TreeView_GetRoot(tree); node; node = TreeView_GetNextSibling(tree, node))
        anyExpanded = anyExpanded || (TreeView_GetItemState(tree, node, TVIS_EXPANDED) & TVIS_EXPANDED);
    for (HTREEITEM node = TreeView_GetRoot(tree); node; node = TreeView_GetNextSibling(tree, node))
        TreeView_Expand(tree, node, anyExpanded ? TVE_COLLAPSE : TVE_EXPAND);
    // When nothing is selected, the first root is selected so the focused tree has a current node.
    if (!TreeView_GetSelection(tree)) {
        if (HTREEITEM first = TreeView_GetRoot(tree)) TreeView_SelectItem(tree, first);
    }
    FocusTree(mainWindow);
}

void RunChangePassword(HWND mainWindow) {
    Wallet& wallet = AppWallet();
    const std::u16string path = wallet.WalletPath();
    PasswordRequest current;
    // The password dialog checks typed text through this callback; current.password holds the
    // accepted password afterwards.
    current.verify = [&wallet](std::u16string_view typed) { return wallet.CheckPassword(typed); };
    current.hint = wallet.GetHint().value_or(u"");
    current.displayName = WalletDisplayName(path).substr(0, kMaxDisplayName);
    if (!AskPassword(mainWindow, current)) return;
    NewPasswordRequest next;
    next.mode = NEW_PASSWORD_FOR_CHANGE;
    if (!AskNewPassword(mainWindow, next)) return;
    if (!wallet.ChangePassword(current.password, next.password)) {
        UiMessageBox(mainWindow, kStringPasswordNotChanged, kStringErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // An empty new hint removes the stored hint.
    wallet.SetHint(next.hint.empty() ? std::nullopt : std::optional<std::u16string_view>(next.hint));
    // A failed flush is reported with the same not-changed message as a failed change.
    if (wallet.FlushWallet() != CLOSE_OK) {
        UiMessageBox(mainWindow, kStringPasswordNotChanged, kStringErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    UiMessageBox(mainWindow, kStringPasswordChanged, kStringInformationCaption, MB_OK | MB_ICONINFORMATION);
    // The path is copied, bounded by kMaxPath, and an open is posted rather than sent, so it runs
    // after this command has returned.
    CopyBounded(reinterpret_cast<char16_t*>(AppState().pendingPath), kMaxPath, path);
    PostMessageW(mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_OPEN, 0);
}

// OK (1): ends a label edit keeping its text; without one, the Open prompt. Cancel (2): the
// Open prompt.
void RunOk(HWND mainWindow) {
    const HWND tree = AppState().tree;
    if (tree && TreeView_GetEditControl(tree)) {
        TreeView_EndEditLabelNow(tree, FALSE);
        return;
    }
    PostMessageW(mainWindow, WM_PROMPT_OPEN, 0, 0);
}

void RunPromptOpen(HWND mainWindow) { PostMessageW(mainWindow, WM_PROMPT_OPEN, 0, 0); }

void RunSyncNow(HWND mainWindow) { RunSyncCommand(mainWindow, IDM_SYNC_NOW); }
void RunSyncSettings(HWND mainWindow) { RunSyncCommand(mainWindow, IDM_SYNC_SETTINGS); }

// One function per id, so the plain function pointer in Command can carry the id to
// RunCommandHook.
template <int kCommand>
void RunHook(HWND mainWindow) {
    Hook(mainWindow, kCommand);
}

// FindCommand returns the first entry with a given id. Several ids share a handler, such as
// Delete, Remove and Clear. An id that is not in this table is ignored by OnMainCommand.
constexpr std::array kCommands = {
    Command{IDM_NEW_CARD, RunNewCard},
    Command{IDM_NEW_FOLDER, RunNewFolder},
    Command{IDM_FIND, FocusFindBox},
    Command{IDM_GO, RunHook<IDM_GO>},
    Command{IDM_GO_KEY, RunHook<IDM_GO>},
    Command{IDM_CUT, RunCut},
    Command{IDM_COPY, RunCopy},
    Command{IDM_PASTE, RunPaste},
    Command{IDM_DISPLAY, RunHook<IDM_DISPLAY>},
    Command{IDM_SECURITY, RunHook<IDM_SECURITY>},
    Command{IDM_CHANGE_PASSWORD, RunChangePassword},
    Command{IDM_PROPERTIES, RunProperties},
    Command{IDM_DELETE, RunDelete},
    Command{IDM_REMOVE, RunDelete},
    Command{IDM_CLEAR, RunDelete},
    Command{IDM_RENAME, RunRename},
    Command{IDM_ADD_FAVORITE, RunAddToFavorites},
    Command{IDM_SAVE_TO_FORMS, RunSaveToMyForms},
    Command{IDM_EXPORT, RunHook<IDM_EXPORT>},
    Command{IDM_IMPORT, RunImport},
    Command{IDM_IMPORT_FORM, RunHook<IDM_IMPORT_FORM>},
    Command{IDM_SYNC_NOW, RunSyncNow},
    Command{IDM_SYNC_SETTINGS, RunSyncSettings},
    Command{IDM_NEW_WALLET, RunNewWalletCommand},
    Command{IDM_OPEN, RunOpen},
    Command{IDM_OPEN_ALT, RunOpen},
    Command{IDM_EXIT, RunExit},
    Command{IDM_RECENT_FIRST, RunHook<IDM_RECENT_FIRST>},
    Command{IDM_RECENT_FIRST + 1, RunHook<IDM_RECENT_FIRST + 1>},
    Command{IDM_RECENT_FIRST + 2, RunHook<IDM_RECENT_FIRST + 2>},
    Command{IDM_RECENT_LAST, RunHook<IDM_RECENT_LAST>},
    Command{IDM_ABOUT, ShowAbout},
    Command{IDM_HELP, RunHelp},
    Command{IDM_CHECK_UPDATES, RunCheckForUpdates},
    Command{IDM_CANCEL, FocusTree},
    Command{IDM_FOCUS_FIND_BOX, FocusFindBox},
    Command{IDM_CLEAR_FIND_BOX, ClearFindBox},
    Command{IDM_EXPAND_COLLAPSE, RunExpandAll},
    Command{IDM_EXPAND_ALL, RunExpandAll},
    Command{IDOK, RunOk},
    Command{IDCANCEL, RunPromptOpen},
};

const Command* FindCommand(int id) {
    for (const Command& command : kCommands)
        if (command.id == id) return &command;
    return nullptr;
}

PopupContext CurrentContext() {
    const Wallet& wallet = AppWallet();
    PopupContext context;
    context.walletOpen = wallet.IsOpen();
    context.syncEnabled = AppSettings().syncEnabled != 0;
    // Without an open wallet, only walletOpen and syncEnabled are set; the node fields keep their
    // defaults.
    if (!context.walletOpen) return context;
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    context.hasNode = selected.node != nullptr;
    context.kind = selected.kind;
    // The clipboard item's kind goes into the flags, so whether Paste is available follows what
    // the clipboard holds.
    context.flags = FlagsForNode(selected.kind, selected.parentKind, TreeClipboard().ItemKind(wallet));
    return context;
}

bool IsEditWindow(HWND window) {
    // The class name is compared without regard to case.
    wchar_t name[16] = {};
    return window && GetClassNameW(window, name, 16) > 0 && lstrcmpiW(name, L"Edit") == 0;
}

// Keys of the edit commands act on an edit control that has the focus (the find box, a label
// edit), not on the tree.
bool ForwardToFocusedEdit(int command) {
    const HWND focus = GetFocus();
    if (!IsEditWindow(focus)) return false;
    switch (command) {
        case IDM_CUT:
            SendMessageW(focus, WM_CUT, 0, 0);
            return true;
        case IDM_COPY:
            SendMessageW(focus, WM_COPY, 0, 0);
            return true;
        case IDM_PASTE:
            SendMessageW(focus, WM_PASTE, 0, 0);
            return true;
        // The Insert key is swallowed in an edit box, so typing there never creates a card.
        case IDM_NEW_CARD:  // the Insert key
            return true;
        default:
            return false;
    }
}

void SetItemText(HMENU menu, int command, int textId) {
    const wchar_t* text = LoadUiString(textId);
    // An empty string leaves the item's current text in place.
    if (text[0] == L'\0') return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text);
    SetMenuItemInfoW(menu, static_cast<UINT>(command), FALSE, &info);
}

}  // namespace

bool IsMainCommandEnabled(int command) { return IsCommandEnabled(CurrentContext(), command); }

void OnMainCommand(HWND mainWindow, int command, int code, HWND) {
    // Recorded before any check, so even a command that is ignored or beeps counts as activity.
    AppState().lastActivity = LocalClock().Now();
    // Code 1 marks an accelerator key. Menu commands have code 0, so a Cut chosen from the menu
    // acts on the tree even when an edit box has the focus.
    if (code == 1 && ForwardToFocusedEdit(command)) return;
    // Runs before the lookup and the enabled check, so a command can end a pending cut even when
    // it then does nothing.
    if (EndsPendingCut(command)) EndPendingCut();
    const Command* entry = FindCommand(command);
    if (!entry) return;
    if (!IsMainCommandEnabled(command)) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    entry->run(mainWindow);
}

void OnInitMenuPopup(HWND, HMENU menu) {
    // Items that this menu does not hold are left alone by both calls.
    for (const MenuItemState& state : CommandStates(CurrentContext())) {
        const UINT command = static_cast<UINT>(state.command);
        // GetMenuState returns -1 for a command the menu does not hold, and such commands are
        // skipped.
        if (GetMenuState(menu, command, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
        EnableMenuItem(menu, command, MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
        if (state.textId) SetItemText(menu, state.command, state.textId);
    }
}

}  // namespace ql::win32
