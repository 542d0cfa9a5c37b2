/*
 * Runs two modal dialogs from the resources: the Export dialog and the form export dialog. Each
 * public function keeps a data struct on its own stack and passes its address through
 * DialogBoxParamW. The dialog procedure stores that address in DWLP_USER at WM_INITDIALOG and
 * reads it back for later commands, so the struct outlives the dialog. OK writes the choices into
 * the caller's options and may end the dialog with 1; Cancel ends it with 0. The output folder is
 * kept in a process-wide static, so the next Export dialog starts there.
 */
#include "shell/win32/export_dialog.h"

#include <shlobj.h>

#include "cards/export_choices.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

// Further command ids that both dialog procedures treat like IDOK and IDCANCEL.
constexpr int kOkAlias = 814;
constexpr int kCancelAlias = 809;
constexpr int kExportTitle = 22110;
constexpr int kItemsLabel = 22111;
constexpr int kFormatLabel = 22120;
constexpr int kFolderLabel = 22130;
constexpr int kOptionsLabel = 22131;
constexpr int kAttachmentsLabel = 22136;
constexpr int kFormTitle = 22100;
constexpr int kDescriptionLabel = 22101;
constexpr int kAuthorLabel = 22102;
constexpr int kSharingHint = 22103;
constexpr int kWebLinkText = 22104;
// Edit limits in characters; the buffers that read these edits are one larger for the terminator.
constexpr int kMaxDescription = 127;
constexpr int kMaxAuthor = 63;
constexpr int kMaxFolder = 260;

// The output folder chosen last, until the program ends.
std::wstring& LastFolder() {
    static std::wstring folder;
    return folder;
}

// The user's documents folder, or an empty string when the shell call fails; the first Export
// dialog uses it when no folder has been chosen yet.
std::wstring DocumentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path))) return {};
    return path;
}

// What the Export dialog needs from its caller: the kind and index of the selection, and the
// options that OK overwrites.
struct ExportDialogData {
    int selectionKind = SELECTION_NONE;
    int selected = -1;
    ExportOptions* options = nullptr;
};

// Adds the localized label and keeps the choice's value as item data, so a choice is read back by
// value rather than by its position in the list.
void AddChoice(HWND combo, const ExportChoice& choice) {
    const LRESULT at =
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadUiString(choice.stringId)));
    SendMessageW(combo, CB_SETITEMDATA, at, choice.value);
}

// The item data of the selected entry, or 0 when nothing is selected.
int ChosenValue(HWND dialog, int control) {
    const HWND combo = GetDlgItem(dialog, control);
    const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? 0 : static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, at, 0));
}

// Refills the format list with the single format that suits the chosen items and selects it. It
// also relabels the first option and shows the attachments box only when that format offers it. It
// runs at start and on every item change, so the format and options match the items.
void OnItemsChanged(HWND dialog) {
    const ExportFormatChoice choice = FormatForItems(ChosenValue(dialog, IDC_EXPORT_ITEMS));
    const HWND format = GetDlgItem(dialog, IDC_EXPORT_FORMAT);
    SendMessageW(format, CB_RESETCONTENT, 0, 0);
    AddChoice(format, choice.format);
    SendMessageW(format, CB_SETCURSEL, 0, 0);
    SetControlText(dialog, IDC_EXPORT_FIRST_OPTION, choice.firstOptionLabel);
    SetControlText(dialog, IDC_EXPORT_ATTACHMENTS, kAttachmentsLabel);
    ShowWindow(GetDlgItem(dialog, IDC_EXPORT_ATTACHMENTS), choice.showAttachments ? SW_SHOW : SW_HIDE);
}

