/*
 * Keeps the recent-files list in one RecentFiles object and mirrors it into the File menu, between
 * that menu's last two separators. Each rebuild deletes what lies there and inserts one item per
 * entry, with command IDM_RECENT_FIRST plus the entry's index. Every recent command is hooked to
 * OpenRecentFile, which opens the chosen path the way the Open command does.
 */
#include "shell/win32/recent_menu.h"

#include "base/text.h"
#include "legacy/legacy_path.h"
#include "legacy/win32/legacy_conversion.h"
#include "resource.h"
#include "shell/recent_files.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/wallet_flow.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kFileMenuPosition = 0;

bool IsSeparator(HMENU menu, int position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    return GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info) &&
           (info.fType & MFT_SEPARATOR);
}

// The positions of the last separator and the one before it; false when either is missing.
bool RecentSlot(HMENU menu, int& upper, int& lower) {
    upper = lower = -1;
    // Walks up from the last item: the first separator found is lower, the next one upper.
    for (int k = GetMenuItemCount(menu) - 1; k >= 0; --k) {
        if (!IsSeparator(menu, k)) continue;
        if (lower < 0) {
            lower = k;
        } else {
            upper = k;
            return true;
        }
    }
    return false;
}

// A legacy wallet is replaced by its converted copy; false when the user declined.
bool ConvertedWhenLegacy(HWND mainWindow, std::u16string& path) {
    if (!IsLegacyWalletPath(path)) return true;
    std::u16string converted;
    if (!ConvertLegacyWalletWithUser(mainWindow, path, converted)) return false;
    path = std::move(converted);
    return true;
}

}  // namespace

RecentFiles& AppRecentFiles() {
    static RecentFiles files;
    return files;
}

void InstallRecentFiles(HWND mainWindow, RegistryKey* settingsKey) {
    if (settingsKey) AppRecentFiles().Load(*settingsKey);
    // Every command in the range is hooked, whether or not the list fills it.
    for (int command = IDM_RECENT_FIRST; command <= IDM_RECENT_LAST; ++command)
        SetCommandHook(command, OpenRecentFile);
    RebuildRecentMenu(mainWindow);
}

void SaveRecentFiles(RegistryKey& settingsKey) { AppRecentFiles().Save(settingsKey); }

void NoteRecentFile(HWND mainWindow, const std::u16string& path) {
    AppRecentFiles().Add(path);
    RebuildRecentMenu(mainWindow);
}

void RebuildRecentMenu(HWND mainWindow) {
    HMENU file = GetSubMenu(GetMenu(mainWindow), kFileMenuPosition);
    int upper = 0, lower = 0;
    if (!file || !RecentSlot(file, upper, lower)) return;
    // Deletes backwards so the positions not yet removed keep their numbers. Example: separators
    // at 5 and 8 remove items 7 and 6, and the first entry then goes in at 6.
    for (int k = lower - 1; k > upper; --k) DeleteMenu(file, static_cast<UINT>(k), MF_BYPOSITION);
    const RecentFiles& files = AppRecentFiles();
    std::u16string path;
    // Stops at the first index Get has no path for.
    for (std::size_t k = 0; files.Get(k, path); ++k) {
        const std::u16string text = RecentMenuText(k, path);
        InsertMenuW(file, static_cast<UINT>(upper + 1 + static_cast<int>(k)),
                    MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(IDM_RECENT_FIRST + k),
                    reinterpret_cast<const wchar_t*>(text.c_str()));
    }
    DrawMenuBar(mainWindow);
}

void OpenRecentFile(HWND mainWindow, int command) {
    const std::size_t entry = static_cast<std::size_t>(command - IDM_RECENT_FIRST);
    if (entry == 0 && AppWallet().IsOpen()) return;  // the wallet shown now
    std::u16string path;
    if (!AppRecentFiles().Get(entry, path)) return;
    if (!ConvertedWhenLegacy(mainWindow, path)) return;
    // The shown wallet is closed before pendingPath is written and the open is posted.
    CloseShownWallet(true);
    CopyBounded(reinterpret_cast<char16_t*>(AppState().pendingPath), kMaxPath, path);
    PostMessageW(mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_OPEN, 0);
}

}  // namespace ql::win32
