/*
 * Implements the card list control as a host window with an inner scrolling child, sharing one
 * process-wide ListState. In view mode the rows built from the card are measured with DrawText, so
 * each row has its own wrapped height. Edit and design modes instead lay out label and value pairs
 * through the EditRowTop and EditRowHeight helpers. The host takes LUM_* requests, keys, commands
 * and sizing, while the inner window paints through a memory bitmap, hit-tests clicks and scrolls.
 * In edit mode the borrowed CardListContext callbacks move, select and commit the editor.
 */
#include "cards/win32/card_list.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <string>

#include "card_window_ids.h"
#include "cards/card_close.h"
#include "cards/card_edit.h"
#include "cards/link.h"
#include "cards/win32/card_clipboard.h"
#include "shell/win32/background_cache.h"
#include "shell/win32/ui_strings.h"
#include "store/card_record.h"

namespace ql::win32 {
namespace {

constexpr int kLeftMargin = 4;
constexpr int kIndent = 5;
// Width kept free on the right of a link row; its 16-pixel icon is drawn 2 pixels past the text's
// right edge.
constexpr int kIconSpace = 20;
constexpr int kIconSize = 16;
constexpr COLORREF kLabelColour = 0x800000;  // navy
constexpr COLORREF kRuleColour = 0xC0C0C0;
// DT_WORDBREAK wraps text to the rectangle's width, so one row can take several lines; DT_NOPREFIX
// keeps "&" visible instead of making it an underline prefix.
constexpr UINT kTextFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;

// The display fonts: normal, bold, small, small bold, large, large bold.
struct FontTable {
    // Indexed in the order above; odd indices are the bold ones, since CreateFontW picks FW_BOLD
    // for i % 2.
    std::array<HFONT, 6> fonts{};
    std::array<int, 6> lineHeights{};
};

const FontTable& Fonts() {
    // Built once, on first use, from the screen's vertical DPI.
    static FontTable table = [] {
        FontTable t;
        const int points[] = {9, 9, 8, 8, 11, 11};
        HDC dc = GetDC(nullptr);
        for (int i = 0; i < 6; ++i) {
            // Points to pixels: at 96 DPI, 9 points gives -MulDiv(9, 96, 72) = -12; a negative
            // height asks GDI for that character height.
            const int height = -MulDiv(points[i], GetDeviceCaps(dc, LOGPIXELSY), 72);
            t.fonts[i] = CreateFontW(height, 0, 0, 0, i % 2 ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                                     DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma");
            HGDIOBJ old = SelectObject(dc, t.fonts[i]);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            // A row is never shorter than this line height, and scrolling steps by it.
            t.lineHeights[i] = metrics.tmHeight + metrics.tmExternalLeading;
            SelectObject(dc, old);
        }
        ReleaseDC(nullptr, dc);
        return t;
    }();
    return table;
}

struct ListState {
    HWND host = nullptr;
    HWND inner = nullptr;
    HINSTANCE instance = nullptr;
    // Its callbacks and selectedField may be null; every use checks them first.
    CardListContext* context = nullptr;  // borrowed from the card window
    int mode = LIST_MODE_VIEW;
    std::vector<DisplayRow> rows;
    int selected = 0;
    // The current row in edit and design modes, an edit-row index distinct from the view-mode
    // selection.
    int editRow = kCardNameRow;
    // Indices into FontTable, chosen per card by ChooseCardFonts.
    int nameFont = 1, dataFont = 0;
    COLORREF background = 0xFFFFFF, nameColour = 0xC00000, dataColour = 0x000000;
    int picturePosition = 0;  // of the card's background picture; 0 without one
    HIMAGELIST linkIcons = nullptr;
};

ListState& State() {
    static ListState state;
    return state;
}

// Null when there is no context or the context holds no card.
CardRecord* Card() { return State().context ? State().context->card : nullptr; }

int ClientHeight() {
    RECT r{};
    GetClientRect(State().inner, &r);
    return r.bottom;
}

int ClientWidth() {
    RECT r{};
    GetClientRect(State().inner, &r);
    return r.right;
}

SCROLLINFO ScrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

int ScrollPosition() {
    SCROLLINFO info = ScrollInfo(SIF_POS);
    if (!GetScrollInfo(State().inner, SB_VERT, &info)) return 0;
    return info.nPos;
}

void SetScrollRange32(int32_t total) {
    SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE | SIF_POS);
    // SIF_POS with nPos left at 0 returns the view to the top on every call. Content of 500 pixels
    // in a 300-pixel client gives nMax 499 and page 300, so positions run 0 to 200; content that
    // fits leaves range and page at 0.
    if (total > ClientHeight()) {
        info.nMax = total - 1;
        info.nPage = static_cast<UINT>(ClientHeight());
    }
    SetScrollInfo(State().inner, SB_VERT, &info, TRUE);
}

void ScrollToPosition(int32_t position) {
    // Skipping an unchanged position avoids a needless repaint and a needless editor move.
    if (position == ScrollPosition()) return;
    SCROLLINFO info = ScrollInfo(SIF_POS);
    info.nPos = position;
    SetScrollInfo(State().inner, SB_VERT, &info, TRUE);
    InvalidateRect(State().inner, nullptr, FALSE);
    // In edit mode the editor window is moved along with the scrolled rows.
    if (State().mode == LIST_MODE_EDIT && State().context->editorFollows) {
        State().context->editorFollows();
    }
}

bool CanScroll() {
    SCROLLINFO info = ScrollInfo(SIF_RANGE);
    // nMax stays 0 when SetScrollRange32 found the content no taller than the client, so nothing
    // scrolls then.
    return GetScrollInfo(State().inner, SB_VERT, &info) && info.nMax > 0;
}

void ShowSpan(int32_t top, int32_t bottom) {
    if (CanScroll())
        ScrollToPosition(PositionShowing(top, bottom, ScrollPosition(), ClientHeight()));
}

// --- View mode ---

int LineHeightOf(int row) {
    // Rows alternate: even rows are field names and odd rows data, each with its own font.
    const FontTable& f = Fonts();
    return row % 2 == 0 ? f.lineHeights[State().nameFont] : f.lineHeights[State().dataFont];
}

HFONT FontOf(int row) { return Fonts().fonts[row % 2 == 0 ? State().nameFont : State().dataFont]; }

// Only the horizontal bounds are set here; callers fill in top and bottom. An indented row starts
// 5 pixels further right, and a link row gives up 20 pixels on the right for its icon.
RECT TextRect(const DisplayRow& row, int right) {
    RECT r{kLeftMargin, 0, right, 0};
    if (row.flags & ROW_INDENT) r.left += kIndent;
    if (row.flags & ROW_ANYLINK) r.right -= kIconSpace;
    return r;
}

int TextRight() { return ClientWidth() + 1 - GetSystemMetrics(SM_CXVSCROLL); }

void EnsureViewVisible() {
    ListState& s = State();
    if (s.selected < 0 || s.selected >= static_cast<int>(s.rows.size())) return;
    // The context learns the selected row's field index as well.
    if (s.context->selectedField) *s.context->selectedField = s.rows[s.selected].fieldIndex;
    const int32_t top = RowTop(s.rows, s.selected);
    ShowSpan(top, top + s.rows[s.selected].height);
    InvalidateRect(s.inner, nullptr, FALSE);
}

void SelectViewRow(int row) {
    State().selected = row;
    EnsureViewVisible();
}

// Measuring with DT_CALCRECT under word wrap yields each row's wrapped height, never less than one
// line of its font. A 30-pixel wrap with a 15-pixel line gives 30. An empty row stays at height 0,
// so it is never painted and never hit. The scroll range and the first selectable row follow from
// these heights.
void LayOutView() {
    ListState& s = State();
    HDC dc = GetDC(s.inner);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        DisplayRow& row = s.rows[i];
        row.height = 0;
        if (row.text.empty()) continue;
        HGDIOBJ old = SelectObject(dc, FontOf(static_cast<int>(i)));
        RECT r = TextRect(row, TextRight());
        DrawTextW(dc, reinterpret_cast<const wchar_t*>(row.text.c_str()),
                  static_cast<int>(row.text.size()), &r, kTextFormat | DT_CALCRECT);
        row.height = std::max<int32_t>(r.bottom - r.top, LineHeightOf(static_cast<int>(i)));
        SelectObject(dc, old);
    }
    ReleaseDC(s.inner, dc);
    SetScrollRange32(TotalHeight(s.rows));
    SelectViewRow(FirstSelectable(s.rows));
}

// The card's background picture goes into the cache; a card without one (or with bytes that
// are no picture) is painted on its colour alone.
void LoadBackground(const CardRecord& card) {
    ListState& s = State();
    const std::optional<CardImage>& image = card.Image();
    s.picturePosition = 0;
    if (!image || image->data.empty()) {
        CardBackgroundCache().Reset();
        return;
    }
    // A failed load leaves picturePosition at 0, so PaintView fills with the colour.
    if (CardBackgroundCache().Load(image->data))
        s.picturePosition = static_cast<int>(image->Position());
}

// The display settings are read again on every rebuild, so a refresh or a resize picks up changes
// to the card. A missing card leaves an empty list.
void RebuildView() {
    ListState& s = State();
    if (s.context->selectedField) *s.context->selectedField = 0;
    s.rows.clear();
    s.selected = 0;
    const CardRecord* card = Card();
    if (!card) return;
    const DisplayBlock& display = card->Display();
    const CardFontChoice fonts =
        ChooseCardFonts(display[DISPLAY_TEXT_SIZE], display[DISPLAY_NAMES_BOLD] != 0,
                        display[DISPLAY_DATA_BOLD] != 0);
    s.nameFont = fonts.nameFont;
    s.dataFont = fonts.dataFont;
    s.background = display[DISPLAY_BACKGROUND_COLOUR];
    s.nameColour = display[DISPLAY_NAMES_COLOUR];
    s.dataColour = display[DISPLAY_DATA_COLOUR];
    LoadBackground(*card);
    s.context->alwaysShowPasswords = display[DISPLAY_ALWAYS_SHOW_PASSWORDS] != 0;
    const wchar_t* caption = LoadUiString(kAttachmentCaptionId);
    s.rows = BuildViewRows(*card, reinterpret_cast<const char16_t*>(caption));
    LayOutView();
}

void PaintViewRow(HDC dc, int index, int32_t top, int right) {
    const ListState& s = State();
    const DisplayRow& row = s.rows[static_cast<std::size_t>(index)];
    const bool selected = index == s.selected;
    // The filled area reaches kIconSpace past the text edge, so the highlight covers the icon
    // column too.
    RECT area{0, top, right + kIconSpace, top + row.height};
    if (selected) FillRect(dc, &area, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                              : (index % 2 == 0 ? s.nameColour : s.dataColour));
    SelectObject(dc, FontOf(index));
    // The drawn text may differ from row.text; PaintedText chooses it from the selection and the
    // always-show-passwords setting, while copying always uses row.text.
    const std::u16string_view text = PaintedText(row, selected, s.context->alwaysShowPasswords);
    RECT r = TextRect(row, right);
    r.top = top;
    r.bottom = top + row.height;
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &r,
              kTextFormat);
    const int icon = RowIcon(row);
    if (icon >= 0 && s.linkIcons) {
        // The icon is centred on the first line: a 20-pixel line puts it at top + 2.
        const int y = top + (LineHeightOf(index) - kIconSize) / 2;
        ImageList_DrawEx(s.linkIcons, icon, dc, r.right + 2, y, kIconSize, kIconSize,
                         selected ? GetSysColor(COLOR_HIGHLIGHT) : s.background, CLR_NONE,
                         ILD_NORMAL);
    }
}