// Sets all labels, fills the item choices for the selection kind and selects the first, which
// drives the first format fill. The folder edit starts with the remembered folder, which is seeded
// from the documents folder the first time; if that also fails, the edit starts empty.
void OnInitExport(HWND dialog, const ExportDialogData& data) {
    SetWindowTextW(dialog, LoadUiString(kExportTitle));
    SetControlText(dialog, IDC_EXPORT_ITEMS_LABEL, kItemsLabel);
    SetControlText(dialog, IDC_EXPORT_FORMAT_LABEL, kFormatLabel);
    SetControlText(dialog, IDC_EXPORT_FOLDER_LABEL, kFolderLabel);
    SetControlText(dialog, IDC_EXPORT_OPTIONS_LABEL, kOptionsLabel);
    const HWND items = GetDlgItem(dialog, IDC_EXPORT_ITEMS);
    for (const ExportChoice& choice : ExportItemChoices(data.selectionKind)) AddChoice(items, choice);
    SendMessageW(items, CB_SETCURSEL, 0, 0);
    OnItemsChanged(dialog);
    if (LastFolder().empty()) LastFolder() = DocumentsFolder();
    SendDlgItemMessageW(dialog, IDC_EXPORT_FOLDER, EM_LIMITTEXT, kMaxFolder, 0);
    SetDlgItemTextW(dialog, IDC_EXPORT_FOLDER, LastFolder().c_str());
}

// The folder browser returns a shell item list that this function frees. Only a choice that maps
// to a file system path updates the edit and the remembered folder, and it stays remembered even
// if the dialog is later cancelled.
void OnBrowse(HWND dialog) {
    wchar_t name[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = dialog;
    browse.pszDisplayName = name;
    browse.lpszTitle = LoadUiString(kFolderLabel);
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(chosen, path)) {
        SetDlgItemTextW(dialog, IDC_EXPORT_FOLDER, path);
        LastFolder() = path;
    }
    CoTaskMemFree(chosen);
}

// The options are written on every OK, but the dialog ends with 1 only when the folder edit is not
// empty, so ExportDialog returns false for an empty folder. A non-empty folder typed by hand is
// remembered too.
void OnExportOk(HWND dialog, const ExportDialogData& data) {
    wchar_t folder[kMaxFolder + 1] = {};
    GetDlgItemTextW(dialog, IDC_EXPORT_FOLDER, folder, kMaxFolder + 1);
    const bool first = IsDlgButtonChecked(dialog, IDC_EXPORT_FIRST_OPTION) == BST_CHECKED;
    const bool attachments = IsDlgButtonChecked(dialog, IDC_EXPORT_ATTACHMENTS) == BST_CHECKED;
    *data.options = OptionsFromChoices(data.selectionKind, data.selected,
                                       ChosenValue(dialog, IDC_EXPORT_ITEMS), first, attachments,
                                       reinterpret_cast<const char16_t*>(folder));
    if (folder[0] != L'\0') LastFolder() = folder;
    EndDialog(dialog, folder[0] != L'\0' ? 1 : 0);
}

