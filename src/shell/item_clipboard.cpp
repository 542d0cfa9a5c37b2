/*
 * Plans and carries out a paste of the tree clipboard's item onto a node. PlanPaste finds the item
 * by its identifier through ItemClipboard::ItemIndex, turns a card node into its parent, and
 * branches on the target's kind. IntoFolder decides between copy, move and refusal for ordinary
 * folders. ApplyPaste then carries the plan out, so a plan belongs to the wallet state it was made
 * from.
 */
#include "shell/item_clipboard.h"

#include "store/folder_copy.h"
#include "store/forms_store.h"
#include "store/tree_order.h"
#include "store/wallet.h"

namespace ql {
namespace {

PastePlan IntoFolder(const Wallet& wallet, int source, int sourceKind, int target, int mode) {
    // Cut and drag both move; any other mode copies.
    const bool move = mode == CLIP_CUT || mode == CLIP_DRAG;
    if (sourceKind == NODE_FOLDER) {
        // Checked before the copy/move split, so neither copying nor moving can put a folder
        // inside its own subtree.
        if (IsSameOrBelow(wallet, target, source)) return {PasteAction::Refuse, source, target};
        if (!move) return {PasteAction::CopyFolder, source, target};
    } else if (sourceKind == NODE_CARD) {
        if (!move) return {PasteAction::CopyCard, source, target};
    } else {
        // Kinds other than card and folder, such as a forms folder, are never pasted into a
        // folder.
        return {PasteAction::Refuse, source, target};
    }
    // Only moves reach this point; moving an item into its current parent changes nothing.
    if (wallet.ParentIndexOf(source) == target) return {PasteAction::Nothing, source, target};
    return {sourceKind == NODE_FOLDER ? PasteAction::MoveFolder : PasteAction::MoveCard, source,
            target};
}

}  // namespace

int ItemClipboard::ItemIndex(const Wallet& wallet) const {
    // The index is looked up from the identifier on every call, so it follows re-sorting. ItemAt
    // may return no item for an unknown index, hence the null check.
    if (mode == CLIP_NONE || id.IsNone()) return -1;
    const int index = wallet.IndexOfId(id);
    const ItemHeader* item = wallet.ItemAt(index);
    return item && !item->IsDeleted() ? index : -1;
}

int ItemClipboard::ItemKind(const Wallet& wallet) const {
    const int index = ItemIndex(wallet);
    return index < 0 ? 0 : wallet.NodeKindOf(index);
}

PastePlan PlanPaste(const Wallet& wallet, int node, int parent, const ItemClipboard& clipboard) {
    const int source = clipboard.ItemIndex(wallet);
    if (source < 0 || node == kNoNode) return {};
    const int sourceKind = wallet.NodeKindOf(source);
    int target = node;
    if (wallet.NodeKindOf(node) == NODE_CARD) target = parent;  // a card stands for its folder
    // A top-level card has kNoNode as its parent, so pasting onto it gives the empty plan, which
    // refuses.
    if (target == kNoNode) return {};
    // Cutting a node onto itself is refused before the target's kind is looked at.
    if (clipboard.mode == CLIP_CUT && target == source) return {PasteAction::Refuse, source, target};
    switch (wallet.NodeKindOf(target)) {
        case NODE_FOLDER:
            return IntoFolder(wallet, source, sourceKind, target, clipboard.mode);
        case NODE_FORMS_FOLDER:
            if (sourceKind != NODE_CARD) return {};
            return {PasteAction::SaveAsForm, source, target};
        case NODE_FAVORITES_ROOT:
            if (sourceKind != NODE_CARD) return {};
            // An item that is already a favourite gives Nothing, with target -1 as for the
            // favourites root.
            if (wallet.IsFavourite(wallet.ItemAt(source)->Id()))
                return {PasteAction::Nothing, source, -1};
            return {PasteAction::AddFavourite, source, -1};
        default:
            return {};
    }
}

int ApplyPaste(Wallet& wallet, const PastePlan& plan) {
    switch (plan.action) {
        case PasteAction::Nothing:
            return plan.source;
        case PasteAction::CopyCard:
            return wallet.CopyCardToFolder(plan.source, plan.target);
        case PasteAction::CopyFolder:
            return CopyFolderTree(wallet, plan.source, plan.target);
        case PasteAction::MoveCard:
        case PasteAction::MoveFolder:
            // A successful move returns the item's unchanged index.
            return wallet.MoveItem(plan.source, plan.target) ? plan.source : -1;
        case PasteAction::AddFavourite:
            return wallet.AddFavourite(wallet.ItemAt(plan.source)->Id()) ? plan.source : -1;
        case PasteAction::SaveAsForm:
            return SaveCardAsForm(wallet, plan.source);
        case PasteAction::Refuse:
            break;
    }
    return -1;
}

}  // namespace ql
