/*
 * Decides what a tree node is and which commands it allows. NodeKindOfParam turns a node's
 * parameter into a kind. FlagsForNode and ContextMenuFor each look up the first row of their table
 * that matches the node's kind and its parent's kind, so a row that names a parent must precede
 * any row for the same kind that accepts every parent. PopupItemStates then turns a node's flags
 * into enable states and Delete texts each time a menu opens.
 */
#include "shell/command_flags.h"

#include <array>

#include "store/wallet.h"

namespace ql {
namespace {

// Commands of the menus whose state the flags decide (resource ids of the executable).
constexpr int kNewCard = 821, kNewFolder = 822, kAddFavorite = 832, kCut = 825, kCopy = 827,
              kPaste = 828, kDelete = 805, kExport = 833, kSaveToForms = 831,
              kProperties = 804, kSyncNow = 32778;
// Texts for the Delete item when it reads Delete, Clear or Remove.
constexpr int kTextDelete = 20725, kTextClear = 20726, kTextRemove = 20727;

// Which clipboard node kinds make a node accept Paste.
enum PasteRule { PASTE_NEVER, PASTE_CARD, PASTE_CARD_OR_FOLDER };

struct FlagRow {
    int kind;
    int parentKind;  // -1: any parent
    CommandFlags flags;
    PasteRule paste;
};

// Used when no row matches, such as for NODE_NONE or for a card whose parent is a card.
constexpr CommandFlags kNoNodeFlags = CF_NEW_FOLDER | CF_EXPORT;

// Every card row names its parent. A top-level card, whose parentKind is NODE_NONE, therefore
// takes the last row, and a card under any other kind gets kNoNodeFlags. CF_DRAG appears only for
// folders and for cards under folders or the forms folder.
constexpr std::array<FlagRow, 9> kFlagTable{{
    {NODE_FAVORITES_ROOT, -1, CF_NEW_FOLDER | CF_EXPORT | CF_DELETE_IS_CLEAR, PASTE_CARD},
    {NODE_SEARCH_ROOT, -1, CF_NEW_FOLDER | CF_EXPORT | CF_DELETE_IS_CLEAR, PASTE_NEVER},
    {NODE_FOLDER, -1,
     CF_NEW_CARD | CF_NEW_FOLDER | CF_CUT | CF_DELETE | CF_EXPORT | CF_DRAG, PASTE_CARD_OR_FOLDER},
    {NODE_FORMS_FOLDER, -1, CF_NEW_CARD | CF_NEW_FOLDER | CF_EXPORT, PASTE_CARD},
    {NODE_CARD, NODE_FOLDER,
     CF_NEW_CARD | CF_NEW_FOLDER | CF_ADD_FAVORITE | CF_CUT | CF_COPY | CF_DELETE | CF_EXPORT |
         CF_SAVE_TO_FORMS | CF_DRAG,
     PASTE_CARD_OR_FOLDER},
    {NODE_CARD, NODE_FORMS_FOLDER,
     CF_NEW_CARD | CF_NEW_FOLDER | CF_COPY | CF_DELETE | CF_EXPORT | CF_DRAG, PASTE_CARD},
    {NODE_CARD, NODE_FAVORITES_ROOT,
     CF_NEW_FOLDER | CF_COPY | CF_EXPORT | CF_SAVE_TO_FORMS | CF_DELETE_IS_REMOVE, PASTE_CARD},
    {NODE_CARD, NODE_SEARCH_ROOT,
     CF_NEW_FOLDER | CF_ADD_FAVORITE | CF_EXPORT | CF_SAVE_TO_FORMS | CF_DELETE_IS_REMOVE,
     PASTE_NEVER},
    {NODE_CARD, NODE_NONE, CF_NEW_FOLDER | CF_ADD_FAVORITE | CF_EXPORT | CF_SAVE_TO_FORMS,
     PASTE_NEVER},
}};

// An empty clipboard (NODE_NONE) never allows Paste under any rule.
bool PasteAllowed(PasteRule rule, int clipboardKind) {
    switch (rule) {
        case PASTE_CARD:
            return clipboardKind == NODE_CARD;
        case PASTE_CARD_OR_FOLDER:
            return clipboardKind == NODE_CARD || clipboardKind == NODE_FOLDER;
        case PASTE_NEVER:
            break;
    }
    return false;
}

struct MenuRow {
    int kind;
    int parentKind;  // -1: any parent
    int menu;
};

// A card in the favourites gets 976 because its row comes before the card row for any parent. A
// card under a folder or at the top level falls through to 957.
constexpr std::array<MenuRow, 8> kMenuTable{{
    {NODE_FAVORITES_ROOT, -1, 975},
    {NODE_CARD, NODE_FAVORITES_ROOT, 976},
    {NODE_SEARCH_ROOT, -1, 974},
    {NODE_CARD, NODE_SEARCH_ROOT, 973},
    {NODE_CARD, NODE_FORMS_FOLDER, 972},
    {NODE_CARD, -1, 957},
    {NODE_FORMS_FOLDER, -1, 971},
    {NODE_FOLDER, -1, 960},
}};
constexpr int kNoNodeMenu = 959;

}  // namespace

int NodeKindOfParam(const Wallet& wallet, uint32_t param) {
    if (param == kFavoritesRootParam) return NODE_FAVORITES_ROOT;
    if (param == kSearchRootParam) return NODE_SEARCH_ROOT;
    // The roots are tested first by exact value; any other parameter must be an index below the
    // item count before the item is looked up.
    if (param >= static_cast<uint32_t>(wallet.ItemCount())) return NODE_NONE;
    const ItemHeader* item = wallet.ItemAt(static_cast<int>(param));
    if (!item) return NODE_NONE;
    switch (item->Kind()) {
        case ITEM_CARD:
            return NODE_CARD;
        case ITEM_FOLDER:
            return NODE_FOLDER;
        case ITEM_FORMS_FOLDER:
            return NODE_FORMS_FOLDER;
        default:
            return NODE_NONE;
    }
}

CommandFlags FlagsForNode(int kind, int parentKind, int clipboardKind) {
    for (const FlagRow& row : kFlagTable) {
        if (row.kind != kind || (row.parentKind != -1 && row.parentKind != parentKind)) continue;
        // Example: a folder with a folder on the clipboard gains CF_PASTE, while the forms folder
        // with the same clipboard does not.
        return row.flags | (PasteAllowed(row.paste, clipboardKind) ? CF_PASTE : CommandFlags{0});
    }
    // The fallback never carries CF_PASTE, whatever the clipboard holds.
    return kNoNodeFlags;
}

int ContextMenuFor(int kind, int parentKind) {
    for (const MenuRow& row : kMenuTable) {
        if (row.kind == kind && (row.parentKind == -1 || row.parentKind == parentKind)) {
            return row.menu;
        }
    }
    return kNoNodeMenu;
}

std::vector<MenuItemState> PopupItemStates(const PopupContext& context) {
    // With no wallet open, only New card and New folder are disabled; every other item keeps its
    // state.
    if (!context.walletOpen) return {{kNewCard, false}, {kNewFolder, false}};
    const CommandFlags f = context.flags;
    auto has = [f](CommandFlags bit) { return (f & bit) != 0; };
    std::vector<MenuItemState> states;
    states.push_back({kSyncNow, context.syncEnabled});
    // Remove takes precedence over Clear, which takes precedence over plain Delete. Only plain
    // Delete depends on CF_DELETE, and it restores the item's own Delete text.
    if (has(CF_DELETE_IS_REMOVE)) {
        states.push_back({kDelete, true, kTextRemove});
    } else if (has(CF_DELETE_IS_CLEAR)) {
        states.push_back({kDelete, true, kTextClear});
    } else {
        states.push_back({kDelete, has(CF_DELETE), kTextDelete});
    }
    const int kind = context.kind;
    // Without a node, New folder is enabled and Properties disabled, whatever the flags say.
    if (!context.hasNode) {
        states.insert(states.end(), {{kNewCard, false}, {kNewFolder, true}, {kProperties, false}});
    } else if (kind == NODE_FAVORITES_ROOT || kind == NODE_SEARCH_ROOT) {
        states.insert(states.end(), {{kNewCard, false}, {kNewFolder, true}, {kProperties, true}});
    } else if (kind == NODE_FORMS_FOLDER) {
        states.insert(states.end(), {{kNewCard, true}, {kNewFolder, false}, {kProperties, true}});
    } else {
        states.insert(states.end(), {{kNewCard, has(CF_NEW_CARD)},
                                     {kNewFolder, has(CF_NEW_FOLDER)},
                                     {kProperties, true}});
    }
    // The remaining items follow their flag bits directly.
    for (const auto& [command, bit] : {std::pair{kAddFavorite, CF_ADD_FAVORITE}, {kCut, CF_CUT},
                                        {kCopy, CF_COPY}, {kPaste, CF_PASTE},
                                        {kExport, CF_EXPORT}, {kSaveToForms, CF_SAVE_TO_FORMS}}) {
        states.push_back({command, has(bit)});
    }
    return states;
}

}  // namespace ql
