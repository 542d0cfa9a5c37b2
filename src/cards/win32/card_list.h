// The card list: the "Kw_LISTUI_CE_2.1" host with its "Kw_VIRTUAL_LIST_CE_2.1" inner window. In
// view mode it shows the card's rows (card_rows.h); in edit and design mode the label and value
// rows of the card editor (card_edit.h), whose editor controls belong to the card window.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "cards/card_rows.h"

namespace ql {
class CardRecord;
}

namespace ql::win32 {

inline constexpr wchar_t kListUiClass[] = L"Kw_LISTUI_CE_2.1";
inline constexpr wchar_t kVirtualListClass[] = L"Kw_VIRTUAL_LIST_CE_2.1";

inline constexpr UINT LUM_SETMODE = 2674;  // wParam mode, lParam start field
inline constexpr UINT LUM_COMMIT = 2675;
inline constexpr UINT LUM_NEXT = 2677;
inline constexpr UINT LUM_PREV = 2678;
inline constexpr UINT LUM_REFRESH = 2679;
inline constexpr UINT LUM_GETSELTYPE = 2680;

// What the list needs from the card window. Borrowed: the window outlives its list.
struct CardListContext {
    CardRecord* card = nullptr;
    int* selectedField = nullptr;  // kept up to date in view mode
    bool alwaysShowPasswords = false;
    // Edit mode: commit the open editor and open the editor of a row.
    std::function<void(int row)> selectEditRow;
    std::function<void()> commitEditor;
    // Edit mode: the list scrolled or was laid out; the editor follows its row.
    std::function<void()> editorFollows;
};

bool RegisterCardListClasses(HINSTANCE instance);
// Creates the host (hidden) with its inner window; mode as by LUM_SETMODE afterwards.
HWND CreateCardList(HWND parent, HINSTANCE instance, CardListContext* context);

// Read access for the card window (and tests).
int CardListMode();
const std::vector<DisplayRow>& ViewRows();
int ViewSelection();
int EditCurrentRow();
void SetEditCurrentRow(int row);
HWND CardListInner();
// The value row's editor rectangle in the inner window's client coordinates.
RECT EditorRect(int row);
// Scrolls the edit list so that a row is fully visible.
void ShowEditRow(int row);

}  // namespace ql::win32
