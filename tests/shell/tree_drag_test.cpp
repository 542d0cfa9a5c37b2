/*
 * Checks the decision made when one tree node is dropped on another, and the auto-scroll timing
 * while a drag is held near the tree's edges. A fixed set of TreeNodeInfo constants models a small
 * tree, and AncestorsOf rebuilds a target's ancestor chain from them. DecideDrop takes the target,
 * that chain and the dragged node, and returns an action together with the node the drop really
 * lands on. The scroll test pins the interval for each distance past an edge and the per-tick step
 * that follows from it.
 */
#include "shell/tree_drag.h"

#include <gtest/gtest.h>

#include <vector>

namespace ql {
namespace {

// A small tree: favourites root (1) with a shortcut (2); folder A (10) holding card a1 (11),
// card a2 (12) and folder B (13) with card b1 (14); folder C (20) with card c1 (21); the forms
// folder (30) with form f1 (31); a top-level card t (40).
TreeNodeInfo Node(std::uintptr_t node, int kind, std::uintptr_t parent, int parentKind) {
    TreeNodeInfo info;
    info.node = node;
    info.kind = kind;
    info.parentNode = parent;
    info.parentKind = parentKind;
    return info;
}
const TreeNodeInfo kFavorites = Node(1, NODE_FAVORITES_ROOT, 0, NODE_NONE);
const TreeNodeInfo kShortcut = Node(2, NODE_CARD, 1, NODE_FAVORITES_ROOT);
const TreeNodeInfo kA = Node(10, NODE_FOLDER, 0, NODE_NONE);
const TreeNodeInfo kA1 = Node(11, NODE_CARD, 10, NODE_FOLDER);
const TreeNodeInfo kA2 = Node(12, NODE_CARD, 10, NODE_FOLDER);
const TreeNodeInfo kB = Node(13, NODE_FOLDER, 10, NODE_FOLDER);
const TreeNodeInfo kB1 = Node(14, NODE_CARD, 13, NODE_FOLDER);
const TreeNodeInfo kC = Node(20, NODE_FOLDER, 0, NODE_NONE);
const TreeNodeInfo kC1 = Node(21, NODE_CARD, 20, NODE_FOLDER);
const TreeNodeInfo kForms = Node(30, NODE_FORMS_FOLDER, 0, NODE_NONE);
const TreeNodeInfo kF1 = Node(31, NODE_CARD, 30, NODE_FORMS_FOLDER);
const TreeNodeInfo kTop = Node(40, NODE_CARD, 0, NODE_NONE);

// Follows parent ids upward through the five folder-like constants and returns them nearest first;
// a parent id of 0 marks a root and ends the walk. Every parent id used by the constants must be
// one of these five nodes.
std::vector<TreeNodeInfo> AncestorsOf(const TreeNodeInfo& n) {
    const TreeNodeInfo* all[] = {&kFavorites, &kA, &kB, &kC, &kForms};
    std::vector<TreeNodeInfo> out;
    std::uintptr_t parent = n.parentNode;
    while (parent) {
        for (const TreeNodeInfo* a : all) {
            if (a->node == parent) {
                out.push_back(*a);
                parent = a->parentNode;
                break;
            }
        }
    }
    return out;
}

TEST(TreeDrag, DropOutcomes) {
    struct Case {
        const char* what;
        TreeNodeInfo dragged, target;
        DropAction action;
        std::uintptr_t effective;
    };
    // effective is the node the drop resolves to. A card target resolves to its folder (kC1 gives
    // 20), a shortcut to the favourites root and a form to the forms folder. DROP_NOTHING reports
    // 0, while DROP_REFUSE still reports the resolved folder 13. A card dropped within its own
    // folder does nothing, and so does a folder dropped onto the favourites or forms root.
    const Case cases[] = {
        {"card onto another folder", kA1, kC, DROP_MOVE_CARD, 20},
        {"card onto a card in another folder", kA1, kC1, DROP_MOVE_CARD, 20},
        {"card onto a card in its own folder", kA1, kA2, DROP_NOTHING, 0},
        {"card onto its own folder", kA1, kA, DROP_NOTHING, 0},
        {"card onto itself", kA1, kA1, DROP_NOTHING, 0},
        {"card onto a subfolder of its folder", kA1, kB, DROP_MOVE_CARD, 13},
        {"folder onto another folder", kB, kC, DROP_MOVE_FOLDER, 20},
        {"folder onto its own child card", kA, kA1, DROP_NOTHING, 0},
        {"folder onto its own subfolder", kA, kB, DROP_NOTHING, 0},
        {"folder onto a card deep inside it", kA, kB1, DROP_REFUSE, 13},
        {"card onto the favourites root", kA1, kFavorites, DROP_ADD_FAVORITE, 1},
        {"card onto a favourite shortcut", kC1, kShortcut, DROP_ADD_FAVORITE, 1},
        {"folder onto the favourites root", kA, kFavorites, DROP_NOTHING, 0},
        {"card onto the forms folder", kA1, kForms, DROP_COPY_TO_FORMS, 30},
        {"card onto a form", kC1, kF1, DROP_COPY_TO_FORMS, 30},
        {"folder onto the forms folder", kC, kForms, DROP_NOTHING, 0},
        {"form onto a folder", kF1, kC, DROP_MOVE_CARD, 20},
        {"card onto a top-level card", kA1, kTop, DROP_NOTHING, 0},
        {"empty target", kA1, TreeNodeInfo{}, DROP_NOTHING, 0},
    };
    for (const Case& c : cases) {
        // The chain lets DecideDrop see whether the dragged folder lies above the target; kA onto
        // kB1 is refused because kA appears in kB1's ancestors.
        const std::vector<TreeNodeInfo> ancestors = AncestorsOf(c.target);
        const DropDecision d = DecideDrop(c.target, ancestors, c.dragged);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.targetNode, c.effective) << c.what;
    }
}

TEST(TreeDrag, ScrollSpeedGrowsWithDistanceBeyondTheEdge) {
    // The interval is the number of ticks between scroll steps: 6 for distances up to at least 19
    // pixels, 4 at 40 pixels, and 1 from 100 pixels on.
    EXPECT_EQ(DragScrollInterval(0), 6);
    EXPECT_EQ(DragScrollInterval(19), 6);
    EXPECT_EQ(DragScrollInterval(40), 4);
    EXPECT_EQ(DragScrollInterval(100), 1);
    EXPECT_EQ(DragScrollInterval(1000), 1);
    // 30 pixels above a tree whose top is 0: one line up every 4 ticks.
    std::vector<int> steps;
    // At -30 with the top at 0 the interval is 4, so only ticks 4 and 8 step by -1. As the
    // expected vector shows, a step fires when the tick is a multiple of the interval.
    for (unsigned tick = 1; tick <= 8; ++tick) steps.push_back(DragScrollStep(-30, 0, 300, tick));
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 0, -1, 0, 0, 0, -1}));
    // Below the bottom margin it scrolls down; well inside it never scrolls.
    EXPECT_EQ(DragScrollStep(295, 0, 300, 6), 1);
    EXPECT_EQ(DragScrollStep(295, 0, 300, 5), 0);
    // At 150, midway, none of the first twelve ticks scrolls.
    for (unsigned tick = 1; tick <= 12; ++tick) EXPECT_EQ(DragScrollStep(150, 0, 300, tick), 0);
    EXPECT_EQ(DragScrollStep(10, 0, 300, 6), 0);  // on the margin itself
}

}  // namespace
}  // namespace ql
