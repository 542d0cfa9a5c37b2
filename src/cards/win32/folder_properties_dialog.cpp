/*
 * Runs the modal folder properties dialog. FolderProperties builds a Dialog that pairs the
 * caller's request with a working copy of the folder, and passes it to the dialog procedure. The
 * procedure stores it in the window's user data on WM_INITDIALOG so that later messages can find
 * it. The icon and form "..." buttons change only that copy, and OnOk copies it back to the
 * caller's folder, so Cancel changes nothing. In name-only mode the folder-only controls are
 * hidden and just the name text is returned. The dialog ends with 1 only from OnOk.
 */
#include "cards/win32/folder_properties_dialog.h"

#include <commdlg.h>

#include <optional>
#include <string>
#include <vector>

#include "cards/win32/card_type_dialog.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"
#include "store/forms_store.h"
#include "store/item_header.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kIconPixels = 32;
constexpr int kStringIconFilter = 25014;
constexpr int kStringIconTitle = 25015;
// These four labels take consecutive strings starting at 28701, in this order, in OnInitDialog.
constexpr int kLabels[] = {IDC_FOLDER_NAME_LABEL, IDC_FOLDER_ICON_LABEL, IDC_FOLDER_FORM_LABEL,
                           IDC_FOLDER_MAIN_LEVEL};
// Hidden in name-only mode, which leaves the name label, the name box and the two buttons.
constexpr int kFolderOnlyControls[] = {IDC_FOLDER_ICON_LABEL, IDC_FOLDER_ICON_BUTTON,
                                       IDC_FOLDER_ICON_MORE,  IDC_FOLDER_FORM_LABEL,
                                       IDC_FOLDER_FORM_TEXT,  IDC_FOLDER_FORM_MORE,
                                       IDC_FOLDER_MAIN_LEVEL};

// Per-dialog state that lives on FolderProperties' stack for the dialog's whole run; request is
// the caller's, borrowed.
struct Dialog {
    FolderPropertiesRequest& request;
    ItemHeader pending;        // the folder as the "..." buttons leave it; copied back on OK
    HICON shownIcon = nullptr;  // owned: the icon on the button
};