void PaintView(HDC dc, const RECT& client) {
    const ListState& s = State();
    // The solid fill is used when there is no picture or when drawing the picture fails.
    if (!s.picturePosition || !CardBackgroundCache().Draw(dc, s.picturePosition, client.right + 1,
                                                          client.bottom + 1, s.background)) {
        HBRUSH brush = CreateSolidBrush(s.background);
        RECT all{0, 0, client.right + 1, client.bottom + 1};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    SetBkMode(dc, TRANSPARENT);
    const int right = TextRight();
    // Rows wholly above the client or below its bottom are skipped, but top still advances by
    // their height, so later rows land in the right place.
    int32_t top = -ScrollPosition();
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const int32_t height = s.rows[i].height;
        if (height > 0 && top + height > 0 && top < client.bottom) {
            PaintViewRow(dc, static_cast<int>(i), top, right);
        }
        top += height;
    }
}

void CopySelectedText() {
    const ListState& s = State();
    if (s.selected < 0 || s.selected >= static_cast<int>(s.rows.size())) return;
    const std::u16string& text = s.rows[static_cast<std::size_t>(s.selected)].text;
    if (text.empty()) return;
    // The beep confirms a copy and is skipped when the clipboard could not be opened.
    if (CopyCardText(GetAncestor(s.host, GA_ROOT), text)) MessageBeep(MB_ICONASTERISK);
}

