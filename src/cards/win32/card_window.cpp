/*
 * Runs the one card window, a modeless dialog whose state lives in a single function-static
 * CardWindowState, so only one card can be open at a time. OpenCardWindow moves the card in and
 * creates the dialog. OnInitDialog connects the CardListContext callbacks to this file's editor
 * functions, creates the card list and enters the starting mode. In edit mode the list calls
 * SelectEditRow, which commits the open editor and shows one of the window's own controls over the
 * row, and PlaceEditor, which keeps that control over its row; key handlers on the editors post
 * navigation messages back to the list. Commands go through a table gated by mode, and closing
 * leaves the card and the result in Closed for TakeClosedCard before the owner's close message is
 * posted.
 */
#include "cards/win32/card_window.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "card_window_ids.h"
#include "cards/card_edit.h"
#include "cards/field_display.h"
#include "cards/win32/card_clipboard.h"
#include "cards/win32/card_list.h"
#include "cards/win32/long_text_dialog.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/image_lists.h"
#include "shell/win32/language_module.h"
#include "shell/win32/main_window.h"
#include "shell/win32/ui_strings.h"
#include "store/card_record.h"

namespace ql::win32 {
namespace {

constexpr int kQuestionCaptionId = 20504;
constexpr int kDropChangesQuestionId = 25900;
constexpr int kDeleteQuestionId = 22003;
constexpr int kDesignTitleId = 24006;
constexpr int kComboListHeight = 150;
// The controls HideEditors hides as a group; the check box is hidden on its own.
constexpr std::array<int, 6> kEditorControls = {IDC_CARD_TEXT, IDC_CARD_MORE,      IDC_CARD_DATE,
                                                IDC_CARD_TIME, IDC_CARD_DATE_TIME, IDC_CARD_LIST};

struct CardWindowState {
    HWND window = nullptr;
    HWND list = nullptr;
    HWND owner = nullptr;
    // Posted to owner together with the result by CloseWith, but only when both are nonzero.
    UINT closeMessage = 0;
    // Owned here until CloseWith moves it into Closed. context.card only borrows it.
    std::unique_ptr<CardRecord> card;
    std::u16string walletPath;
    int mode = LIST_MODE_VIEW;
    int selectedField = -1;
    // EDITOR_NONE means no editor is open. The other kinds choose, through ControlOfKind, the
    // control that is read, filled and placed.
    int editorKind = EDITOR_NONE;
    bool startInEdit = false;
    bool startInDesign = false;
    bool asking = false;                             // the delete or drop-changes question is open
    HICON smallIcon = nullptr, largeIcon = nullptr;  // the card's icon in the title bar
    // CreateCardList keeps its address, so the context has to stay put. It does, because it sits
    // inside the static state.
    CardListContext context;
};

CardWindowState& State() {
    static CardWindowState state;
    return state;
}

// Holds the last closed card until TakeClosedCard moves it out.
std::optional<ClosedCard>& Closed() {
    static std::optional<ClosedCard> closed;
    return closed;
}

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string TextOf(HWND control) {
    // The buffer is one longer than the text to hold the terminator, then cut to the number of
    // characters actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

std::u16string NoChoiceText() {
    return reinterpret_cast<const char16_t*>(LoadUiString(kNoChoiceId));
}

HWND Control(int id) { return GetDlgItem(State().window, id); }

// The card name and plain text share the single edit control. Kinds without a control map to 0,
// which PlaceEditor checks for.
int ControlOfKind(int kind) {
    switch (kind) {
        case EDITOR_DATE:
            return IDC_CARD_DATE;
        case EDITOR_TIME:
            return IDC_CARD_TIME;
        case EDITOR_DATE_TIME:
            return IDC_CARD_DATE_TIME;
        case EDITOR_LIST:
            return IDC_CARD_LIST;
        case EDITOR_CHECK_BOX:
            return IDC_CARD_CHECK;
        case EDITOR_CARD_NAME:
        case EDITOR_TEXT:
            return IDC_CARD_TEXT;
        default:
            return 0;
    }
}

// Every kind numbered from EDITOR_DATE to EDITOR_DATE_TIME counts as a date/time picker.
bool IsPicker(int kind) { return kind >= EDITOR_DATE && kind <= EDITOR_DATE_TIME; }
bool IsTextEditor(int kind) { return kind == EDITOR_CARD_NAME || kind == EDITOR_TEXT; }

// --- The open editor ---

EditorValue ReadEditor() {
    // Returns the open control's content as an EditorValue of the current kind. Only the member
    // that belongs to that kind is filled.
    const CardWindowState& s = State();
    EditorValue value;
    value.kind = s.editorKind;
    HWND control = Control(ControlOfKind(s.editorKind));
    if (IsTextEditor(s.editorKind)) {
        value.text = TextOf(control);
    } else if (IsPicker(s.editorKind)) {
        SYSTEMTIME time{};
        // When the picker shows no value, DTM_GETSYSTEMTIME does not return GDT_VALID, so
        // value.time stays empty.
        if (SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) ==
            GDT_VALID) {
            value.time = SystemTime{time.wYear, time.wMonth,  time.wDayOfWeek, time.wDay,
                                    time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
        }
    } else if (s.editorKind == EDITOR_LIST) {
        value.text = TextOf(control);
        const auto chosen = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
        // The first entry stands for no value only while its text is what the box shows.
        const bool none = value.text == EditorChoices(*s.card, 0, NoChoiceText()).front();
        // With the no-choice text showing, the choice is 0 whatever is selected. Index 0 with
        // other text means the first entry was typed over and becomes -1, and so does CB_ERR (-1)
        // for typed text. Any other index is kept, for example 2 for the third entry.
        value.choice = none ? 0 : (chosen == 0 ? -1 : chosen);
    } else if (s.editorKind == EDITOR_CHECK_BOX) {
        value.check = static_cast<CheckState>(SendMessageW(control, BM_GETCHECK, 0, 0));
    }
    return value;
}

// Lets OnCancel ask before dropping an uncommitted edit even when the card itself is unchanged.
bool OpenEditorDiffers() {
    const CardWindowState& s = State();
    if (s.editorKind == EDITOR_NONE || !s.card) return false;
    return EditorDiffers(*s.card, EditCurrentRow(), ReadEditor());
}

void CommitOpenEditor() {
    CardWindowState& s = State();
    if (s.editorKind == EDITOR_NONE || !s.card) return;
    // The list is repainted only when CommitEditor reports a change, so the row shows the new
    // value.
    if (CommitEditor(*s.card, EditCurrentRow(), ReadEditor())) {
        InvalidateRect(CardListInner(), nullptr, FALSE);
    }
}

void HideEditors() {
    for (int id : kEditorControls) ShowWindow(Control(id), SW_HIDE);
    ShowWindow(Control(IDC_CARD_CHECK), SW_HIDE);
}

void SetPickerFormat(HWND picker, int kind) {
    std::u16string format = kind == EDITOR_TIME ? TimePattern() : DatePattern();
    // The quotes make the three spaces literal text in the picker's format string, placed between
    // the date and the time.
    if (kind == EDITOR_DATE_TIME) format += u"'   '" + TimePattern();
    SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
}

void FillPicker(HWND picker, int kind, const std::optional<SystemTime>& time) {
    SetPickerFormat(picker, kind);
    SYSTEMTIME value{};
    if (time) {
        value = SYSTEMTIME{time->wYear, time->wMonth,  time->wDayOfWeek, time->wDay,
                           time->wHour, time->wMinute, time->wSecond,    time->wMilliseconds};
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
        return;
    }
    // With no stored time the picker is left showing no value, and it offers the current local
    // time once the user turns it on.
    GetLocalTime(&value);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    // Some pickers refuse "none" without a time to look at, so one is always given.
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&value));
}

void FillList(HWND combo, int row, const EditorValue& value) {
    // Refilled on every open because each row has its own choices.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& choice : EditorChoices(*State().card, row, NoChoiceText())) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
    }
    // A choice of -1 clears the selection; the free text is then written into the box's edit part.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(value.choice), 0);
    if (value.choice < 0) SetWindowTextW(combo, Wide(value.text));
}

