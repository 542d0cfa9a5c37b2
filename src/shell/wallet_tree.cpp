#include "shell/wallet_tree.h"

#include <algorithm>

#include "shell/tree_order.h"
#include "store/wallet.h"

namespace ql {
namespace {

enum Placement : int8_t { UNKNOWN, VISITING, PLACED, LEFT_OUT };

// Decides for every item whether it is in the tree: live, and top-level or under a placed
// parent. Walks each chain of parents once, without recursion; a loop is left out.
std::vector<Placement> PlaceItems(const Wallet& wallet, std::vector<int>& parentOf) {
    const int count = wallet.ItemCount();
    std::vector<Placement> state(count, UNKNOWN);
    parentOf.assign(count, -1);
    std::vector<int> chain;
    for (int start = 0; start < count; ++start) {
        int i = start;
        Placement outcome = LEFT_OUT;
        while (true) {
            if (state[i] == PLACED || state[i] == LEFT_OUT) {
                outcome = state[i];
                break;
            }
            if (state[i] == VISITING) break;  // a loop of parents
            const ItemHeader* item = wallet.ItemAt(i);
            if (item->IsDeleted()) break;
            state[i] = VISITING;
            chain.push_back(i);
            if (item->ParentId().IsNone()) {
                outcome = PLACED;
                break;
            }
            const int parent = wallet.IndexOfId(item->ParentId());
            if (parent < 0) break;
            parentOf[i] = parent;
            i = parent;
        }
        // `outcome` holds for the item that ended the walk; going back down, each item is
        // placed exactly when its parent is.
        while (!chain.empty()) {
            const int j = chain.back();
            chain.pop_back();
            if (state[j] == VISITING) state[j] = outcome;
            outcome = state[j];
        }
    }
    return state;
}

}  // namespace

WalletTree WalletTree::Build(const Wallet& wallet, const Locale& locale) {
    WalletTree tree;
    std::vector<int> parentOf;
    const std::vector<Placement> state = PlaceItems(wallet, parentOf);
    tree.nodeOfItem_.assign(state.size(), -1);
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        if (state[i] != PLACED) continue;
        const ItemHeader* item = wallet.ItemAt(i);
        tree.nodeOfItem_[i] = tree.NodeCount();
        tree.nodes_.push_back({i, static_cast<int>(item->Kind()), item->GetName(), -1, {}});
    }
    for (WalletTreeNode& node : tree.nodes_) {
        const int parentItem = parentOf[node.index];
        node.parent = parentItem < 0 ? -1 : tree.nodeOfItem_[parentItem];
    }
    for (int n = 0; n < tree.NodeCount(); ++n) {
        const int parent = tree.nodes_[n].parent;
        (parent < 0 ? tree.roots_ : tree.nodes_[parent].children).push_back(n);
    }
    const auto before = [&](int a, int b) {
        const WalletTreeNode& x = tree.nodes_[a];
        const WalletTreeNode& y = tree.nodes_[b];
        return CompareTreeNodes(x.kind, x.name, y.kind, y.name, locale) < 0;
    };
    std::stable_sort(tree.roots_.begin(), tree.roots_.end(), before);
    for (WalletTreeNode& node : tree.nodes_)
        std::stable_sort(node.children.begin(), node.children.end(), before);
    return tree;
}

int WalletTree::NodeOfItem(int index) const {
    return index >= 0 && index < static_cast<int>(nodeOfItem_.size()) ? nodeOfItem_[index] : -1;
}

void WalletTree::Walk(int node, std::vector<int>& order) const {
    // Depth first without recursion: children are pushed last-first.
    std::vector<int> pending{node};
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        order.push_back(n);
        const std::vector<int>& children = nodes_[n].children;
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

std::vector<int> WalletTree::Subtree(int node) const {
    std::vector<int> order;
    if (node >= 0 && node < NodeCount()) Walk(node, order);
    return order;
}

std::vector<int> WalletTree::All() const {
    std::vector<int> order;
    order.reserve(nodes_.size());
    for (const int root : roots_) Walk(root, order);
    return order;
}

std::vector<std::u16string> WalletTree::AncestorNames(int node, int limit) const {
    std::vector<std::u16string> names;
    for (int n = nodes_[node].parent; n >= 0 && static_cast<int>(names.size()) < limit;
         n = nodes_[n].parent)
        names.push_back(nodes_[n].name);
    std::reverse(names.begin(), names.end());
    return names;
}

}  // namespace ql
