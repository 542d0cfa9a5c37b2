// When each command of the main window may run: one rule per command id, used both to enable
// menu items as a menu opens and to refuse a key or toolbar button whose item would be grey.
#pragma once

#include <cstdint>

namespace ql {

// What a tree node allows (its CommandFlags bits).
enum CommandFlagBits : std::uint32_t {
    CMDF_NEW_CARD = 0x1,
    CMDF_NEW_FOLDER = 0x2,
    CMDF_ADD_FAVORITE = 0x4,
    CMDF_CUT = 0x8,
    CMDF_COPY = 0x10,
    CMDF_PASTE = 0x20,
    CMDF_DELETE = 0x40,
    CMDF_EXPORT = 0x80,
    CMDF_DELETE_IS_CLEAR = 0x100,
    CMDF_SAVE_TO_FORMS = 0x200,
    CMDF_DELETE_IS_REMOVE = 0x800,
    CMDF_DRAG = 0x1000,
};

// What the rules look at: the wallet, the selected node and what it allows.
struct CommandContext {
    bool walletOpen = false;
    bool syncEnabled = false;  // "Sync.Enabled"
    int nodeKind = 0;          // of the selected node; 0 when nothing is selected
    std::uint32_t flags = 0;   // of the selected node, for the clipboard's item
};

// What a node of `nodeKind` under a node of `parentKind` allows while the clipboard holds an
// item of `clipboardKind` (0: nothing). Kinds are tree node kinds; 0 for none.
[[nodiscard]] std::uint32_t NodeCommandFlags(int nodeKind, int parentKind, int clipboardKind);

// Whether `command` may run (its menu item is enabled). Commands without a rule always may.
[[nodiscard]] bool IsCommandEnabled(const CommandContext& context, int command);

// Whether the command has a rule (others run whenever they arrive).
[[nodiscard]] bool HasCommandRule(int command);

// The string of the Delete item's text: 20725 Delete, 20726 Clear or 20727 Remove.
[[nodiscard]] int DeleteItemTextId(std::uint32_t flags);

// Whether the command changes what the tree's clipboard means: every command but Paste ends a
// pending Cut.
[[nodiscard]] bool EndsPendingCut(int command);

}  // namespace ql
