/*
 * Lists the wallet's live items as flat entries in tree display order. GroupByParent buckets the
 * items by parent id in index order. Walk visits the buckets from the top level, sorts each set of
 * siblings with CompareTreeNodes and recurses into every node that is not a card. Each entry
 * records the item's index, its depth and the entry number of its parent.
 */
#include "shell/wallet_tree.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "shell/tree_order.h"
#include "store/wallet.h"

namespace ql {
namespace {

struct Node {
    int index;
    int kind;
    ItemId id;
    std::u16string name;
};

using Children = std::unordered_map<ItemId, std::vector<Node>, ItemIdHash>;

// Live items grouped by their parent's id (all zero for the top level), in index order.
Children GroupByParent(const Wallet& wallet) {
    Children children;
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ItemHeader* item = wallet.ItemAt(i);
        if (!item || item->IsDeleted()) continue;
        // An item whose parent id matches no listed item forms a bucket the walk never reaches, so
        // it and everything below it are left out.
        children[item->ParentId()].push_back(
            {i, static_cast<int>(item->Kind()), item->Id(), item->GetName()});
    }
    return children;
}

// `visited` guards against damaged files whose identifiers repeat and would loop the walk.
void Walk(const Children& children, const ItemId& parentId, int depth, int parentEntry,
          const Locale& locale, std::unordered_set<ItemId, ItemIdHash>& visited,
          std::vector<TreeEntry>& out) {
    const auto found = children.find(parentId);
    // A parent id seen a second time stops here, so repeated identifiers cannot make the walk
    // recurse without end.
    if (found == children.end() || !visited.insert(parentId).second) return;
    // The siblings are copied so that sorting leaves the grouping untouched; the stable sort keeps
    // index order among siblings that compare equal.
    std::vector<Node> siblings = found->second;
    std::stable_sort(siblings.begin(), siblings.end(), [&](const Node& a, const Node& b) {
        return CompareTreeNodes(a.kind, a.name, b.kind, b.name, locale) < 0;
    });
    for (const Node& node : siblings) {
        // The entry number is this node's position in `out`, taken before the push, and its
        // children receive it as their parent entry.
        const int entry = static_cast<int>(out.size());
        out.push_back({node.index, depth, parentEntry});
        // Cards are leaves and are never looked up as parents.
        if (node.kind != ITEM_CARD) {
            Walk(children, node.id, depth + 1, entry, locale, visited, out);
        }
    }
}

}  // namespace

std::vector<TreeEntry> WalletTreeOrder(const Wallet& wallet, const Locale& locale) {
    std::vector<TreeEntry> out;
    std::unordered_set<ItemId, ItemIdHash> visited;
    // Starts from a default-made ItemId, with depth 0 and parent entry -1 for the first entries it
    // lists.
    Walk(GroupByParent(wallet), ItemId{}, 0, -1, locale, visited, out);
    return out;
}

}  // namespace ql
