/*
 * Decides what a drop in the tree does and how fast the tree scrolls during a drag. DecideDrop
 * first turns away drops that the command flags forbid or that would change nothing. It then lets
 * a card target stand for its parent folder and picks an action by the kind of that effective
 * target. DragScrollStep turns the cursor's distance past the edge margin into a scroll direction,
 * and DragScrollInterval decides which timer ticks act on it.
 */
#include "shell/tree_drag.h"

#include <algorithm>

namespace ql {

DropDecision DecideDrop(const TreeNodeInfo& target, std::span<const TreeNodeInfo> ancestors,
                        const TreeNodeInfo& dragged) {
    const CommandFlags flags = FlagsForNode(target.kind, target.parentKind, dragged.kind);
    // Turned away when pasting is not allowed on this target, when there is no node under the
    // cursor, or when the node is dropped on itself.
    if (!(flags & CF_PASTE) || target.node == 0 || target.node == dragged.node) return {};
    // Dropping on the current parent changes nothing, and a target whose parent is the dragged
    // node lies inside what is being dragged.
    if (target.node == dragged.parentNode || target.parentNode == dragged.node) return {};
    // A card dropped on a sibling card would land in the folder it is already in.
    if (target.kind == NODE_CARD && target.parentNode == dragged.parentNode) return {};

    TreeNodeInfo effective = target;
    std::span<const TreeNodeInfo> above = ancestors;
    if (target.kind == NODE_CARD) {
        // A top-level card has no parent to stand for it, so there is nothing to drop into.
        if (ancestors.empty()) return {};
        effective = ancestors.front();
        above = ancestors.subspan(1);
    }
    const DropDecision nothing{};
    switch (effective.kind) {
        case NODE_FOLDER:
            if (dragged.kind == NODE_CARD) return {DROP_MOVE_CARD, effective.node};
            if (dragged.kind != NODE_FOLDER) return nothing;
            // `above` holds the effective target's ancestors, so finding the dragged folder there
            // means the target lies in its subtree and the move would make a cycle.
            if (effective.node == dragged.node ||
                std::any_of(above.begin(), above.end(),
                            [&](const TreeNodeInfo& a) { return a.node == dragged.node; })) {
                return {DROP_REFUSE, effective.node};
            }
            return {DROP_MOVE_FOLDER, effective.node};
        case NODE_FORMS_FOLDER:
            return dragged.kind == NODE_CARD ? DropDecision{DROP_COPY_TO_FORMS, effective.node}
                                             : nothing;
        case NODE_FAVORITES_ROOT:
            return dragged.kind == NODE_CARD ? DropDecision{DROP_ADD_FAVORITE, effective.node}
                                             : nothing;
        default:
            return nothing;
    }
}

// Distance 0 gives every 6th tick, 40 every 4th, and 100 or more every tick; the floor of 1 keeps
// the modulo in DragScrollStep from dividing by zero.
int DragScrollInterval(int distance) { return std::max(1, 6 - distance / 20); }

int DragScrollStep(int y, int top, int bottom, unsigned tick) {
    int direction = 0;
    int distance = 0;
    if (y < top + kDragScrollMargin) {
        direction = -1;
        // Measured from the margin's inner edge: with top 0 and y 3, the distance is 7.
        distance = top + kDragScrollMargin - y;
    } else if (y > bottom - kDragScrollMargin) {
        direction = 1;
        distance = y - bottom + kDragScrollMargin;
    } else {
        return 0;
    }
    // Scrolls only on ticks that are multiples of the interval: with interval 6, tick 12 scrolls
    // and tick 13 does not.
    return tick % static_cast<unsigned>(DragScrollInterval(distance)) == 0 ? direction : 0;
}

}  // namespace ql
