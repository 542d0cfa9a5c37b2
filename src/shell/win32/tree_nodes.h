// Nodes of the main window's tree: what each stands for, inserting, finding, moving and sorting
// them, and the two synthetic roots.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "shell/command_flags.h"

namespace ql {
class Wallet;
}

namespace ql::win32 {

inline HTREEITEM AsNode(std::uintptr_t node) { return reinterpret_cast<HTREEITEM>(node); }
inline std::uintptr_t NodeHandle(HTREEITEM node) { return reinterpret_cast<std::uintptr_t>(node); }

LPARAM NodeParam(HWND tree, HTREEITEM node);
TreeNodeInfo GetNodeInfo(HWND tree, const Wallet& wallet, HTREEITEM node);
// The node's parent, grandparent... up to the top level.
std::vector<TreeNodeInfo> AncestorsOf(HWND tree, const Wallet& wallet, HTREEITEM node);
HTREEITEM RootNode(HWND tree, uint32_t param);  // a synthetic root, or null

// Inserts the item at `index` under `parent` (TVI_ROOT for the top level), in tree order among
// its siblings; a shortcut carries overlay 1.
// `after` skips the search for the place when the caller knows it (TVI_LAST for a walk in
// tree order).
HTREEITEM InsertItemNode(HWND tree, const Wallet& wallet, int index, HTREEITEM parent,
                         bool shortcut = false, HTREEITEM after = nullptr);
// Every node that shows the item with this id, shortcuts included.
std::vector<HTREEITEM> NodesOfItem(HWND tree, const Wallet& wallet, const ItemId& id);
// Sets the text and image of every node of the item again.
void RefreshItemNodes(HWND tree, const Wallet& wallet, int index);
// Moves a node with its subtree under `parent`, in tree order; the new node.
HTREEITEM MoveNode(HWND tree, const Wallet& wallet, HTREEITEM node, HTREEITEM parent);
// Sorts the children of `parent` (TVI_ROOT: the top level) in tree order.
void SortChildren(HWND tree, const Wallet& wallet, HTREEITEM parent, bool recurse = false);

void RebuildFavoritesRoot(HWND tree, const Wallet& wallet);
// The search results root, labelled with the last search text; expanded when `expand` is set or
// when the root it replaces was.
void RebuildSearchRoot(HWND tree, const Wallet& wallet, bool expand = false);

}  // namespace ql::win32
