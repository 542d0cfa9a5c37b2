// The tree as the commands see it: the selected node with its parent, nodes found by their
// parameter, the cut mark, and the tree filled again after a change with a node selected.
#pragma once

#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>

namespace ql::win32 {

struct SelectedNode {
    HTREEITEM node = nullptr;
    int param = -1;        // kNoNode when nothing is selected
    int parentParam = -1;  // kNoNode at the top level
    int kind = 0;          // tree node kind; 0 when nothing is selected
    int parentKind = 0;
};

SelectedNode GetSelectedNode(HWND tree);

// The first node with this parameter below `under` (TVI_ROOT: anywhere), depth first.
HTREEITEM FindNode(HWND tree, int param, HTREEITEM under = TVI_ROOT);

// Fills the tree from the wallet again and selects the node with `param` (below the node with
// `underParam` when that is not kNoNode), or the first node.
void RefillTreeSelecting(HWND tree, int param, int underParam = -1);

// Marks the node of item `param` dimmed as cut, or clears every cut mark when param is kNoNode.
void MarkCut(HWND tree, int param);

}  // namespace ql::win32
