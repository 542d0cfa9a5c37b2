// The tree's own clipboard (cut, copy and drag of items) and what a paste does with it. The
// clipboard holds the item's identifier, never a tree node: a rebuilt or re-sorted tree cannot
// leave it pointing at another item, and a deleted or purged item simply empties it.
#pragma once

#include "shell/command_flags.h"
#include "store/item_id.h"

namespace ql {
class Wallet;

// A tree node as the planners see it: its parameter (an item index, or a list code for the two
// synthetic roots); kNoNode for no node, and as the parent of a top-level node.
inline constexpr int kNoNode = -1;

struct ItemClipboard {
    ItemId id;
    int mode = CLIP_NONE;

    void Set(const ItemId& item, int newMode) {
        id = item;
        mode = newMode;
    }
    void Clear() { *this = ItemClipboard{}; }
    // The item's index in the wallet, or -1 when there is none or it is gone (deleted,
    // purged, or another wallet is open).
    [[nodiscard]] int ItemIndex(const Wallet& wallet) const;
    // The kind of the clipboard's item (1 card, 2 folder, 3 forms folder), 0 when it is gone.
    [[nodiscard]] int ItemKind(const Wallet& wallet) const;
};

enum class PasteAction {
    Refuse,        // the error beep, nothing changes
    Nothing,       // already where it would go
    CopyCard,      // a copy of the card into the folder
    CopyFolder,    // a copy of the folder with everything below it into the folder
    MoveCard,      // the card re-parented into the folder
    MoveFolder,    // the folder re-parented into the folder, with its subtree
    AddFavourite,  // the card becomes a favourite and stays where it is
    SaveAsForm,    // a copy of the card without its values into the forms folder
};

struct PastePlan {
    PasteAction action = PasteAction::Refuse;
    int source = -1;  // the clipboard item's index
    int target = -1;  // the receiving folder's index (-1 for the favourites root)
};

// What pasting the clipboard onto `node` (whose parent node is `parent`) does. A card stands
// for the node it lies in. A folder never goes into itself or below itself, in either mode.
[[nodiscard]] PastePlan PlanPaste(const Wallet& wallet, int node, int parent,
                                  const ItemClipboard& clipboard);

// Carries a plan out in the wallet; the index of the pasted item (the copy, the moved item, or
// the favourite), or -1 when a write failed (nothing changed then) or the plan refuses.
[[nodiscard]] int ApplyPaste(Wallet& wallet, const PastePlan& plan);

}  // namespace ql
