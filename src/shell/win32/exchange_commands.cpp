/*
 * Runs Export and Import for the main window. Export reads the tree selection, shows the export
 * dialog and hands off to the form export or the text export. Import works in two steps. First a
 * file is chosen (through the import dialog, a question, and the open-file dialog or a test
 * chooser), its path is kept in a file-local string, and a message is posted. When that message
 * reaches the main window, OnImportMessage runs the forms or table import on the kept path and
 * refills the tree, selecting what was imported.
 */
#include "shell/win32/exchange_commands.h"

#include <commdlg.h>

#include "cards/forms_exchange.h"
#include "cards/table_import.h"
#include "cards/text_export.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/command_tree.h"
#include "shell/win32/exchange_message_boxes.h"
#include "shell/win32/export_dialog.h"
#include "shell/win32/ui_strings.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kCommandExport = 833;
constexpr int kCommandImportForm = 859;
constexpr int kCommandImportTable = 3125;
constexpr WPARAM kImportChosenFile = 3;
constexpr int kFormsFilter = 22060;
constexpr int kTableFilter = 22061;
constexpr int kChooseFormTitle = 22062;
constexpr int kChooseTableTitle = 22063;
constexpr int kFormFileUnreadable = 22064;
constexpr int kExportFailed = 22065;
constexpr int kImportHeading = 22050;
constexpr int kImportFileLabel = 22051;
constexpr int kImportWebLabel = 22052;
constexpr int kImportHint = 22053;
constexpr int kImportTableQuestion = 22040;
constexpr int kImportFromFileButton = 22067;
constexpr int kImportFromWebButton = 22068;
// The tree node kinds, as GetSelectedNode reports them.
constexpr int kNodeCard = 1;
constexpr int kNodeFolder = 2;
constexpr int kNodeFormsFolder = 3;

ImportFileChooser& Chooser() {
    static ImportFileChooser chooser;
    return chooser;
}

// The file the last choice named, for the posted import message.
std::u16string& ChosenFile() {
    // Only ChooseAndPost writes this, so it holds the last path until the next choice.
    static std::u16string path;
    return path;
}

std::u16string ChooseWithDialog(HWND owner, bool forms) {
    std::wstring filter = LoadUiString(forms ? kFormsFilter : kTableFilter);
    // The filter is a list of NUL-terminated strings (label, then pattern), and the list ends with
    // an extra NUL.
    filter.append(1, L'\0').append(forms ? L"*.qlx" : L"*.txt").append(2, L'\0');
    wchar_t file[kMaxPath] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = kMaxPath;
    dialog.lpstrTitle = LoadUiString(forms ? kChooseFormTitle : kChooseTableTitle);
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    // Cancel and a dialog error both give an empty path, which callers read as no choice.
    if (!GetOpenFileNameW(&dialog)) return {};
    // wchar_t is 16-bit UTF-16 on Windows, so the buffer reads as char16_t directly.
    return reinterpret_cast<const char16_t*>(file);
}

std::u16string ChooseFile(HWND owner, bool forms) {
    // A test chooser, when set, replaces the dialog entirely.
    return Chooser() ? Chooser()(owner, forms) : ChooseWithDialog(owner, forms);
}

void ChooseAndPost(HWND mainWindow, bool forms) {
    std::u16string path = ChooseFile(mainWindow, forms);
    if (path.empty()) return;
    ChosenFile() = std::move(path);
    // The import does not run here: it runs when the posted message is dispatched, after this call
    // has returned, with kImportChosenFile as wParam.
    PostMessageW(mainWindow, forms ? WM_IMPORT_FORMS_FILE : WM_IMPORT_TEXT_FILE, kImportChosenFile, 0);
}

bool FormsFolderSelected() {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    // True for the forms folder itself, or for a card directly inside it.
    return selected.kind == kNodeFormsFolder ||
           (selected.kind == kNodeCard && selected.parentKind == kNodeFormsFolder);
}

void OnImportFromFile(HWND dialog, HWND mainWindow) {
    EndDialog(dialog, IDC_IMPORT_FROM_FILE);
    // For the forms folder the file is chosen at once; otherwise the table question comes first,
    // and only Yes goes on.
    if (FormsFolderSelected()) return ChooseAndPost(mainWindow, true);
    if (UiMessageBox(mainWindow, kImportTableQuestion, CAPTION_QUESTION,
                     MB_YESNO | MB_ICONQUESTION) == IDYES)
        ChooseAndPost(mainWindow, false);
}