// Handles only WM_INITDIALOG and WM_COMMAND. The data pointer is dereferenced only for commands,
// which arrive after WM_INITDIALOG has stored it.
INT_PTR CALLBACK ExportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        OnInitExport(dialog, *reinterpret_cast<ExportDialogData*>(lParam));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const auto* data = reinterpret_cast<ExportDialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (LOWORD(wParam)) {
        case IDC_EXPORT_ITEMS:
            // Other notifications from the item list are consumed without action.
            if (HIWORD(wParam) == CBN_SELCHANGE) OnItemsChanged(dialog);
            return TRUE;
        case IDC_EXPORT_BROWSE:
            OnBrowse(dialog);
            return TRUE;
        case IDOK:
        case kOkAlias:
            OnExportOk(dialog, *data);
            return TRUE;
        case IDCANCEL:
        case kCancelAlias:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

// Passed to the form export dialog; linkFont is created by the dialog and deleted by
// FormExportDialog once the dialog is gone.
struct FormDialogData {
    const std::u16string* cardName = nullptr;
    FormExportOptions* options = nullptr;
    HFONT linkFont = nullptr;
};

// The caption adds the card name after a colon when the name is not empty. The link label gets an
// underlined copy of the dialog's font; the control uses that copy while it exists, so it is kept
// in the data rather than deleted here.
void OnInitFormExport(HWND dialog, FormDialogData& data) {
    std::wstring title = LoadUiString(kFormTitle);
    if (!data.cardName->empty())
        title += L": " + std::wstring(data.cardName->begin(), data.cardName->end());
    SetWindowTextW(dialog, title.c_str());
    SetControlText(dialog, IDC_FORM_DESCRIPTION_LABEL, kDescriptionLabel);
    SetControlText(dialog, IDC_FORM_AUTHOR_LABEL, kAuthorLabel);
    SetControlText(dialog, IDC_FORM_SHARING_HINT, kSharingHint);
    SetControlText(dialog, IDC_FORM_WEB_LINK, kWebLinkText);
    SendDlgItemMessageW(dialog, IDC_FORM_DESCRIPTION, EM_LIMITTEXT, kMaxDescription, 0);
    SendDlgItemMessageW(dialog, IDC_FORM_AUTHOR, EM_LIMITTEXT, kMaxAuthor, 0);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof(font), &font);
    font.lfUnderline = TRUE;
    data.linkFont = CreateFontIndirectW(&font);
    SendDlgItemMessageW(dialog, IDC_FORM_WEB_LINK, WM_SETFONT,
                        reinterpret_cast<WPARAM>(data.linkFont), FALSE);
}

// Reads up to limit characters, then shrinks the buffer to the count actually copied, so the
// result has no trailing nulls.
std::u16string ControlText16(HWND dialog, int control, int limit) {
    std::wstring text(static_cast<size_t>(limit) + 1, L'\0');
    text.resize(GetDlgItemTextW(dialog, control, text.data(), limit + 1));
    return {text.begin(), text.end()};
}

// Only OK copies the description and author into the options; Cancel leaves them as they were.
void EndFormDialog(HWND dialog, FormDialogData& data, INT_PTR result) {
    if (result) {
        data.options->description = ControlText16(dialog, IDC_FORM_DESCRIPTION, kMaxDescription);
        data.options->author = ControlText16(dialog, IDC_FORM_AUTHOR, kMaxAuthor);
    }
    EndDialog(dialog, result);
}

INT_PTR CALLBACK FormExportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        OnInitFormExport(dialog, *reinterpret_cast<FormDialogData*>(lParam));
        return TRUE;
    }
    auto* data = reinterpret_cast<FormDialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Colours the link label blue on the button face colour; the returned system brush is shared
    // and must not be deleted.
    if (message == WM_CTLCOLORSTATIC &&
        reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_FORM_WEB_LINK)) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
        case IDC_FORM_WEB_LINK:
            if (HIWORD(wParam) == STN_CLICKED) ShellOpen(dialog, kCustomFormsAddress);
            return TRUE;
        case IDOK:
        case kOkAlias:
            EndFormDialog(dialog, *data, 1);
            return TRUE;
        case IDCANCEL:
        case kCancelAlias:
            EndFormDialog(dialog, *data, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

// True only when the dialog ended with 1, that is, OK with a non-empty folder; the -1 of a failed
// DialogBoxParamW also counts as false.
bool ExportDialog(HWND owner, int selectionKind, int selected, ExportOptions& options) {
    ExportDialogData data{selectionKind, selected, &options};
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_EXPORT), owner, ExportProc,
                           reinterpret_cast<LPARAM>(&data)) == 1;
}

bool FormExportDialog(HWND owner, const std::u16string& cardName, FormExportOptions& options) {
    FormDialogData data{&cardName, &options, nullptr};
    const INT_PTR result =
        DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_EXPORT_FORM), owner,
                        FormExportProc, reinterpret_cast<LPARAM>(&data));
    // The link font is deleted here, after DialogBoxParamW has returned and the dialog and its
    // controls are destroyed.
    if (data.linkFont) DeleteObject(data.linkFont);
    return result == 1;
}

}  // namespace ql::win32