void FillEditor(int row) {
    CardWindowState& s = State();
    const EditorValue value = EditorValueOfRow(*s.card, row, NoChoiceText());
    HWND control = Control(ControlOfKind(s.editorKind));
    if (IsTextEditor(s.editorKind)) {
        // A limit of 0 means the control's default maximum. Only the card name is held to
        // kMaxItemNameLength.
        SendMessageW(control, EM_LIMITTEXT,
                     s.editorKind == EDITOR_CARD_NAME ? kMaxItemNameLength : 0, 0);
        SetWindowTextW(control, Wide(value.text));
        const auto end = static_cast<WPARAM>(value.text.size());
        // Puts the caret after the last character with nothing selected.
        SendMessageW(control, EM_SETSEL, end, static_cast<LPARAM>(end));
    } else if (IsPicker(s.editorKind)) {
        FillPicker(control, s.editorKind, value.time);
    } else if (s.editorKind == EDITOR_LIST) {
        FillList(control, row, value);
    } else if (s.editorKind == EDITOR_CHECK_BOX) {
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value.check), 0);
    }
}

// Moves the open editor over its row.
void PlaceEditor() {
    // EditorRect is given in the list's client coordinates and the editors are children of the
    // card window, so the rectangle is mapped from one to the other.
    const CardWindowState& s = State();
    const int id = ControlOfKind(s.editorKind);
    if (!id) return;
    RECT r = EditorRect(EditCurrentRow());
    MapWindowPoints(CardListInner(), s.window, reinterpret_cast<POINT*>(&r), 2);
    int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (s.editorKind == EDITOR_TEXT) {
        // The text editor gives up one scroll-bar width on its right for the button that opens the
        // long-text editor.
        const int button = GetSystemMetrics(SM_CXVSCROLL);
        width -= button;
        SetWindowPos(Control(IDC_CARD_MORE), HWND_TOP, r.left + width, r.top, button, height,
                     SWP_SHOWWINDOW);
    }
    // A combo box's height includes its dropped list, so kComboListHeight extra pixels give the
    // list room to open.
    const int listExtra = s.editorKind == EDITOR_LIST ? kComboListHeight : 0;
    // HWND_TOP keeps the editor above the list, which LayOutList places at HWND_BOTTOM.
    SetWindowPos(Control(id), HWND_TOP, r.left, r.top, width, height + listExtra, SWP_SHOWWINDOW);
}