void OpenAddress(const std::u16string& address) {
    ShellExecuteW(GetAncestor(State().host, GA_ROOT), L"open",
                  reinterpret_cast<const wchar_t*>(address.c_str()), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

void ActivateSelected() {
    // ActivateRow decides what the row does; for an out-of-range selection this code depends on
    // what it returns.
    const Activation activation = ActivateRow(State().rows, State().selected);
    switch (activation.kind) {
        case ACTIVATE_MAIL:
            OpenAddress(MailtoAddress(activation.text));
            break;
        case ACTIVATE_WEB:
            OpenAddress(activation.text.find(u"://") == std::u16string::npos
                            ? u"http://" + activation.text
                            : activation.text);
            break;
        case ACTIVATE_COPY:
            CopySelectedText();
            break;
        default:  // telephone numbers and attachments open nothing here
            break;
    }
}

// --- Edit and design modes ---

int LabelHeight() { return Fonts().lineHeights[1]; }
int ValueHeight() { return Fonts().lineHeights[0]; }

void LayOutEdit() {
    if (!Card()) return;
    // The total height is the top of the row one past the last.
    SetScrollRange32(EditRowTop(EditRowCount(*Card()), LabelHeight(), ValueHeight()));
}

void PaintEdit(HDC dc, const RECT& client) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const CardRecord* card = Card();
    if (!card) return;
    SetBkMode(dc, TRANSPARENT);
    HPEN rule = CreatePen(PS_SOLID, 1, kRuleColour);
    HGDIOBJ oldPen = SelectObject(dc, rule);
    const std::u16string nameLabel =
        reinterpret_cast<const char16_t*>(LoadUiString(kCardNameLabelId));
    const int32_t position = ScrollPosition();
    const int right = client.right - kLeftMargin;
    for (int row = 0; row < EditRowCount(*card); ++row) {
        const int32_t top = EditRowTop(row, LabelHeight(), ValueHeight()) - position;
        const int32_t height = EditRowHeight(row, LabelHeight(), ValueHeight());
        if (top + height <= 0 || top >= client.bottom) continue;
        const bool label = row % 2 == 0;
        // In design mode both editRow and the row before it are highlighted, so a selected value
        // row 3 also lights its label row 2.
        const bool chosen = State().mode == LIST_MODE_DESIGN &&
                            (row == State().editRow || row + 1 == State().editRow);
        RECT r{kLeftMargin, top, right, top + height};
        if (chosen) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, chosen ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : (label ? kLabelColour : GetSysColor(COLOR_WINDOWTEXT)));
        SelectObject(dc, Fonts().fonts[label ? 1 : 0]);
        const std::u16string text = EditRowText(*card, row, nameLabel);
        // Values are indented and underlined by a rule 2 pixels below their line.
        if (!label) r.left += kIndent;
        DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()),
                  &r, DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS);
        if (!label) {
            MoveToEx(dc, 6, top + ValueHeight() + 2, nullptr);
            LineTo(dc, right, top + ValueHeight() + 2);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(rule);
}

