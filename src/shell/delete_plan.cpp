/*
 * Turns a Delete, Remove or Clear on a tree node into a DeletePlan and carries it out. PlanDelete
 * picks the action and question from the node's kind and, for a card, its parent's kind.
 * DeleteMessageText and ApplyDelete then both work from that same plan. A folder's plan lists its
 * subtree children first, and it is deleted in one wallet batch whose favourites and search
 * results are put back when a write fails.
 */
#include "shell/delete_plan.h"

#include <string_view>

#include "base/ui_string.h"
#include "shell/item_clipboard.h"
#include "store/tree_order.h"
#include "store/item_id.h"
#include "store/wallet.h"
#include "store/wallet_tree.h"

namespace ql {
namespace {

// Fields not given keep their defaults; a message of 0 makes DeleteMessageText return an empty
// text.
DeletePlan Plan(DeleteAction action, int message = 0, int index = -1) {
    DeletePlan plan;
    plan.action = action;
    plan.message = message;
    plan.index = index;
    return plan;
}

// The folder and everything below it, in tree order.
std::vector<int> CollectSubtree(const Wallet& wallet, int folder) {
    std::vector<int> items;
    int folderDepth = -1;
    for (const TreeEntry& entry : WalletTreeOrder(wallet)) {
        // Entries are skipped until the folder itself is met; after that every deeper entry
        // belongs to it, and the first entry at its depth or above ends the subtree. Example: the
        // folder at depth 1 followed by depths 2, 3, 2, 1 gives the folder and three items.
        if (folderDepth < 0) {
            if (entry.index != folder) continue;
            folderDepth = entry.depth;
        } else if (entry.depth <= folderDepth) {
            break;
        }
        items.push_back(entry.index);
    }
    return items;
}

DeletePlan PlanFolder(const Wallet& wallet, int folder) {
    DeletePlan plan = Plan(DeleteAction::DeleteFolder, kStringDeleteFolderQuestion, folder);
    plan.name = wallet.ItemAt(folder)->GetName();
    const std::vector<int> inTreeOrder = CollectSubtree(wallet, folder);
    plan.itemCount = static_cast<int>(inTreeOrder.size());
    for (int index : inTreeOrder) {
        if (wallet.NodeKindOf(index) == NODE_FOLDER) ++plan.folderCount;
    }
    // In tree order a folder comes before everything it holds, so the reversed list deletes each
    // item before its folder and the chosen folder last.
    plan.items.assign(inTreeOrder.rbegin(), inTreeOrder.rend());  // children first
    return plan;
}

DeletePlan PlanCard(const Wallet& wallet, int card, int parent) {
    DeletePlan plan = Plan(DeleteAction::DeleteCard, kStringDeleteCardQuestion, card);
    plan.name = wallet.ItemAt(card)->GetName();
    // Under the favourites or search root the card only leaves that list; under the forms folder
    // it is still deleted, with its own question.
    switch (parent == kNoNode ? 0 : wallet.NodeKindOf(parent)) {
        case NODE_FAVORITES_ROOT:
            plan.action = DeleteAction::RemoveFavourite;
            plan.message = kStringRemoveEntryQuestion;
            break;
        case NODE_SEARCH_ROOT:
            plan.action = DeleteAction::RemoveSearchResult;
            plan.message = kStringRemoveEntryQuestion;
            break;
        case NODE_FORMS_FOLDER:
            plan.message = kStringDeleteFormQuestion;
            break;
        default:
            break;
    }
    return plan;
}

// The first "%d" of `text` replaced by `value`.
void FillNumber(std::u16string& text, int value) {
    const std::size_t at = text.find(u"%d");
    if (at == std::u16string::npos) return;
    const std::string digits = std::to_string(value);
    text.replace(at, 2, std::u16string(digits.begin(), digits.end()));
}

// Deleting drops items from the favourites and the search results as it goes; a batch that is
// rolled back must find them there again.
struct ListsBefore {
    std::vector<ItemId> favourites;
    std::vector<int> searchResults;

