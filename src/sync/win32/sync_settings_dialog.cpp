/*
 * Runs the modal synchronisation settings dialog over the application's Settings. On open it reads
 * the stored values into the controls. If the device library cannot be loaded, it switches
 * synchronisation off in the settings at once and disables the check box. The check box enables or
 * disables the dependent controls, and Browse writes a chosen folder into the edit field. OK hands
 * the raw control state to ApplySyncSettings and ends with 1; both cancel commands end with 0 and
 * store nothing, apart from the switch-off above.
 */
#include "sync/win32/sync_settings_dialog.h"

#include <shlobj.h>

#include <string>

#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"
#include "sync/sync_settings.h"
#include "sync/win32/device_info_dialog.h"
#include "sync/win32/rapi_link.h"
#include "sync/win32/sync_status_window.h"
#include "sync_ids.h"

namespace ql::win32 {
namespace {

// Order sets the list positions. PolicyListPosition maps a stored policy to a position on open,
// and OK hands the selected position back.
constexpr UINT kPolicyTexts[kSyncPolicyCount] = {IDS_SYNC_REPLACE_ON_DEVICE,
                                                 IDS_SYNC_REPLACE_ON_COMPUTER, IDS_SYNC_KEEP_LATEST};

// Relies on wchar_t and char16_t both being 16-bit on Windows. The pointer is valid only while
// `text` lives and is unchanged.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Longer text is cut to MAX_PATH - 1 characters; a missing control gives an empty string.
std::u16string ControlText(HWND dialog, int control) {
    wchar_t text[MAX_PATH] = {};
    GetDlgItemTextW(dialog, control, text, MAX_PATH);
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

// Only these three follow the check box; the folder edit field keeps its state.
void ApplyEnablingRule(HWND dialog) {
    const bool on = IsDlgButtonChecked(dialog, IDC_SYNC_ENABLE) == BST_CHECKED;
    for (int control : {IDC_SYNC_BROWSE, IDC_SYNC_POLICY, IDC_SYNC_DEVICE_INFO}) {
        EnableWindow(GetDlgItem(dialog, control), on);
    }
}

void OnInitDialog(HWND dialog) {
    Settings& settings = AppSettings();
    // Written to the settings before OK, so it holds even after Cancel. The disabled box later
    // reports boxEnabled false.
    if (!DeviceLinkAvailable()) {
        settings.syncEnabled = 0;
        EnableWindow(GetDlgItem(dialog, IDC_SYNC_ENABLE), FALSE);
        ShowWindow(GetDlgItem(dialog, IDC_SYNC_NO_ACTIVESYNC), SW_SHOW);
        ShowWindow(GetDlgItem(dialog, IDC_SYNC_INSTALL_ACTIVESYNC), SW_SHOW);
    }
    // An LR_SHARED icon belongs to the system and is never destroyed here.
    HICON icon = static_cast<HICON>(
        LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(200), IMAGE_ICON, 16, 16, LR_SHARED));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CheckDlgButton(dialog, IDC_SYNC_ENABLE, settings.syncEnabled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(dialog, IDC_SYNC_FOLDER, Wide(settings.syncFolder));
    // Adds the strings in table order, giving positions 0, 1 and 2 to match kPolicyTexts.
    for (UINT text : kPolicyTexts) {
        SendDlgItemMessageW(dialog, IDC_SYNC_POLICY, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(LoadSyncString(text).c_str()));
    }
    SendDlgItemMessageW(dialog, IDC_SYNC_POLICY, CB_SETCURSEL,
                        static_cast<WPARAM>(PolicyListPosition(settings.syncConflicts)), 0);
    // Runs after the check box is set, so the dependent controls match its initial state.
    ApplyEnablingRule(dialog);
}

// lParam carries the start folder as a string; TRUE in BFFM_SETSELECTIONW says it is a path, not
// an item list.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

void OnBrowse(HWND dialog) {
    // A local copy, because the browser reads it through info.lParam until SHBrowseForFolderW
    // returns.
    const std::u16string start = AppSettings().syncFolder;  // the stored folder, not the edit's
    const std::wstring title = LoadUiString(IDS_SYNC_BROWSE_TITLE);
    BROWSEINFOW info{};
    info.hwndOwner = dialog;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(Wide(start));
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    // Cancel returns null and leaves the edit field as it was.
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    // A choice with no file-system path leaves the edit field unchanged, but the item list is
    // freed in both cases.
    if (SHGetPathFromIDListW(chosen, path)) SetDlgItemTextW(dialog, IDC_SYNC_FOLDER, path);
    CoTaskMemFree(chosen);
}

// Collects raw control state and lets ApplySyncSettings decide. A disabled box, meaning a missing
// library, is reported as such rather than as unchecked.
void OnOk(HWND dialog) {
    SyncSettingsChoice choice;
    choice.boxEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_SYNC_ENABLE)) != FALSE;
    choice.boxChecked = IsDlgButtonChecked(dialog, IDC_SYNC_ENABLE) == BST_CHECKED;
    choice.folder = ControlText(dialog, IDC_SYNC_FOLDER);
    // CB_GETCURSEL gives -1 when nothing is selected, and that value is passed on as it is.
    choice.policyPosition =
        static_cast<int>(SendDlgItemMessageW(dialog, IDC_SYNC_POLICY, CB_GETCURSEL, 0, 0));
    ApplySyncSettings(AppSettings(), choice);
    EndDialog(dialog, 1);
}

// Takes the command id from LOWORD(wParam); commands not listed are ignored.
void OnCommand(HWND dialog, int command) {
    switch (command) {
        case IDC_SYNC_ENABLE:
            ApplyEnablingRule(dialog);
            break;
        case IDC_SYNC_BROWSE:
            OnBrowse(dialog);
            break;
        case IDC_SYNC_DEVICE_INFO:
            ShowDeviceInfoDialog(dialog);
            break;
        case IDOK:
        case IDC_SYNC_OK_ALT:
            OnOk(dialog);
            break;
        case IDCANCEL:
        case IDC_SYNC_CANCEL:
            EndDialog(dialog, 0);
            break;
        default:
            break;
    }
}

// WM_INITDIALOG returns TRUE so the system sets the default focus; other unhandled messages return
// FALSE for default handling.
INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

// True only when OnOk ended the dialog with 1.
bool ShowSyncSettingsDialog(HWND owner) {
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_SYNC_SETTINGS), owner,
                           SettingsProc, 0) == 1;
}

}  // namespace ql::win32