void SelectEdit(int row) {
    ListState& s = State();
    // In edit mode the context moves the editor itself, committing or repositioning as needed, so
    // local state is not touched here.
    if (s.mode == LIST_MODE_EDIT && s.context->selectEditRow) {
        s.context->selectEditRow(row);
        return;
    }
    s.editRow = row;
    ShowEditRow(row);
    InvalidateRect(s.inner, nullptr, FALSE);
}

// --- Messages shared by the modes ---

void Next() {
    ListState& s = State();
    // View mode moves among selectable display rows; the other modes move among edit rows, and
    // only when a card is loaded.
    if (s.mode == LIST_MODE_VIEW) return SelectViewRow(NextSelectable(s.rows, s.selected));
    if (Card()) SelectEdit(EditNextRow(*Card(), s.editRow));
}

void Previous() {
    ListState& s = State();
    if (s.mode == LIST_MODE_VIEW) return SelectViewRow(PreviousSelectable(s.rows, s.selected));
    if (Card()) SelectEdit(EditPreviousRow(*Card(), s.editRow));
}

void SetMode(int mode, int startField) {
    ListState& s = State();
    s.mode = mode;
    // Rows and scroll range are cleared first, so no stale layout survives the mode change.
    s.rows.clear();
    SetScrollRange32(0);
    if (mode == LIST_MODE_VIEW) {
        RebuildView();
    } else if (Card()) {
        LayOutEdit();
        // The start row comes from startField, the field to begin on.
        SelectEdit(EditStartRow(*Card(), startField));
    }
    InvalidateRect(s.host, nullptr, TRUE);
    InvalidateRect(s.inner, nullptr, TRUE);
}