    // Favourites are kept by item id and search results by index, as read before any deletion.
    explicit ListsBefore(const Wallet& wallet) {
        for (int k = 0; k < wallet.FavouriteCount(); ++k) favourites.push_back(wallet.FavouriteAt(k));
        for (int k = 0; k < wallet.SearchResultCount(); ++k) searchResults.push_back(wallet.SearchResultAt(k));
    }
    void Restore(Wallet& wallet) const {
        wallet.ClearFavourites();
        for (const ItemId& id : favourites) (void)wallet.AddFavourite(id);
        wallet.SetSearchResults(searchResults);
    }
};

bool DeleteFolder(Wallet& wallet, const std::vector<int>& items) {
    const ListsBefore before(wallet);
    // When the batch cannot start nothing has been written, so the lists need no restoring. The &&
    // stops deleting after the first failure, yet EndBatch still runs and closes the batch.
    if (!wallet.BeginBatch()) return false;
    bool deleted = true;
    for (int index : items) deleted = deleted && wallet.DeleteItem(index);
    if (wallet.EndBatch() && deleted) return true;
    before.Restore(wallet);
    return false;
}

}  // namespace

DeletePlan PlanDelete(const Wallet& wallet, int node, int parent) {
    if (node == kNoNode) return {};
    const ItemHeader* item = wallet.ItemAt(node);
    // An item already marked deleted yields the empty plan, action Nothing with no message; a node
    // without an item goes on by its kind.
    if (item && item->IsDeleted()) return {};
    switch (wallet.NodeKindOf(node)) {
        case NODE_CARD:
            return PlanCard(wallet, node, parent);
        case NODE_FOLDER:
            return PlanFolder(wallet, node);
        case NODE_FORMS_FOLDER:
            return Plan(DeleteAction::KeepFormsFolder, kStringFormsFolderStays, node);
        case NODE_FAVORITES_ROOT:
            return Plan(DeleteAction::ClearFavourites);
        case NODE_SEARCH_ROOT:
            return Plan(DeleteAction::ClearSearchResults);
        default:
            return {};
    }
}

std::u16string DeleteMessageText(const DeletePlan& plan) {
    if (plan.message == 0) return {};
    std::u16string text(UiString(plan.message));
    if (plan.action == DeleteAction::DeleteFolder) {
        // Each call fills the first "%d" left, so the item count takes the first and the folder
        // count the second.
        FillNumber(text, plan.itemCount);
        FillNumber(text, plan.folderCount);
    }
    if (plan.action == DeleteAction::KeepFormsFolder) return text;
    // The name goes on its own line in parentheses; the forms folder notice is shown without it.
    return text + u"\n\n(" + plan.name + u")";
}

bool ApplyDelete(Wallet& wallet, const DeletePlan& plan) {
    const ItemHeader* item = wallet.ItemAt(plan.index);
    switch (plan.action) {
        case DeleteAction::RemoveFavourite:
            // Without an item there is no id to remove, so the result is false.
            return item && wallet.RemoveFavourite(item->Id());
        case DeleteAction::RemoveSearchResult:
            wallet.RemoveFromSearchResults(plan.index);
            return true;
        case DeleteAction::DeleteCard:
            return wallet.DeleteItem(plan.index);
        case DeleteAction::DeleteFolder:
            return DeleteFolder(wallet, plan.items);
        case DeleteAction::ClearFavourites:
            wallet.ClearFavourites();
            return true;
        case DeleteAction::ClearSearchResults:
            wallet.SetSearchResults({});
            return true;
        case DeleteAction::KeepFormsFolder:
        // The forms folder notice and the empty plan change nothing and report success.
        case DeleteAction::Nothing:
            break;
    }
    return true;
}

}  // namespace ql
