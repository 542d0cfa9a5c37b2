// The order of the main window's tree, shared by the tree itself and by everything that walks
// the wallet "as the user sees it" (the text export).
#pragma once

#include <string_view>

#include "base/locale.h"

namespace ql {

// What a tree node stands for: an item kind (1 card, 2 folder, 3 forms folder) or one of the
// two synthetic roots.
enum TreeNodeKind : int {
    NODE_CARD = 1,
    NODE_FOLDER = 2,
    NODE_FORMS_FOLDER = 3,
    NODE_FAVORITES_ROOT = 100,
    NODE_SEARCH_ROOT = 200,
};

// Sibling order: the search results root first, then the favourites root, then folders, then
// cards, and the forms folder after everything else. Folders among folders and cards among cards
// go by the first 64 characters of their names, ignoring case. Returns <0, 0 or >0.
int CompareTreeNodes(int kindA, std::u16string_view nameA, int kindB, std::u16string_view nameB,
                     const Locale& locale = UserLocale());

}  // namespace ql