// The row is scrolled into view first so that EditorRect describes a visible row. The old editor
// is committed before SetEditCurrentRow, because CommitOpenEditor writes to whatever row
// EditCurrentRow returns. A row without an editor gives the focus to the list.
void SelectEditRow(int row) {
    CardWindowState& s = State();
    ShowEditRow(row);
    CommitOpenEditor();
    HideEditors();
    SetEditCurrentRow(row);
    s.editorKind = EditorKindOfRow(*s.card, row);
    if (s.editorKind == EDITOR_NONE) {
        SetFocus(s.list);
        return;
    }
    FillEditor(row);
    PlaceEditor();
    SetFocus(Control(ControlOfKind(s.editorKind)));
}

// --- Modes ---

std::u16string CardName() { return State().card ? State().card->Header().GetName() : u""; }

void SetTitle() {
    const CardWindowState& s = State();
    // In design mode the localized design title comes first, followed by ": " and the card's name.
    std::u16string title = CardName();
    if (s.mode == LIST_MODE_DESIGN) {
        title = std::u16string(reinterpret_cast<const char16_t*>(LoadUiString(kDesignTitleId))) +
                u": " + title;
    }
    SetWindowTextW(s.window, Wide(title));
}

void SetModeMenu(int mode) {
    const int id = mode == LIST_MODE_EDIT     ? IDR_CARD_EDIT_MENU
                   : mode == LIST_MODE_DESIGN ? IDR_CARD_DESIGN_MENU
                                              : IDR_CARD_VIEW_MENU;
    // Each mode loads and translates its own menu. The old menu is destroyed after it is replaced,
    // because SetMenu leaves it alive.
    HMENU menu = LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(id));
    TranslateMenu(menu, nullptr, AppSettings().langPref);
    HMENU old = GetMenu(State().window);
    SetMenu(State().window, menu);
    if (old) DestroyMenu(old);
    DrawMenuBar(State().window);
}

void LayOutList() {
    RECT r{};
    GetClientRect(State().window, &r);
    // The list fills the client area and sits at the bottom of the z-order, beneath the editor
    // controls.
    SetWindowPos(State().list, HWND_BOTTOM, 0, 0, r.right, r.bottom, SWP_SHOWWINDOW);
}