// Null until OnInitDialog stores the pointer, so messages that arrive before WM_INITDIALOG find no
// state.
Dialog* DialogOf(HWND dialog) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Relies on char16_t and wchar_t both being 16-bit UTF-16 units on Windows.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Reads at most limit characters; the extra element leaves room for the terminator, and the string
// stops at the first null.
std::u16string ControlText(HWND dialog, int control, std::size_t limit) {
    std::vector<wchar_t> buffer(limit + 1, L'\0');
    GetDlgItemTextW(dialog, control, buffer.data(), static_cast<int>(buffer.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
}

// The folder's icon at 32 pixels: its own icon bytes, or the program's icon.
void ShowIcon(HWND dialog, Dialog& state) {
    // The previous owned icon is released before a new one is made, so repeated choices do not
    // pile up handles.
    if (state.shownIcon) DestroyIcon(state.shownIcon);
    state.shownIcon = nullptr;
    if (state.pending.HasCustomIcon()) {
        std::vector<uint8_t> bytes(state.pending.CustomIconBytes().begin(),
                                   state.pending.CustomIconBytes().end());
        // Only data longer than the six-byte icon directory header is searched. The value returned
        // for the best 32-pixel image is used as a byte offset into the data, and an image is made
        // only when that offset falls inside it.
        const int offset = bytes.size() > 6 ? LookupIconIdFromDirectoryEx(bytes.data(), TRUE, kIconPixels, kIconPixels, LR_DEFAULTCOLOR) : 0;
        if (offset > 0 && static_cast<std::size_t>(offset) < bytes.size()) {
            state.shownIcon = CreateIconFromResourceEx(bytes.data() + offset,
                                                       static_cast<DWORD>(bytes.size() - offset), TRUE,
                                                       0x00030000, kIconPixels, kIconPixels, LR_DEFAULTCOLOR);
        }
    }
    // When the folder has no icon, or its bytes yield none, the program icon is shown. It is
    // loaded with LR_SHARED and never stored in shownIcon, so it is not destroyed here.
    HICON icon = state.shownIcon;
    if (!icon) icon = static_cast<HICON>(LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, kIconPixels, kIconPixels, LR_SHARED));
    SendDlgItemMessageW(dialog, IDC_FOLDER_ICON_BUTTON, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void ShowDefaultForm(HWND dialog, const Dialog& state) {
    std::u16string name;
    const ItemId form = state.pending.DefaultForm();
    // No form, no wallet to look it up in, or a form whose name is not found leaves the box empty.
    if (!form.IsNone() && state.request.wallet) name = FormName(*state.request.wallet, form).value_or(u"");
    SetDlgItemTextW(dialog, IDC_FOLDER_FORM_TEXT, Wide(name));
}

// Name-only mode starts from the caller's text, the forms folder from its translated name, and any
// other folder from its stored name.
std::u16string StartName(const FolderPropertiesRequest& request) {
    if (request.nameOnly) return request.nameText;
    if (request.isFormsFolder) return std::u16string(reinterpret_cast<const char16_t*>(LoadUiString(kStringFormsFolderName)));
    return request.folder->GetName();
}

void OnInitDialog(HWND dialog, Dialog& state) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    const FolderPropertiesRequest& request = state.request;
    // A nonzero titleId overrides the mode's default title.
    const int title = request.titleId ? request.titleId
                                      : (request.nameOnly ? kStringNameOnlyTitle : kStringFolderPropertiesTitle);
    SetWindowTextW(dialog, LoadUiString(title));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(IDI_CHOOSER), IMAGE_ICON, 16, 16, LR_SHARED)));
    for (int n = 0; n < 4; ++n) SetControlText(dialog, kLabels[n], 28701 + n);
    SetControlText(dialog, IDC_OK_BUTTON, 20705);
    SetControlText(dialog, IDC_CANCEL_BUTTON, 20704);
    // Name-only text is limited to 63 characters, the same limit OnOk reads it with; folder names
    // use the item name limit.
    SendDlgItemMessageW(dialog, IDC_FOLDER_NAME, EM_LIMITTEXT, request.nameOnly ? kMaxNameOnlyText : kMaxItemNameLength, 0);
    SetDlgItemTextW(dialog, IDC_FOLDER_NAME, Wide(StartName(request)));
    if (request.nameOnly) {
        for (int control : kFolderOnlyControls) ShowWindow(GetDlgItem(dialog, control), SW_HIDE);
    } else {
        ShowIcon(dialog, state);
        ShowDefaultForm(dialog, state);
        ShowWindow(GetDlgItem(dialog, IDC_FOLDER_MAIN_LEVEL), request.offerMainLevel ? SW_SHOW : SW_HIDE);
        CheckDlgButton(dialog, IDC_FOLDER_MAIN_LEVEL, request.mainLevel ? BST_CHECKED : BST_UNCHECKED);
    }
    const HWND name = GetDlgItem(dialog, IDC_FOLDER_NAME);
    // The whole name is selected, so typing replaces it.
    SendMessageW(name, EM_SETSEL, 0, -1);
    SetFocus(name);
}

// On success the copy's icon is replaced from the chosen file and the button is redrawn. A
// cancelled chooser changes nothing, and a file the copy rejects only beeps.
void ChooseIcon(HWND dialog, Dialog& state) {
    wchar_t path[MAX_PATH] = {};
    std::wstring filter = LoadUiString(kStringIconFilter);
    // The filter is description, null, pattern, null; the string's own terminator adds the final
    // null that the list needs.
    filter.push_back(L'\0');
    filter += L"*.ico";
    filter.push_back(L'\0');
    OPENFILENAMEW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = dialog;
    choose.lpstrFilter = filter.c_str();
    choose.lpstrFile = path;
    choose.nMaxFile = MAX_PATH;
    choose.lpstrTitle = LoadUiString(kStringIconTitle);
    choose.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&choose)) return;
    if (!state.pending.SetCustomIconFromFile(std::u16string(reinterpret_cast<const char16_t*>(path)))) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    ShowIcon(dialog, state);
}