INT_PTR CALLBACK ImportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // DialogBoxParamW passes the main window as lParam; keeping it in DWLP_USER lets later
        // WM_COMMAND messages reach it.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, LoadUiString(kImportHeading));
        SetControlText(dialog, IDC_IMPORT_HINT, kImportHint);
        SetControlText(dialog, IDC_IMPORT_FILE_LABEL, kImportFileLabel);
        SetControlText(dialog, IDC_IMPORT_WEB_LABEL, kImportWebLabel);
        SetControlText(dialog, IDC_IMPORT_FROM_FILE, kImportFromFileButton);
        SetControlText(dialog, IDC_IMPORT_FROM_WEB, kImportFromWebButton);
        return TRUE;
    }
    // Returning FALSE leaves every other message to the default dialog handling.
    if (message != WM_COMMAND) return FALSE;
    const HWND mainWindow = reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (LOWORD(wParam)) {
        case IDC_IMPORT_FROM_FILE:
            OnImportFromFile(dialog, mainWindow);
            return TRUE;
        case IDC_IMPORT_FROM_WEB:
            EndDialog(dialog, IDC_IMPORT_FROM_WEB);
            // The web choice goes through ShellOpen, so a test's shell hook sees the address
            // instead of a browser opening it.
            ShellOpen(mainWindow, kCustomFormsAddress);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

// The favourites and search-result roots are no items: only the whole wallet is offered there.
int SelectionKindOf(const SelectedNode& selected) {
    // Cards map to a card selection, both folder kinds to a folder selection, and anything else to
    // none.
    if (selected.kind == kNodeCard) return SELECTION_CARD;
    if (selected.kind == kNodeFolder || selected.kind == kNodeFormsFolder) return SELECTION_FOLDER;
    return SELECTION_NONE;
}

void RunFormExport(HWND mainWindow, const ExportOptions& options) {
    Wallet& wallet = AppWallet();
    const ItemHeader* item = wallet.ItemAt(options.selected);
    FormExportOptions form;
    form.folder = options.folder;
    form.excludeData = options.excludeData;
    // If the item no longer exists or the form dialog is cancelled, the export ends without a
    // message.
    if (!item || !FormExportDialog(mainWindow, item->GetName(), form)) return;
    MessageBoxQuestions questions(mainWindow);
    ExportForm(wallet, options.selected, form, questions);
}

void RunTextExport(HWND mainWindow, const ExportOptions& options) {
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
    MessageBoxQuestions questions(mainWindow);
    // An empty returned path signals failure; it is reported after the cursor is restored.
    const std::u16string path = ExportText(AppWallet(), options, questions);
    SetCursor(previous);
    if (path.empty()) UiMessageBox(mainWindow, kExportFailed, CAPTION_ERROR, MB_OK | MB_ICONSTOP);
}

}  // namespace

void SetImportFileChooser(ImportFileChooser chooser) { Chooser() = std::move(chooser); }

void InstallExchangeHooks() {
    // The lambdas ignore the command number, since each hook serves exactly one command.
    SetCommandHook(kCommandExport, [](HWND window, int) { RunExport(window); });
    SetCommandHook(kCommandImportForm, [](HWND window, int) { RunImportForm(window); });
    SetCommandHook(kCommandImportTable, [](HWND window, int) { RunChooseTable(window); });
}

void RunExport(HWND mainWindow) {
    if (!AppWallet().IsOpen()) return;
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    ExportOptions options;
    if (!ExportDialog(mainWindow, SelectionKindOf(selected), selected.param, options)) return;
    // The forms-file format goes to the form export, and every other format to the text export.
    if (options.format == FORMAT_FORMS_FILE) return RunFormExport(mainWindow, options);
    RunTextExport(mainWindow, options);
}

void RunImportForm(HWND mainWindow) {
    if (AppWallet().IsOpen()) ShowImportDialog(mainWindow);
}

void ShowImportDialog(HWND mainWindow) {
    DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_IMPORT), mainWindow, ImportProc,
                    reinterpret_cast<LPARAM>(mainWindow));
}

void RunChooseTable(HWND mainWindow) {
    if (AppWallet().IsOpen()) ChooseAndPost(mainWindow, false);
}

void OnImportFormsFile(HWND mainWindow) {
    // The import needs an open wallet and a chosen path; the path is not cleared afterwards.
    if (!AppWallet().IsOpen() || ChosenFile().empty()) return;
    MessageBoxQuestions questions(mainWindow);
    const FormImport result = ImportFormsFile(AppWallet(), ChosenFile(), questions);
    // Only the unreadable and imported statuses are acted on; any other status leaves the tree as
    // it is.
    if (result.status == FORM_UNREADABLE)
        UiMessageBox(mainWindow, kFormFileUnreadable, CAPTION_ERROR, MB_OK | MB_ICONSTOP);
    if (result.status == FORM_IMPORTED) RefillTreeSelecting(AppState().tree, result.index);
}

void OnImportTextFile(HWND mainWindow) {
    if (!AppWallet().IsOpen() || ChosenFile().empty()) return;
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
    MessageBoxQuestions questions(mainWindow);
    const TableImportResult result = ImportTable(AppWallet(), ChosenFile(), questions);
    SetCursor(previous);
    // A negative folder index means no folder was made, and the tree is left unchanged.
    if (result.folderIndex >= 0) RefillTreeSelecting(AppState().tree, result.folderIndex);
}

void OnImportMessage(HWND mainWindow, UINT message) {
    // Any message other than WM_IMPORT_FORMS_FILE runs the table import.
    if (message == WM_IMPORT_FORMS_FILE) return OnImportFormsFile(mainWindow);
    OnImportTextFile(mainWindow);
}

void ShowFormFilePreview(const std::u16string& path) {
    const std::optional<std::u16string> preview = FormsFilePreview(path);
    if (!preview) {
        // The box has no owner window, so it can show even when there is no main window.
        UiMessageBox(nullptr, kFormFileUnreadable, CAPTION_ERROR, MB_OK | MB_ICONSTOP);
        return;
    }
    // The text is copied unit by unit, since both string types hold UTF-16 here.
    const std::wstring text(preview->begin(), preview->end());
    MessageBoxW(nullptr, text.c_str(), LoadUiString(CAPTION_INFORMATION), MB_OK);
}

}  // namespace ql::win32
