#include "store/wallet_tree.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "store/tree_order.h"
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
        children[item->ParentId()].push_back(
            {i, static_cast<int>(item->Kind()), item->Id(), item->GetName()});
    }
    return children;
}

// The children of one folder in tree order; empty when it has none.
std::vector<Node> SortedChildren(const Children& children, const ItemId& parentId,
                                 const Locale& locale) {
    const auto found = children.find(parentId);
    if (found == children.end()) return {};
    std::vector<Node> siblings = found->second;
    std::stable_sort(siblings.begin(), siblings.end(), [&](const Node& a, const Node& b) {
        return CompareTreeNodes(a.kind, a.name, b.kind, b.name, locale) < 0;
    });
    return siblings;
}

// One folder being walked: its children still to visit, last first.
struct Level {
    std::vector<Node> pending;
    int entry;  // the folder's position in the walk; -1 for the top level
};

}  // namespace

std::vector<TreeEntry> WalletTreeOrder(const Wallet& wallet, const Locale& locale) {
    const Children children = GroupByParent(wallet);
    std::vector<TreeEntry> out;
    // An explicit stack: a damaged wallet can nest folders deeper than the call stack allows.
    // `visited` guards against damaged files whose identifiers repeat and would loop the walk.
    std::unordered_set<ItemId, ItemIdHash> visited{ItemId{}};
    std::vector<Level> stack;
    auto enter = [&](const ItemId& folderId, int entry) {
        std::vector<Node> pending = SortedChildren(children, folderId, locale);
        std::reverse(pending.begin(), pending.end());
        stack.push_back({std::move(pending), entry});
    };
    enter(ItemId{}, -1);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.pending.empty()) {
            stack.pop_back();
            continue;
        }
        const Node node = std::move(level.pending.back());
        level.pending.pop_back();
        const int entry = static_cast<int>(out.size());
        out.push_back({node.index, static_cast<int>(stack.size()) - 1, level.entry});
        if (node.kind != ITEM_CARD && visited.insert(node.id).second) enter(node.id, entry);
    }
    return out;
}

}  // namespace ql
