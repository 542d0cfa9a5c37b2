/*
 * Runs the modal long-text editor. EditLongText passes a LongTextState that points at the caller's
 * request, and the procedure stores it in the window's user data. OnInit fills the box, remembers
 * its length and clears its modified flag. Finish compares against those to decide whether the
 * text changed, and only then writes it back, calls the request's apply callback and marks it
 * taken. The chosen text size and the window placement are saved to the app settings, so the next
 * opening restores them.
 */
#include "cards/win32/long_text_dialog.h"

#include <array>
#include <string>

#include "card_window_ids.h"
#include "cards/field_display.h"
#include "shell/win32/app_state.h"
#include "shell/win32/language_module.h"
#include "shell/win32/main_window.h"

namespace ql::win32 {
namespace {

constexpr int kMargin = 3;
// Point sizes in the order of the text-size menu commands, which this file treats as five
// consecutive ids starting at IDM_TEXT_SIZE_8.
constexpr std::array<int, 5> kTextSizes = {8, 9, 11, 13, 16};
constexpr int kDefaultTextSize = 9;

struct LongTextState {
    LongTextRequest* request = nullptr;  // borrowed for the dialog's life
    // Compared in Finish with the box's length, alongside the edit control's modified flag.
    int lengthAtOpening = 0;
    // Owned; replaced on each size change and deleted on WM_DESTROY.
    HFONT font = nullptr;
    // Set only when changed text is written back; it becomes EditLongText's result.
    bool taken = false;
};

// Maps a stored point size to its menu command by position. For example, 13 is the fourth entry,
// giving IDM_TEXT_SIZE_8 + 3; a size not in the list falls back to the 9-point command.
int TextSizeCommand(uint32_t size) {
    for (std::size_t i = 0; i < kTextSizes.size(); ++i) {
        if (static_cast<uint32_t>(kTextSizes[i]) == size)
            return IDM_TEXT_SIZE_8 + static_cast<int>(i);
    }
    return IDM_TEXT_SIZE_9;
}

LongTextState* StateOf(HWND dialog) {
    return reinterpret_cast<LongTextState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

HWND Box(HWND dialog) { return GetDlgItem(dialog, IDC_LONG_TEXT_EDIT); }

void ApplyTextSize(HWND dialog, int command) {
    LongTextState* state = StateOf(dialog);
    const int points = kTextSizes[static_cast<std::size_t>(command - IDM_TEXT_SIZE_8)];
    AppSettings().noteZoom = static_cast<uint32_t>(points);
    HDC dc = GetDC(dialog);
    // A negative height asks for a character height in pixels: points times the screen's dots per
    // inch over 72. For example, 9 points at 96 dpi gives -12.
    HFONT font = CreateFontW(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                             0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma");
    ReleaseDC(dialog, dc);
    SendMessageW(Box(dialog), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The old font is deleted only after the box has been given the new one, so the box never
    // holds a deleted font.
    if (state->font) DeleteObject(state->font);
    state->font = font;
    CheckMenuRadioItem(GetMenu(dialog), IDM_TEXT_SIZE_8, IDM_TEXT_SIZE_16,
                       static_cast<UINT>(command), MF_BYCOMMAND);
}

void LayOut(HWND dialog) {
    RECT r{};
    GetClientRect(dialog, &r);
    MoveWindow(Box(dialog), 0, 0, r.right, r.bottom, TRUE);
}

BOOL OnInit(HWND dialog, LongTextState* state) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    HINSTANCE instance = ResourceInstance();
    SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(state->request->title.c_str()));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_LONG_TEXT),
                                                     IMAGE_ICON, 16, 16, LR_SHARED)));
    TranslateMenu(GetMenu(dialog), nullptr, AppSettings().langPref);
    DrawMenuBar(dialog);
    HWND box = Box(dialog);
    SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(kMargin, kMargin));
    SetWindowTextW(box, reinterpret_cast<const wchar_t*>(state->request->text.c_str()));
    // The caret goes to the end and the modified flag is cleared, so Finish sees a change only
    // from edits made after this point.
    state->lengthAtOpening = GetWindowTextLengthW(box);
    SendMessageW(box, EM_SETSEL, state->lengthAtOpening, state->lengthAtOpening);
    SendMessageW(box, EM_SETMODIFY, FALSE, 0);
    // A stored size of zero means none was saved yet, which gives 9 points.
    const uint32_t size = AppSettings().noteZoom ? AppSettings().noteZoom : kDefaultTextSize;
    ApplyTextSize(dialog, TextSizeCommand(size));
    ApplyWindowPlacement(dialog, AppSettings().notePlacement);
    LayOut(dialog);
    SetFocus(box);
    // FALSE because the focus has already been set to the box.
    return FALSE;
}

std::u16string BoxText(HWND dialog) {
    HWND box = Box(dialog);
    // The buffer has one extra character for the terminator; the string is then cut to the count
    // actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

void Finish(HWND dialog, bool take) {
    LongTextState* state = StateOf(dialog);
    HWND box = Box(dialog);
    // Either test alone counts as a change, so a changed length is caught even when the modified
    // flag is clear.
    const bool changed = SendMessageW(box, EM_GETMODIFY, 0, 0) != 0 ||
                         GetWindowTextLengthW(box) != state->lengthAtOpening;
    if (take && changed) {
        state->request->text = BoxText(dialog);
        state->taken = true;
        if (state->request->apply) state->request->apply(state->request->text);
    }
    // The placement is saved whether or not the text is taken.
    AppSettings().notePlacement = GetPlacementRecord(dialog);
    EndDialog(dialog, state->taken ? 1 : 0);
}

void Insert(HWND dialog, bool date, bool time) {
    const SystemTime now = LocalClock().Now();
    std::u16string text;
    // Each part is followed by a space, and the result replaces the selection as an undoable edit.
    if (date) text += FormatDate(now) + u" ";
    if (time) text += FormatTime(now) + u" ";
    SendMessageW(Box(dialog), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void OnCommand(HWND dialog, int command) {
    switch (command) {
        case IDM_CARD_DONE:
        case IDOK:
        case IDCANCEL:  // the close box keeps the edited text
        case IDM_END_DIALOGS:
            return Finish(dialog, true);
        // This is the only command that ends without taking the text.
        case IDM_CARD_CANCEL:
            return Finish(dialog, false);
        case IDM_INSERT_DATE:
            return Insert(dialog, true, false);
        case IDM_INSERT_TIME:
            return Insert(dialog, false, true);
        case IDM_INSERT_DATE_TIME:
            return Insert(dialog, true, true);
        default:
            if (command >= IDM_TEXT_SIZE_8 && command <= IDM_TEXT_SIZE_16)
                ApplyTextSize(dialog, command);
            return;
    }
}

INT_PTR CALLBACK LongTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInit(dialog, reinterpret_cast<LongTextState*>(lParam));
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            Finish(dialog, true);
            return TRUE;
        case WM_SIZE:
            LayOut(dialog);
            return TRUE;
        case WM_DESTROY:
            // StateOf is null until OnInit has run, hence the check before the font is freed.
            if (StateOf(dialog) && StateOf(dialog)->font) DeleteObject(StateOf(dialog)->font);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// The result comes from taken rather than from the dialog's return value, so a dialog that fails
// to open reads as false.
bool EditLongText(HWND owner, LongTextRequest& request) {
    LongTextState state;
    state.request = &request;
    DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_LONG_TEXT), owner, LongTextProc,
                    reinterpret_cast<LPARAM>(&state));
    return state.taken;
}

}  // namespace ql::win32
