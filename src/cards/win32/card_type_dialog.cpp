/*
 * Runs the modal card type chooser. ChooseForm puts the caller's request into a Dialog on its own
 * stack and passes its address through DialogBoxParamW; WM_INITDIALOG stores it in DWLP_USER,
 * where DialogOf finds it for later messages. Setup fills the type list from BuildChooserEntries,
 * preselects the request's form and builds the preview. Each selection change rebuilds the preview
 * lines, and the owner-draw handler paints them. OK, Enter or a double click writes the chosen
 * entry back into the request and ends the dialog with 1; Cancel ends it with 0.
 */
#include "cards/win32/card_type_dialog.h"

#include <string>
#include <vector>

#include "cards/card_type_choice.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

// Lives on ChooseForm's stack for the whole modal loop. request is a reference to the caller's
// struct, so OnOk writes the results straight into it.
struct Dialog {
    CardTypeRequest& request;
    std::vector<ChooserEntry> entries;
    HFONT boldFont = nullptr;  // owned: the preview's field names
};

Dialog* DialogOf(HWND dialog) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// LB_ERR, meaning nothing is selected, becomes 0. OnOk first returns if entries is empty, and
// ShowPreview checks the index against entries.
int SelectedEntry(HWND dialog) {
    const LRESULT selected = SendDlgItemMessageW(dialog, IDC_CARD_TYPE_LIST, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? 0 : static_cast<int>(selected);
}

void ShowPreview(HWND dialog, Dialog& state) {
    const HWND preview = GetDlgItem(dialog, IDC_CARD_TYPE_PREVIEW);
    // Redrawing is switched off while the list is emptied and refilled, then switched back on and
    // repainted once at the end.
    SendMessageW(preview, WM_SETREDRAW, FALSE, 0);
    SendMessageW(preview, LB_RESETCONTENT, 0, 0);
    const int entry = SelectedEntry(dialog);
    if (entry < static_cast<int>(state.entries.size())) {
        for (const PreviewLine& line : PreviewLines(*state.request.wallet, state.entries[entry])) {
            const LRESULT at =
                SendMessageW(preview, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line.text)));
            // Item data 1 marks a bold line; DrawPreviewLine reads it back as draw.itemData.
            SendMessageW(preview, LB_SETITEMDATA, at, line.bold ? 1 : 0);
        }
    }
    SendMessageW(preview, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(preview, nullptr, TRUE);
}

// Created once in OnInitDialog and deleted on WM_DESTROY.
void MakeBoldFont(HWND dialog, Dialog& state) {
    LOGFONTW font{};
    const HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    // Copies the LOGFONT of the dialog's font, or of the stock GUI font when the dialog reports
    // none, so the bold font keeps the same face and size.
    GetObjectW(dialogFont ? static_cast<HGDIOBJ>(dialogFont) : GetStockObject(DEFAULT_GUI_FONT),
               sizeof(font), &font);
    font.lfWeight = FW_BOLD;
    state.boldFont = CreateFontIndirectW(&font);
}

void OnInitDialog(HWND dialog, Dialog& state) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    SetWindowTextW(dialog, LoadUiString(state.request.titleId));
    SetControlText(dialog, IDC_OK_BUTTON, 20705);
    SetControlText(dialog, IDC_CANCEL_BUTTON, 20704);
    MakeBoldFont(dialog, state);
    state.entries = BuildChooserEntries(*state.request.wallet);
    const HWND list = GetDlgItem(dialog, IDC_CARD_TYPE_LIST);
    for (const ChooserEntry& entry : state.entries)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry.name)));
    // The request's form picks which entry is selected first.
    const int selected = PreselectedEntry(state.entries, state.request.form);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ShowPreview(dialog, state);
    SetFocus(list);
}

void OnOk(HWND dialog, Dialog& state) {
    if (state.entries.empty()) return;
    const ChooserResult result = ResultOf(state.entries[SelectedEntry(dialog)]);
    state.request.form = result.form;
    state.request.builtIn = result.builtIn;
    state.request.builtInIndex = result.builtInIndex;
    EndDialog(dialog, 1);
}

void OnCommand(HWND dialog, Dialog& state, int control, int code) {
    switch (control) {
        case IDOK:
        case IDC_OK_BUTTON:
            OnOk(dialog, state);
            break;
        case IDCANCEL:
        case IDC_CANCEL_BUTTON:
            EndDialog(dialog, 0);
            break;
        case IDC_CARD_TYPE_LIST:
            if (code == LBN_SELCHANGE) ShowPreview(dialog, state);
            if (code == LBN_DBLCLK) OnOk(dialog, state);
            break;
        default:
            break;
    }
}

void DrawPreviewLine(const Dialog& state, const DRAWITEMSTRUCT& draw) {
    // An itemID of -1 means there is no item to paint.
    if (draw.itemID == static_cast<UINT>(-1)) return;
    wchar_t text[512] = {};
    const LRESULT length = SendMessageW(draw.hwndItem, LB_GETTEXTLEN, draw.itemID, 0);
    // The text is fetched only when it fits the 512-character buffer with its terminator. A longer
    // line keeps the empty buffer.
    if (length >= 0 && length < 512) SendMessageW(draw.hwndItem, LB_GETTEXT, draw.itemID, reinterpret_cast<LPARAM>(text));
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
    // old is non-null only when the bold font was selected, so the restore below runs only in that
    // case.
    const HGDIOBJ old = draw.itemData && state.boldFont ? SelectObject(draw.hDC, state.boldFont) : nullptr;
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(COLOR_WINDOWTEXT));
    RECT box = draw.rcItem;
    box.left += 2;
    DrawTextW(draw.hDC, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) SelectObject(draw.hDC, old);
}

INT_PTR CALLBACK CardTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<Dialog*>(lParam));
        // OnInitDialog has already focused the list. Returning TRUE would let the dialog manager
        // move the focus again.
        return FALSE;  // the focus is set
    }
    Dialog* state = DialogOf(dialog);
    // Messages that arrive before WM_INITDIALOG find DWLP_USER still at 0 and get default
    // handling.
    if (!state) return FALSE;
    switch (message) {
        case WM_COMMAND:
            OnCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_DRAWITEM:
            DrawPreviewLine(*state, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DESTROY:
            if (state->boldFont) DeleteObject(state->boldFont);
            state->boldFont = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool ChooseForm(HWND owner, CardTypeRequest& request) {
    // Without a wallet there are no entries to build, so the dialog is not shown.
    if (!request.wallet) return false;
    Dialog state{request, {}, nullptr};
    // Only OnOk ends the dialog with 1. Cancel gives 0 and a failed DialogBoxParamW gives -1, and
    // both mean false.
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_CARD_TYPE), owner,
                           CardTypeProc, reinterpret_cast<LPARAM>(&state)) == 1;
}

}  // namespace ql::win32