void OnHostSize(HWND host) {
    RECT r{};
    GetClientRect(host, &r);
    // The inner window always fills the host.
    MoveWindow(State().inner, 0, 0, r.right, r.bottom, TRUE);
    if (State().mode == LIST_MODE_VIEW) {
        // A new width changes the wrapping, so view rows are measured again.
        RebuildView();
    } else {
        LayOutEdit();
        ShowEditRow(State().editRow);
        if (State().mode == LIST_MODE_EDIT && State().context->editorFollows) {
            State().context->editorFollows();
        }
    }
    InvalidateRect(State().inner, nullptr, TRUE);
}

LRESULT OnHostKey(HWND host, WPARAM key) {
    switch (key) {
        // Tab and Down both move forward; every key returns 0, so none reaches default processing.
        case VK_TAB:
        case VK_DOWN:
            Next();
            return 0;
        case VK_UP:
            Previous();
            return 0;
        case VK_RETURN:
            if (State().mode == LIST_MODE_VIEW) ActivateSelected();
            return 0;
        case VK_ESCAPE:
            // Posted rather than sent, so the parent cancels after this message returns.
            PostMessageW(GetParent(host), WM_COMMAND, IDM_CARD_CANCEL, 0);
            return 0;
        default:
            return 0;
    }
}

LRESULT GetSelectedType() {
    const CardRecord* card = Card();
    // 0 outside design mode, without a card, or when the edit row has no field.
    if (State().mode != LIST_MODE_DESIGN || !card) return 0;
    const CardField* field = card->FieldAt(FieldOfEditRow(State().editRow));
    return field ? field->Type() : 0;
}

LRESULT CALLBACK HostProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case LUM_SETMODE:
            SetMode(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case LUM_COMMIT:
            if (State().mode == LIST_MODE_EDIT && State().context->commitEditor) {
                State().context->commitEditor();
            }
            return 0;
        case LUM_NEXT:
            Next();
            return 0;
        case LUM_PREV:
            Previous();
            return 0;
        case LUM_REFRESH:
            if (State().mode == LIST_MODE_VIEW) RebuildView();
            InvalidateRect(State().inner, nullptr, TRUE);
            return 0;
        case LUM_GETSELTYPE:
            return GetSelectedType();
        case WM_KEYDOWN:
            return OnHostKey(host, wParam);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDM_COPY_TEXT && State().mode == LIST_MODE_VIEW)
                CopySelectedText();
            return 0;
        case WM_SIZE:
            OnHostSize(host);
            return 0;
        case WM_GETDLGCODE:
            // Asking for all keys keeps the dialog manager from using Tab and the arrows for focus
            // changes.
            return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        default:
            return DefWindowProcW(host, message, wParam, lParam);
    }
}

void OnInnerPaint(HWND inner) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(inner, &ps);
    RECT client{};
    GetClientRect(inner, &client);
    HDC dc = CreateCompatibleDC(target);
    // Painting goes into a bitmap one pixel larger than the client, then is copied in one BitBlt;
    // with WM_ERASEBKGND returning 1 this avoids flicker.
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right + 1, client.bottom + 1);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, Fonts().fonts[0]);
    if (State().mode == LIST_MODE_VIEW) {
        PaintView(dc, client);
    } else {
        PaintEdit(dc, client);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(inner, &ps);
}

