/*
 * Keeps one tree state for the whole application and marks the tree node that is on the clipboard.
 * SetClipboardNode clears the old mark before it sets the new one, so only one node at a time
 * shows as cut.
 */
#include "shell/win32/tree_state.h"

namespace ql::win32 {

// A function-local static, so the state is created on the first call and every caller shares it.
TreeState& AppTree() {
    static TreeState state;
    return state;
}

void SetClipboardNode(HWND tree, HTREEITEM node, ClipboardMode mode) {
    TreeState& state = AppTree();
    auto mark = [tree](HTREEITEM n, bool cut) {
        if (!n || !tree) return;
        TVITEMW item{};
        item.mask = TVIF_STATE;
        item.hItem = n;
        item.state = cut ? TVIS_CUT : 0;
        item.stateMask = TVIS_CUT;
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    };
    mark(state.clipboardNode, false);
    state.clipboardNode = node;
    // A null node always ends with CLIP_NONE, whatever mode was passed.
    state.clipboardMode = node ? mode : CLIP_NONE;
    mark(node, node && mode == CLIP_CUT);
}

}  // namespace ql::win32