// The open editor is committed while the old mode's row is still current. Menu, title and layout
// are set before the list gets LUM_SETMODE with the start field; in edit mode the focus is not
// moved here.
void SetCardMode(int mode, int startField) {
    CardWindowState& s = State();
    CommitOpenEditor();
    s.editorKind = EDITOR_NONE;
    HideEditors();
    s.mode = mode;
    SetModeMenu(mode);
    SetTitle();
    LayOutList();
    if (mode != LIST_MODE_EDIT) SetFocus(s.list);
    SendMessageW(s.list, LUM_SETMODE, static_cast<WPARAM>(mode), startField);
}

// --- Sound ---

// A card whose sound is to be played when viewed plays it from the card's own bytes; it is
// stopped before the card leaves the window, so the bytes are never freed while playing.
void PlayCardSound() {
    // Nothing plays when the card has no sound, its first word is zero or it has no bytes.
    const CardRecord* card = State().card.get();
    if (!card || !card->Sound() || card->Sound()->Word(0) == 0 || card->Sound()->data.empty())
        return;
    PlaySoundW(reinterpret_cast<const wchar_t*>(card->Sound()->data.data()), nullptr,
               SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

// A null sound stops any sound that is playing.
void StopCardSound() { PlaySoundW(nullptr, nullptr, 0); }

// --- Closing ---

void SavePlacement() { AppSettings().cardPlacement = GetPlacementRecord(State().window); }

// The placement is saved and the sound stopped while the card is still here. The card then goes
// into Closed before the window is destroyed, and the owner's message is posted rather than sent,
// so the owner can take the card with TakeClosedCard. With no window, a call does nothing.
void CloseWith(int result) {
    CardWindowState& s = State();
    if (!s.window) return;
    SavePlacement();
    StopCardSound();
    Closed() = ClosedCard{result, std::move(s.card), s.walletPath};
    HWND window = s.window;
    const HWND owner = s.owner;
    const UINT message = s.closeMessage;
    DestroyWindow(window);
    if (owner && message) PostMessageW(owner, message, static_cast<WPARAM>(result), 0);
}

// asking makes Cancel and Delete ignore repeats while the message box runs its modal loop. In that
// time OnFinish can answer the box and close the window, which the check of s.window catches.
bool Ask(int questionId, UINT icon) {
    CardWindowState& s = State();
    s.asking = true;
    const int answer = UiMessageBox(s.window, questionId, kQuestionCaptionId, MB_YESNO | icon);
    s.asking = false;
    return answer == IDYES && s.window;  // the window may have been finished meanwhile
}

void OnDone(HWND) {
    CardWindowState& s = State();
    // DoneStepOf decides from the mode whether Done goes back to another mode or closes the card.
    switch (DoneStepOf(s.mode)) {
        case DONE_TO_VIEW:
            SetCardMode(LIST_MODE_VIEW, s.selectedField);
            break;
        case DONE_TO_EDIT:
            SetCardMode(LIST_MODE_EDIT, FieldOfEditRow(EditCurrentRow()));
            break;
        default:
            CloseWith(DoneResult(s.card && s.card->IsChanged()));
            break;
    }
}

void OnCancel(HWND) {
    CardWindowState& s = State();
    if (s.asking) return;
    // CancelAsks weighs a changed card and an unsaved editor value together; answering No keeps
    // the window open.
    if (CancelAsks(s.card && s.card->IsChanged(), OpenEditorDiffers()) &&
        !Ask(kDropChangesQuestionId, MB_ICONQUESTION)) {
        return;
    }
    CloseWith(CARD_CLOSED);
}

// IDCANCEL closes with CARD_CLOSED without the question that IDM_CARD_CANCEL and WM_CLOSE may ask.
void OnCloseWithoutAsking(HWND) { CloseWith(CARD_CLOSED); }

void OnDelete(HWND) {
    if (State().asking) return;
    if (Ask(kDeleteQuestionId, MB_ICONEXCLAMATION)) CloseWith(CARD_DELETED);
}

void OnEdit(HWND) { SetCardMode(LIST_MODE_EDIT, State().selectedField); }

void OnFormDesign(HWND) { SetCardMode(LIST_MODE_DESIGN, FieldOfEditRow(EditCurrentRow())); }

// The list does the copying itself.
void OnCopyText(HWND) { SendMessageW(State().list, WM_COMMAND, IDM_COPY_TEXT, 0); }

// The long-text editor works on the open text editor; its title is the field's name.
void OnLongText(HWND) {
    // The title falls back to the card-name label when the current row maps to no field. apply
    // changes only the text box; the value reaches the card when the editor is committed.
    CardWindowState& s = State();
    if (!IsTextEditor(s.editorKind)) return;
    HWND box = Control(IDC_CARD_TEXT);
    LongTextRequest request;
    const int row = EditCurrentRow();
    const CardField* field = s.card->FieldAt(FieldOfEditRow(row));
    request.title =
        field ? field->Name()
              : std::u16string(reinterpret_cast<const char16_t*>(LoadUiString(kCardNameLabelId)));
    request.text = TextOf(box);
    request.apply = [box](const std::u16string& text) { SetWindowTextW(box, Wide(text)); };
    EditLongText(s.window, request);
    // The card window can be destroyed while the dialog runs, so the focus goes back only if the
    // box still exists.
    if (IsWindow(box)) SetFocus(box);
}

// Copies the picker's value as formatted text, and copies nothing while it shows no value.
void CopyPickerText(HWND picker, int kind) {
    SYSTEMTIME t{};
    if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) != GDT_VALID)
        return;
    const SystemTime time{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                          t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
    const std::u16string text = kind == EDITOR_DATE   ? FormatDate(time)
                                : kind == EDITOR_TIME ? FormatTime(time)
                                                      : FormatDateTime(time);
    CopyCardText(State().window, text);
}

// Cut, Copy, Paste, Clear and Select All on the open editor.
void OnEditorCommand(HWND, int command) {
    // Text and list editors receive the matching clipboard message. Select All has none, so it
    // becomes a select-everything call of 0 to -1 for the combo's edit part or for the edit
    // control.
    const int kind = State().editorKind;
    HWND control = Control(ControlOfKind(kind));
    if (IsTextEditor(kind) || kind == EDITOR_LIST) {
        const UINT message = command == IDM_EDIT_CUT     ? WM_CUT
                             : command == IDM_EDIT_COPY  ? WM_COPY
                             : command == IDM_EDIT_PASTE ? WM_PASTE
                             : command == IDM_EDIT_CLEAR ? WM_CLEAR
                                                         : 0;
        if (message) {
            SendMessageW(control, message, 0, 0);
        } else if (kind == EDITOR_LIST) {
            SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        } else {
            SendMessageW(control, EM_SETSEL, 0, -1);
        }
    } else if (IsPicker(kind)) {
        if (command == IDM_EDIT_COPY) CopyPickerText(control, kind);
        // Clearing a picker leaves it with no value, and clearing the check box sets it to
        // indeterminate.
        if (command == IDM_EDIT_CLEAR) FillPicker(control, kind, std::nullopt);
    } else if (kind == EDITOR_CHECK_BOX && command == IDM_EDIT_CLEAR) {
        SendMessageW(control, BM_SETCHECK, BST_INDETERMINATE, 0);
    }
}

// Which Edit-menu operations the open editor allows now.
struct EditAbilities {
    bool cut = false, copy = false, paste = false, clear = false, selectAll = false;
};

// Paste is offered whenever the clipboard holds any text format, whatever the editor kind.
EditAbilities OpenEditorAbilities() {
    EditAbilities can;
    const int kind = State().editorKind;
    HWND control = Control(ControlOfKind(kind));
    can.paste = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT) ||
                IsClipboardFormatAvailable(CF_OEMTEXT);
    if (IsTextEditor(kind)) {
        DWORD start = 0, end = 0;
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // A caret with no selection, for example start 3 and end 3, disables Cut, Copy and Clear.
        can.cut = can.copy = can.clear = start != end;
        can.selectAll = GetWindowTextLengthW(control) > 0;
    } else if (IsPicker(kind)) {
        SYSTEMTIME t{};
        const bool holds =
            SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) == GDT_VALID;
        can.copy = can.clear = holds;
    } else if (kind == EDITOR_LIST) {
        can.copy = GetWindowTextLengthW(control) > 0;
    } else if (kind == EDITOR_CHECK_BOX) {
        can.clear = true;
    }
    return can;
}