void OnInnerClick(int y) {
    ListState& s = State();
    // In edit mode focus is left where it is, so the editor keeps it.
    if (s.mode != LIST_MODE_EDIT) SetFocus(s.host);
    if (s.mode == LIST_MODE_VIEW) {
        const int target = HitTestRows(s.rows, y, ScrollPosition());
        if (target < 0) return;
        // A click on the already selected row activates it; a click on another row only selects
        // it.
        if (target == s.selected) return ActivateSelected();
        return SelectViewRow(target);
    }
    if (Card()) SelectEdit(EditHitTest(*Card(), y, ScrollPosition(), LabelHeight(), ValueHeight()));
}

void OnInnerScroll(int request) {
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    if (!GetScrollInfo(State().inner, SB_VERT, &info)) return;
    // One scroll line is a data line in view mode, or a label, a value and 3 pixels in the other
    // modes.
    const int line = State().mode == LIST_MODE_VIEW ? Fonts().lineHeights[State().dataFont]
                                                    : LabelHeight() + ValueHeight() + 3;
    const ScrollState state{info.nPos, static_cast<int32_t>(info.nPage), info.nMax};
    ScrollToPosition(ScrollTo(request, state, line, info.nTrackPos));
}

LRESULT CALLBACK InnerProc(HWND inner, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnInnerPaint(inner);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            // HIWORD goes through short so a position above the window stays negative.
            OnInnerClick(static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_VSCROLL:
            OnInnerScroll(LOWORD(wParam));
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            return 0;
        case WM_DESTROY:
            // The rows and the cached background picture go with the window.
            State().rows.clear();
            CardBackgroundCache().Reset();
            return 0;
        default:
            if (message >= 2724 && message <= 2728) return 1;
            return DefWindowProcW(inner, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterCardListClasses(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = kListUiClass;
    // A class that already exists counts as registered, so creating a second list does not fail;
    // the same structure is reused for the inner class.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    wc.lpfnWndProc = InnerProc;
    wc.lpszClassName = kVirtualListClass;
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateCardList(HWND parent, HINSTANCE instance, CardListContext* context) {
    if (!RegisterCardListClasses(instance)) return nullptr;
    ListState& s = State();
    // The single state is reset, so only the latest list is served.
    s = ListState{};
    s.instance = instance;
    s.context = context;
    // The host is created without WS_VISIBLE; the inner child is visible inside it.
    s.host = CreateWindowExW(0, kListUiClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, 0, 0,
                             100, 100, parent, nullptr, instance, nullptr);
    if (!s.host) return nullptr;
    s.inner = CreateWindowExW(0, kVirtualListClass, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_TABSTOP, 0,
                              0, 100, 100, s.host, nullptr, instance, nullptr);
    // Pure green in the bitmap becomes transparent; if loading fails linkIcons stays null and rows
    // are painted without icons.
    s.linkIcons = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(IDB_LINK_ICONS), kIconSize, 0,
                                       RGB(0, 255, 0), IMAGE_BITMAP, LR_CREATEDIBSECTION);
    return s.host;
}

int CardListMode() { return State().mode; }
const std::vector<DisplayRow>& ViewRows() { return State().rows; }
int ViewSelection() { return State().selected; }
int EditCurrentRow() { return State().editRow; }
void SetEditCurrentRow(int row) {
    State().editRow = row;
    InvalidateRect(State().inner, nullptr, FALSE);
}
HWND CardListInner() { return State().inner; }

RECT EditorRect(int row) {
    const int top = EditRowTop(row, LabelHeight(), ValueHeight()) - ScrollPosition();
    // The editor covers the value line plus one pixel, at the row's top less the scroll position.
    return RECT{kLeftMargin, top, ClientWidth() - kLeftMargin, top + ValueHeight() + 1};
}

void ShowEditRow(int row) {
    const int32_t top = EditRowTop(row, LabelHeight(), ValueHeight());
    // The name row is shown from the very top; any other row from one label height above it, so
    // its label shows too.
    ShowSpan(row == kCardNameRow ? 0 : top - LabelHeight(),
             top + EditRowHeight(row, LabelHeight(), ValueHeight()));
}

}  // namespace ql::win32
