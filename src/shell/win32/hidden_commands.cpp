/*
 * Runs the service commands that the find box recognises, looked up in a fixed table that maps
 * each action to a runner function. The commands reset or change settings in memory, report the
 * last sync time, merge two wallet files at fixed paths, toggle the tree lines, or purge deletion
 * marks from the open wallet. Results are shown in plain message boxes.
 */
#include "shell/win32/hidden_commands.h"

#include <array>
#include <cwchar>
#include <string>

#include "base/time.h"
#include "shell/win32/app_state.h"
#include "shell/win32/language_chooser.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/wallet.h"
#include "sync/merge.h"

namespace ql::win32 {
namespace {

// Removing deletion marks lets a device bring those cards back: asked before it runs.
constexpr int kStringCleanWalletWarning = 22160;
constexpr int kStringQuestionCaption = 20001;
constexpr wchar_t kSyncTestDesktop[] = L"C:\\synctest\\desktop.ql5";
constexpr wchar_t kSyncTestDevice[] = L"C:\\synctest\\mobile.ql5";
constexpr int kSyncTestPolicy = 2;

void ShowPlain(HWND owner, const std::wstring& text, const wchar_t* caption) {
    MessageBoxW(owner, text.c_str(), caption, MB_OK);
}

std::wstring Format(const wchar_t* pattern, int number) {
    wchar_t text[128] = {};
    std::swprintf(text, 128, pattern, number);
    return text;
}

// Resets the settings with the documents folder as their base and beeps without showing a message.
void RunReset(HWND) {
    AppSettings().Reset(DocumentsFolder());
    MessageBeep(MB_ICONQUESTION);
}

void RunSyncDate(HWND mainWindow) {
    const Wallet& wallet = AppWallet();
    const SystemTime when = wallet.IsOpen() ? wallet.LastSyncTime() : SystemTime{};
    // A zero year stands for no sync time, which is also what a closed wallet gives.
    if (when.wYear == 0) return ShowPlain(mainWindow, L"None", L"Sync date");
    SYSTEMTIME time{};
    time.wYear = when.wYear;
    time.wMonth = when.wMonth;
    time.wDay = when.wDay;
    time.wHour = when.wHour;
    time.wMinute = when.wMinute;
    time.wSecond = when.wSecond;
    wchar_t date[128] = {}, clock[64] = {};
    // Date and time are formatted separately in the user's locale and shown between blank lines.
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 64);
    ShowPlain(mainWindow, std::wstring(L"\n\n") + date + L"\n" + clock + L"\n\n", L"Sync date");
}

// Merges the two fixed test files under the fixed policy, ignores the merge's return value, and
// reports request.changedCount as it stands after the call.
void RunSyncTest(HWND mainWindow) {
    MergeRequest request;
    const std::wstring desktop = kSyncTestDesktop, device = kSyncTestDevice;
    request.desktopPath.assign(desktop.begin(), desktop.end());
    request.devicePath.assign(device.begin(), device.end());
    request.policy = kSyncTestPolicy;
    (void)MergeWallets(request, LocalClock());
    ShowPlain(mainWindow, Format(L"%d objects changed", request.changedCount), L"Sync stats");
}

void RunLanguage(HWND mainWindow) {
    Settings& settings = AppSettings();
    // The chooser's answer replaces the language preference in memory.
    settings.langPref = RunLanguageChooser(mainWindow, static_cast<uint16_t>(settings.langPref));
}

// Flips the tree lines setting between 1 and 0; any non-zero value becomes 0.
void RunLines(HWND) { AppSettings().treeLines = AppSettings().treeLines ? 0 : 1; }

// Only a writable open wallet is cleaned, after the user agreed; the tree is filled again
// because removing records moves every index after them.
int CleanWallet(HWND mainWindow) {
    Wallet& wallet = AppWallet();
    // Returns 0 for a closed or read-only wallet, -1 when the user declines (No is the default
    // button), and otherwise the count removed.
    if (!wallet.IsOpen() || wallet.IsReadOnly()) return 0;
    if (UiMessageBox(mainWindow, kStringCleanWalletWarning, kStringQuestionCaption,
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        return -1;
    }
    const int removed = wallet.PurgeTombstones();
    if (removed > 0) {
        wallet.SetSearchResults({});
        if (AppState().tree) FillWalletTree(AppState().tree, wallet);
    }
    return removed;
}

void RunCleanWallet(HWND mainWindow) {
    const int removed = CleanWallet(mainWindow);
    // A closed or read-only wallet reports 0 items removed; only a declined question shows
    // nothing.
    if (removed >= 0) ShowPlain(mainWindow, Format(L"%d deleted items removed", removed), L"");
}

using Runner = void (*)(HWND);
struct HiddenRunner {
    FindAction action;
    Runner run;
};

constexpr std::array kRunners = {
    HiddenRunner{FIND_RESET, RunReset},         HiddenRunner{FIND_SYNC_DATE, RunSyncDate},
    HiddenRunner{FIND_SYNC, RunSyncTest},       HiddenRunner{FIND_LANGUAGE, RunLanguage},
    HiddenRunner{FIND_LINES, RunLines},         HiddenRunner{FIND_CLEAN_WALLET, RunCleanWallet},
};

}  // namespace

// Runs the first runner whose action matches; an action with no runner does nothing.
void RunHiddenCommand(HWND mainWindow, FindAction action) {
    for (const HiddenRunner& runner : kRunners)
        if (runner.action == action) return runner.run(mainWindow);
}

}  // namespace ql::win32