// The form chooser starts at the current default form and, when confirmed, leaves its choice in
// choose.form.
void ChooseDefaultForm(HWND dialog, Dialog& state) {
    CardTypeRequest choose;
    choose.wallet = state.request.wallet;
    choose.form = state.pending.DefaultForm();
    choose.titleId = kStringChooseDefaultForm;
    if (!ChooseForm(dialog, choose)) return;
    state.pending.SetDefaultForm(choose.form);
    ShowDefaultForm(dialog, state);
}

void OnOk(HWND dialog, Dialog& state) {
    FolderPropertiesRequest& request = state.request;
    if (request.nameOnly) {
        // In name-only mode only nameText is written, so request.folder may be null here.
        request.nameText = ControlText(dialog, IDC_FOLDER_NAME, kMaxNameOnlyText);
        EndDialog(dialog, 1);
        return;
    }
    const std::u16string name = ControlText(dialog, IDC_FOLDER_NAME, kMaxItemNameLength);
    // The forms folder keeps its stored name while the box shows the translated one.
    if (!request.isFormsFolder || name != StartName(request)) state.pending.SetName(name);
    *request.folder = state.pending;
    // mainLevel is written only when the box was offered, so a hidden box keeps the caller's
    // value.
    if (request.offerMainLevel) request.mainLevel = IsDlgButtonChecked(dialog, IDC_FOLDER_MAIN_LEVEL) == BST_CHECKED;
    EndDialog(dialog, 1);
}

void OnCommand(HWND dialog, Dialog& state, int control) {
    switch (control) {
        case IDOK:
        case IDC_OK_BUTTON:
            OnOk(dialog, state);
            break;
        case IDCANCEL:
        case IDC_CANCEL_BUTTON:
            EndDialog(dialog, 0);
            break;
        case IDC_FOLDER_ICON_BUTTON:
        case IDC_FOLDER_ICON_MORE:
            // The guard keeps the folder-only choosers from running in name-only mode, where
            // pending may be an empty header.
            if (!state.request.nameOnly) ChooseIcon(dialog, state);
            break;
        case IDC_FOLDER_FORM_MORE:
            if (!state.request.nameOnly) ChooseDefaultForm(dialog, state);
            break;
        default:
            break;
    }
}

INT_PTR CALLBACK FolderPropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<Dialog*>(lParam));
        return FALSE;  // the focus is set
    }
    Dialog* state = DialogOf(dialog);
    if (!state) return FALSE;
    switch (message) {
        case WM_COMMAND:
            OnCommand(dialog, *state, LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            // The icon made from the folder's bytes is owned here and freed when the dialog goes;
            // the shared fallback icon is not freed.
            if (state->shownIcon) DestroyIcon(state->shownIcon);
            state->shownIcon = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool FolderProperties(HWND owner, FolderPropertiesRequest& request) {
    // Outside name-only mode, a missing folder leaves nothing to edit, so no dialog opens.
    if (!request.nameOnly && !request.folder) return false;
    // In name-only mode without a folder, the copy is a default header that is never written back.
    Dialog state{request, request.folder ? *request.folder : ItemHeader{}, nullptr};
    // A failure to create the dialog returns -1 and Cancel returns 0; both read as false.
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_FOLDER_PROPERTIES), owner,
                           FolderPropertiesProc, reinterpret_cast<LPARAM>(&state)) == 1;
}

}  // namespace ql::win32
