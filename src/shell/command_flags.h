// What a node of the main window's tree is and which commands it allows: one table drives the
// menus, the context menus and drag and drop alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/item_id.h"
#include "store/tree_order.h"

namespace ql {

class Wallet;

// Node kinds are the values of TreeNodeKind (1 card, 2 folder, 3 forms folder, 100 favourites
// root, 200 search results root); 0 stands for no node or a node without an item.
inline constexpr int NODE_NONE = 0;

// The value each tree node carries: an index into the wallet's item table, or one of the two
// reserved values of the synthetic roots. The roots are told by exact comparison only, so a
// wallet of any number of items is read right.
inline constexpr uint32_t kFavoritesRootParam = 0x10000000;
inline constexpr uint32_t kSearchRootParam = 0x20000000;

// The kind of the node with parameter `param`: a root by its exact value, else the kind of the
// item at that index; NODE_NONE for an index outside the table or any other value.
int NodeKindOfParam(const Wallet& wallet, uint32_t param);

// Command flags, a bit set.
using CommandFlags = uint32_t;
enum CommandFlag : CommandFlags {
    CF_NEW_CARD = 0x1,
    CF_NEW_FOLDER = 0x2,
    CF_ADD_FAVORITE = 0x4,
    CF_CUT = 0x8,
    CF_COPY = 0x10,
    CF_PASTE = 0x20,  // also: may receive a drop
    CF_DELETE = 0x40,
    CF_EXPORT = 0x80,
    CF_DELETE_IS_CLEAR = 0x100,  // the Delete item reads "Clear" (string 20726)
    CF_SAVE_TO_FORMS = 0x200,
    CF_DELETE_IS_REMOVE = 0x800,  // the Delete item reads "Remove" (string 20727)
    CF_DRAG = 0x1000,
};

// How the clipboard node got there.
enum ClipboardMode : int {
    CLIP_NONE = 0,
    CLIP_CUT = 1,
    CLIP_COPY = 2,
    CLIP_DRAG = 3,
};

// What a tree node is, gathered whenever a command needs it.
struct TreeNodeInfo {
    std::uintptr_t node = 0;  // the tree's handle of the node; 0 for none
    int kind = NODE_NONE;
    ItemId id{};            // the item's id; none for the roots
    std::u16string text;    // at most 255 characters
    uint32_t param = 0;
    int item = -1;          // the item's index; -1 for the roots and for no node
    std::uintptr_t parentNode = 0;
    int parentKind = NODE_NONE;  // NODE_NONE at the top level
};

// The context of one command: the node, its parent, the clipboard node and its mode, and the
// flags of the node.
struct CommandContext {
    TreeNodeInfo node;
    TreeNodeInfo parent;
    TreeNodeInfo clipboard;
    ClipboardMode mode = CLIP_NONE;
    CommandFlags flags = 0;
};

// The flags of a node of `kind` under a parent of `parentKind`, with a clipboard node of
// `clipboardKind` (NODE_NONE when the clipboard is empty).
CommandFlags FlagsForNode(int kind, int parentKind, int clipboardKind);
inline CommandFlags FlagsForNode(const TreeNodeInfo& node, const TreeNodeInfo& clipboard) {
    return FlagsForNode(node.kind, node.parentKind, clipboard.kind);
}

// The context menu shown for a node (959 when there is no node).
int ContextMenuFor(int kind, int parentKind);

// Enabling of menu items each time a menu or context menu opens.
struct PopupContext {
    bool walletOpen = false;
    bool syncEnabled = false;
    bool hasNode = false;  // a node is selected
    int kind = NODE_NONE;  // the selected node's kind
    CommandFlags flags = 0;
};
struct MenuItemState {
    int command;
    bool enabled;
    int textId = 0;  // a string to show instead of the item's own text; 0 to keep it
};
// The items whose state is decided, by command id. Items not listed keep their state.
std::vector<MenuItemState> PopupItemStates(const PopupContext& context);

}  // namespace ql
