/*
 * Reads and changes the wallet tree view through each node's lParam, which holds the item
 * parameter the wallet knows. Selection lookups map that parameter to a node kind through the
 * wallet, and FindNode searches depth first. The refill and cut functions rely on FindNode after
 * rebuilding the tree or clearing its marks.
 */
#include "shell/win32/command_tree.h"

#include "shell/item_clipboard.h"
#include "shell/win32/app_state.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

int ParamOf(HWND tree, HTREEITEM node) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = node;
    // A null node and a failed read both yield kNoNode, which NodeKindOf then receives.
    if (!node || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return kNoNode;
    return static_cast<int>(item.lParam);
}

void SetCutState(HWND tree, HTREEITEM node, bool cut) {
    TVITEMW item{};
    item.mask = TVIF_STATE;
    item.hItem = node;
    // Only TVIS_CUT is in the mask, so other state bits are left as they are.
    item.stateMask = TVIS_CUT;
    item.state = cut ? TVIS_CUT : 0;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void ClearCutMarks(HWND tree, HTREEITEM node) {
    // Visits each sibling and recurses into its children, clearing the whole subtree.
    for (; node; node = TreeView_GetNextSibling(tree, node)) {
        SetCutState(tree, node, false);
        ClearCutMarks(tree, TreeView_GetChild(tree, node));
    }
}

}  // namespace

SelectedNode GetSelectedNode(HWND tree) {
    SelectedNode selected;
    if (!tree) return selected;
    selected.node = TreeView_GetSelection(tree);
    if (!selected.node) return selected;
    const Wallet& wallet = AppWallet();
    selected.param = ParamOf(tree, selected.node);
    selected.kind = wallet.NodeKindOf(selected.param);
    // Top-level nodes keep parentParam and parentKind at their defaults.
    if (HTREEITEM parent = TreeView_GetParent(tree, selected.node)) {
        selected.parentParam = ParamOf(tree, parent);
        selected.parentKind = wallet.NodeKindOf(selected.parentParam);
    }
    return selected;
}

HTREEITEM FindNode(HWND tree, int param, HTREEITEM under) {
    // The search is pre-order: a node is checked before its children, and its whole subtree before
    // its next sibling.
    HTREEITEM node = under == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, under);
    for (; node; node = TreeView_GetNextSibling(tree, node)) {
        if (ParamOf(tree, node) == param) return node;
        if (HTREEITEM below = FindNode(tree, param, node)) return below;
    }
    return nullptr;
}

void RefillTreeSelecting(HWND tree, int param, int underParam) {
    if (!tree) return;
    FillWalletTree(tree, AppWallet());
    HTREEITEM under = TVI_ROOT;
    if (underParam != kNoNode) {
        // If no node has underParam, the search falls back to the whole tree.
        if (HTREEITEM root = FindNode(tree, underParam)) under = root;
    }
    HTREEITEM node = param == kNoNode ? nullptr : FindNode(tree, param, under);
    // With no match, the first root is selected; an empty tree selects nothing.
    if (!node) node = TreeView_GetRoot(tree);
    if (!node) return;
    TreeView_SelectItem(tree, node);
    TreeView_EnsureVisible(tree, node);
}

void MarkCut(HWND tree, int param) {
    if (!tree) return;
    // All marks are cleared first, so at most one node carries the cut mark.
    ClearCutMarks(tree, TreeView_GetRoot(tree));
    if (param == kNoNode) return;
    if (HTREEITEM node = FindNode(tree, param)) SetCutState(tree, node, true);
}

}  // namespace ql::win32