void OnInitMenuPopup(HMENU menu) {
    // Only edit mode changes these items.
    if (State().mode != LIST_MODE_EDIT) return;
    const EditAbilities can = OpenEditorAbilities();
    const std::pair<int, bool> items[] = {{IDM_EDIT_CUT, can.cut},
                                          {IDM_EDIT_COPY, can.copy},
                                          {IDM_EDIT_PASTE, can.paste},
                                          {IDM_EDIT_CLEAR, can.clear},
                                          {IDM_EDIT_SELECT_ALL, can.selectAll}};
    for (const auto& [id, enabled] : items) {
        EnableMenuItem(menu, static_cast<UINT>(id),
                       MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

// --- Commands as data ---

enum ModeBits : int { IN_VIEW = 1, IN_EDIT = 2, IN_DESIGN = 4, IN_ALL = 7 };

// modes is a mask of ModeBits, and the handler runs only when the current mode's bit is set.
struct CommandEntry {
    int id;
    int modes;
    void (*handler)(HWND window);
};

void Cut(HWND w) { OnEditorCommand(w, IDM_EDIT_CUT); }
void Copy(HWND w) { OnEditorCommand(w, IDM_EDIT_COPY); }
void Paste(HWND w) { OnEditorCommand(w, IDM_EDIT_PASTE); }
void Clear(HWND w) { OnEditorCommand(w, IDM_EDIT_CLEAR); }
void SelectAll(HWND w) { OnEditorCommand(w, IDM_EDIT_SELECT_ALL); }

// An ID in the table that the current mode does not allow is dropped, so IDM_CARD_DELETE in edit
// mode does nothing. IDs missing from the table go to the list.
constexpr CommandEntry kCommands[] = {
    {IDM_CARD_EDIT, IN_VIEW, OnEdit},         {IDM_COPY_TEXT, IN_VIEW, OnCopyText},
    {IDM_FORM_DESIGN, IN_EDIT, OnFormDesign}, {IDM_EDIT_CUT, IN_EDIT, Cut},
    {IDM_EDIT_COPY, IN_EDIT, Copy},           {IDM_EDIT_PASTE, IN_EDIT, Paste},
    {IDM_EDIT_CLEAR, IN_EDIT, Clear},         {IDM_EDIT_SELECT_ALL, IN_EDIT, SelectAll},
    {IDC_CARD_MORE, IN_EDIT, OnLongText},     {IDM_CARD_DONE, IN_ALL, OnDone},
    {IDM_CARD_CANCEL, IN_ALL, OnCancel},      {IDCANCEL, IN_ALL, OnCloseWithoutAsking},
    {IDM_CARD_DELETE, IN_VIEW, OnDelete},
};

// Any mode other than edit or design counts as view.
int ModeBit(int mode) {
    return mode == LIST_MODE_EDIT ? IN_EDIT : mode == LIST_MODE_DESIGN ? IN_DESIGN : IN_VIEW;
}

void OnCommand(HWND window, int id, int notification) {
    // Notification 0 comes from menus and 1 from accelerators. Other codes are control
    // notifications, and they are ignored unless they come from IDC_CARD_MORE.
    if (notification != 0 && notification != 1 && id != IDC_CARD_MORE) return;  // control chatter
    for (const CommandEntry& entry : kCommands) {
        if (entry.id != id) continue;
        if (entry.modes & ModeBit(State().mode)) entry.handler(window);
        return;
    }
    SendMessageW(State().list, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// --- Keys in the editors ---

LRESULT CALLBACK EditorKeys(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    // Shared key handler for every editor and the combo's edit part. Navigation is posted, so the
    // list acts after this message has returned.
    const CardWindowState& s = State();
    const bool listOpen = s.editorKind == EDITOR_LIST &&
                          SendMessageW(Control(IDC_CARD_LIST), CB_GETDROPPEDSTATE, 0, 0);
    if (message == WM_GETDLGCODE) {
        // DLGC_WANTALLKEYS stops the dialog manager from taking Tab, Enter and Escape before this
        // handler sees them.
        return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTALLKEYS;
    }
    // The character messages for Tab, Enter and Escape are swallowed, so the control does not act
    // on them a second time as characters.
    if (message == WM_CHAR && (wParam == L'\t' || wParam == L'\r' || wParam == 27)) return 0;
    if (message != WM_KEYDOWN || listOpen) {
        return DefSubclassProc(control, message, wParam, lParam);
    }
    switch (wParam) {
        case VK_TAB:
            // A negative key state means Shift is held, so Shift+Tab steps back.
            PostMessageW(s.list, GetKeyState(VK_SHIFT) < 0 ? LUM_PREV : LUM_NEXT, 0, 0);
            return 0;
        case VK_UP:
            PostMessageW(s.list, LUM_PREV, 0, 0);
            return 0;
        case VK_DOWN:
            PostMessageW(s.list, LUM_NEXT, 0, 0);
            return 0;
        case VK_RETURN:
            // Enter opens the long-text editor from a text field; in any other editor it moves to
            // the next row.
            if (s.editorKind == EDITOR_TEXT) {
                PostMessageW(s.window, WM_COMMAND, IDC_CARD_MORE, 0);
            } else {
                PostMessageW(s.list, LUM_NEXT, 0, 0);
            }
            return 0;
        case VK_ESCAPE:
            PostMessageW(s.window, WM_COMMAND, IDM_CARD_CANCEL, 0);
            return 0;
        default:
            return DefSubclassProc(control, message, wParam, lParam);
    }
}

void HookEditorKeys(HWND window) {
    for (int id : {IDC_CARD_TEXT, IDC_CARD_DATE, IDC_CARD_TIME, IDC_CARD_DATE_TIME, IDC_CARD_LIST,
                   IDC_CARD_CHECK}) {
        SetWindowSubclass(GetDlgItem(window, id), EditorKeys, 1, 0);
    }
    // Text typed into the combo arrives at its edit child, so that child gets the same handler.
    if (HWND comboEdit = GetWindow(GetDlgItem(window, IDC_CARD_LIST), GW_CHILD)) {
        SetWindowSubclass(comboEdit, EditorKeys, 1, 0);
    }
}

// --- Title bar icon ---

// The card's icon from the shared item lists (its own icon is loaded there from memory, and an
// unusable one falls back to the built-in card icon); the program's icon if that fails too.
HICON CardIcon(ImageListKind kind, int size) {
    // The icons made here are destroyed by DestroyCardIcons when the window is destroyed.
    HICON icon =
        ImageList_GetIcon(SharedImageList(kind), ItemImage(State().card->Header()), ILD_NORMAL);
    if (icon) return icon;
    return static_cast<HICON>(
        LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, 0));
}

void ShowCardIcon(HWND window) {
    CardWindowState& s = State();
    s.smallIcon = CardIcon(IMAGES_SMALL, GetSystemMetrics(SM_CXSMICON));
    s.largeIcon = CardIcon(IMAGES_LARGE, GetSystemMetrics(SM_CXICON));
    // WM_SETICON does not take ownership of the icons, so they are kept in the state.
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(s.smallIcon));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(s.largeIcon));
}

void DestroyCardIcons() {
    CardWindowState& s = State();
    for (HICON* icon : {&s.smallIcon, &s.largeIcon}) {
        if (*icon) DestroyIcon(*icon);
        *icon = nullptr;
    }
}

// --- Messages ---

BOOL OnInitDialog(HWND window) {
    // The context is filled before CreateCardList because the list keeps a pointer to it; its card
    // pointer works because OpenCardWindow moved the card in before creating the dialog. The
    // placement is applied, or the window is shown normally when that fails, and then the starting
    // mode is entered. FALSE is returned because the focus has already been set.
    CardWindowState& s = State();
    s.window = window;
    s.context = CardListContext{};
    s.context.card = s.card.get();
    s.context.selectedField = &s.selectedField;
    s.context.selectEditRow = SelectEditRow;
    s.context.commitEditor = CommitOpenEditor;
    s.context.editorFollows = PlaceEditor;
    s.list = CreateCardList(window, ResourceInstance(), &s.context);
    HookEditorKeys(window);
    ShowCardIcon(window);
    if (!ApplyWindowPlacement(window, AppSettings().cardPlacement))
        ShowWindow(window, SW_SHOWNORMAL);
    ShowWindow(window, SW_SHOW);
    if (s.startInDesign) {
        // Design and edit starts open on field -1. Only a start in view mode keeps the selected
        // field and plays the sound.
        SetCardMode(LIST_MODE_DESIGN, -1);
    } else {
        SetCardMode(s.startInEdit ? LIST_MODE_EDIT : LIST_MODE_VIEW,
                    s.startInEdit ? -1 : s.selectedField);
        if (!s.startInEdit) PlayCardSound();
    }
    return FALSE;
}

void OnMouseWheel(WPARAM wParam) {
    // Each wheel message moves exactly one row, whatever the size of delta: up means the previous
    // row, down the next.
    const short delta = static_cast<short>(HIWORD(wParam));
    if (delta != 0) SendMessageW(State().list, delta > 0 ? LUM_PREV : LUM_NEXT, 0, 0);
}

void OnSize() {
    // WM_SIZE can arrive during dialog creation, before the list exists.
    if (!State().list) return;
    LayOutList();
    if (State().mode == LIST_MODE_EDIT) PlaceEditor();
}

struct OwnedSearch {
    HWND owner;
    WPARAM command;
};

// Returns TRUE every time, so every top-level window of the thread is checked.
BOOL CALLBACK EndIfOwned(HWND w, LPARAM p) {
    const auto* search = reinterpret_cast<const OwnedSearch*>(p);
    if (GetWindow(w, GW_OWNER) == search->owner) SendMessageW(w, WM_COMMAND, search->command, 0);
    return TRUE;
}

// Every window the card window owns gets the command, so that its question or dialog ends.
void EndOwnedWindows(WPARAM command) {
    OwnedSearch search{State().window, command};
    EnumThreadWindows(GetCurrentThreadId(), EndIfOwned, reinterpret_cast<LPARAM>(&search));
}

void OnFinish() {
    CardWindowState& s = State();
    // An open question is answered with IDNO, so Ask returns false. Otherwise the owned dialogs
    // are told to end.
    EndOwnedWindows(s.asking ? IDNO : IDM_END_DIALOGS);
    s.asking = false;
    // Runs Done up to three times and stops as soon as the window is gone.
    for (int step = 0; step < 3 && s.window; ++step) OnDone(s.window);
}

INT_PTR CALLBACK CardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(window);
        case WM_COMMAND:
            OnCommand(window, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            OnCancel(window);
            return TRUE;
        case WM_SIZE:
            OnSize();
            return TRUE;
        case WM_MOUSEWHEEL:
            OnMouseWheel(wParam);
            return TRUE;
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
            return TRUE;
        case WM_FINISH_CARD_WINDOW:
            OnFinish();
            return TRUE;
        case WM_CARD_DELETE_CONFIRMED:
            // Only a wParam of 1 deletes the card.
            if (wParam == 1) CloseWith(CARD_DELETED);
            return TRUE;
        // With the window and list cleared, BelongsToCardWindow answers false and OpenCardWindow
        // can open a new card.
        case WM_DESTROY:
            StopCardSound();
            DestroyCardIcons();
            State().window = nullptr;
            State().list = nullptr;
            State().editorKind = EDITOR_NONE;
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// While a card is open, a second call brings the window to the front and returns false, and the
// request along with its card is discarded.
bool OpenCardWindow(CardWindowRequest request) {
    CardWindowState& s = State();
    if (s.window) {
        SetForegroundWindow(s.window);
        return false;
    }
    if (!request.card) return false;
    s.owner = request.owner;
    s.closeMessage = request.closeMessage;
    s.card = std::move(request.card);
    s.walletPath = std::move(request.walletPath);
    s.startInEdit = request.startInEdit;
    s.startInDesign = request.startInDesign;
    s.selectedField = -1;
    s.mode = LIST_MODE_VIEW;
    s.editorKind = EDITOR_NONE;
    s.asking = false;
    // The date and time picker classes are registered before the dialog template that uses them is
    // created.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    HWND window = CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_CARD_WINDOW),
                                     request.owner, CardWindowProc, 0);
    // When creation fails the card is dropped, so the state holds no card without a window.
    if (!window) {
        s.card.reset();
        return false;
    }
    return true;
}

HWND CardWindow() { return State().window; }

bool BelongsToCardWindow(HWND window) {
    HWND card = State().window;
    // IsChild also covers the list and the editor controls.
    return card && window && (window == card || IsChild(card, window));
}

void FinishCardWindow() {
    if (State().window) SendMessageW(State().window, WM_FINISH_CARD_WINDOW, 0, 0);
}

// The card is moved out and the slot reset, so a second call returns an empty optional.
std::optional<ClosedCard> TakeClosedCard() {
    std::optional<ClosedCard> closed = std::move(Closed());
    Closed().reset();
    return closed;
}

}  // namespace ql::win32
