// Decisions of drag and drop in the main window's tree: where a drop goes and how fast the tree
// scrolls while the cursor is held beyond its edge.
#pragma once

#include <cstdint>
#include <span>

#include "shell/command_flags.h"

namespace ql {

enum DropAction : int {
    DROP_NOTHING = 0,
    DROP_MOVE_CARD,      // re-parent the card into the effective target folder
    DROP_MOVE_FOLDER,    // re-parent the folder with its subtree
    DROP_REFUSE,         // a folder into its own subtree: error beep, nothing changes
    DROP_COPY_TO_FORMS,  // the card is copied into the forms folder (Save to My Forms)
    DROP_ADD_FAVORITE,   // the card becomes a favourite and stays where it is
};

struct DropDecision {
    DropAction action = DROP_NOTHING;
    std::uintptr_t targetNode = 0;  // the effective target: a card target stands for its parent
};

// `target` is the node under the cursor, `ancestors` its parent, grandparent... up to the top
// (empty at the top level), and `dragged` the node being dragged.
DropDecision DecideDrop(const TreeNodeInfo& target, std::span<const TreeNodeInfo> ancestors,
                        const TreeNodeInfo& dragged);

inline constexpr int kDragScrollMargin = 10;  // pixels inside the tree's edge

// One tick of the drag-scroll timer with the cursor at `y` (tree client coordinates) and the
// tree's client area from `top` to `bottom`; `tick` counts the timer's ticks from 1. -1 scrolls
// one line up, +1 one line down, 0 leaves the tree as it is.
int DragScrollStep(int y, int top, int bottom, unsigned tick);

// The number of ticks between two scrolled lines, `distance` pixels beyond the margin.
int DragScrollInterval(int distance);

}  // namespace ql
