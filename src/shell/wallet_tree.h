// The wallet's folders and cards as the main window's tree holds them: every live item under
// its parent, siblings in tree order (CompareTreeNodes). Built from the item index alone, so the
// text export walks exactly what the user sees.
#pragma once

#include <string>
#include <vector>

#include "base/locale.h"

namespace ql {

class Wallet;

struct WalletTreeNode {
    int index = -1;  // the item's index in the wallet
    int kind = 0;    // ITEM_CARD, ITEM_FOLDER or ITEM_FORMS_FOLDER
    std::u16string name;
    int parent = -1;  // the parent's node number; -1 at the top level
    std::vector<int> children;
};

class WalletTree {
  public:
    // Every item that is not deleted and has no parent, or whose parent is in the tree. An
    // item whose parent is missing, deleted, or one of its own descendants is left out, and so
    // is everything below it.
    static WalletTree Build(const Wallet& wallet, const Locale& locale = UserLocale());

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const WalletTreeNode& Node(int node) const { return nodes_[node]; }
    const std::vector<int>& Roots() const { return roots_; }
    // The node of item `index`; -1 when the item is not in the tree.
    int NodeOfItem(int index) const;

    // The node and every node below it, depth first in display order.
    std::vector<int> Subtree(int node) const;
    // Every node, depth first in display order.
    std::vector<int> All() const;
    // The names of up to `limit` nearest ancestors, the outermost first.
    std::vector<std::u16string> AncestorNames(int node, int limit) const;

  private:
    void Walk(int node, std::vector<int>& order) const;

    std::vector<WalletTreeNode> nodes_;
    std::vector<int> roots_;
    std::vector<int> nodeOfItem_;
};

}  // namespace ql
