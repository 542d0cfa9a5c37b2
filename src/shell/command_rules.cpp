#include "shell/command_rules.h"

#include <algorithm>
#include <array>

#include "store/tree_order.h"

namespace ql {
namespace {

// Command ids with a rule.
enum : int {
    CMD_NEW_CARD = 821,
    CMD_NEW_FOLDER = 822,
    CMD_ADD_FAVORITE = 832,
    CMD_CUT = 825,
    CMD_COPY = 827,
    CMD_PASTE = 828,
    CMD_DELETE = 805,
    CMD_REMOVE = 860,
    CMD_CLEAR = 857,
    CMD_RENAME = 861,
    CMD_PROPERTIES = 804,
    CMD_EXPORT = 833,
    CMD_IMPORT = 834,
    CMD_IMPORT_FORM = 859,
    CMD_SAVE_TO_FORMS = 831,
    CMD_DISPLAY = 829,
    CMD_SECURITY = 830,
    CMD_CHANGE_PASSWORD = 807,
    CMD_FIND = 823,
    CMD_SYNC_NOW = 32778,
    CMD_EXPAND_ALL = 1005,
    CMD_EXPAND_ALL_KEY = 32782,
};

enum class Rule { Flag, NewCard, NewFolder, Properties, Delete, Rename, Wallet, Sync };

struct CommandRule {
    int command;
    Rule rule;
    std::uint32_t flag;  // for Rule::Flag
};

constexpr std::array kRules = {
    CommandRule{CMD_NEW_CARD, Rule::NewCard, 0},
    CommandRule{CMD_NEW_FOLDER, Rule::NewFolder, 0},
    CommandRule{CMD_ADD_FAVORITE, Rule::Flag, CMDF_ADD_FAVORITE},
    CommandRule{CMD_CUT, Rule::Flag, CMDF_CUT},
    CommandRule{CMD_COPY, Rule::Flag, CMDF_COPY},
    CommandRule{CMD_PASTE, Rule::Flag, CMDF_PASTE},
    CommandRule{CMD_DELETE, Rule::Delete, 0},
    CommandRule{CMD_REMOVE, Rule::Delete, 0},
    CommandRule{CMD_CLEAR, Rule::Delete, 0},
    CommandRule{CMD_RENAME, Rule::Rename, 0},
    CommandRule{CMD_PROPERTIES, Rule::Properties, 0},
    CommandRule{CMD_EXPORT, Rule::Flag, CMDF_EXPORT},
    CommandRule{CMD_SAVE_TO_FORMS, Rule::Flag, CMDF_SAVE_TO_FORMS},
    CommandRule{CMD_IMPORT, Rule::Wallet, 0},
    CommandRule{CMD_IMPORT_FORM, Rule::Wallet, 0},
    CommandRule{CMD_DISPLAY, Rule::Wallet, 0},
    CommandRule{CMD_SECURITY, Rule::Wallet, 0},
    CommandRule{CMD_CHANGE_PASSWORD, Rule::Wallet, 0},
    CommandRule{CMD_FIND, Rule::Wallet, 0},
    CommandRule{CMD_EXPAND_ALL, Rule::Wallet, 0},
    CommandRule{CMD_EXPAND_ALL_KEY, Rule::Wallet, 0},
    CommandRule{CMD_SYNC_NOW, Rule::Sync, 0},
};

bool IsRoot(int kind) { return kind == NODE_FAVORITES_ROOT || kind == NODE_SEARCH_ROOT; }

bool Allows(const CommandContext& c, Rule rule, std::uint32_t flag) {
    switch (rule) {
        case Rule::Flag:
            return (c.flags & flag) != 0;
        case Rule::NewCard:
            if (c.nodeKind == NODE_FORMS_FOLDER) return true;
            return c.nodeKind != 0 && !IsRoot(c.nodeKind) && (c.flags & CMDF_NEW_CARD) != 0;
        case Rule::NewFolder:
            if (c.nodeKind == 0 || IsRoot(c.nodeKind)) return true;
            return c.nodeKind != NODE_FORMS_FOLDER && (c.flags & CMDF_NEW_FOLDER) != 0;
        case Rule::Properties:
            return c.nodeKind != 0;
        case Rule::Delete:
            return (c.flags & (CMDF_DELETE | CMDF_DELETE_IS_CLEAR | CMDF_DELETE_IS_REMOVE)) != 0;
        case Rule::Rename:
            return c.nodeKind != 0;
        case Rule::Wallet:
            return true;
        case Rule::Sync:
            return c.syncEnabled;
    }
    return false;
}

bool IsCardOrFolder(int kind) { return kind == NODE_CARD || kind == NODE_FOLDER; }

std::uint32_t PasteIf(bool allowed) { return allowed ? std::uint32_t{CMDF_PASTE} : 0u; }

}  // namespace

std::uint32_t NodeCommandFlags(int nodeKind, int parentKind, int clipboardKind) {
    const bool card = clipboardKind == NODE_CARD;
    switch (nodeKind) {
        case NODE_FAVORITES_ROOT:
            return CMDF_NEW_FOLDER | CMDF_EXPORT | CMDF_DELETE_IS_CLEAR | PasteIf(card);
        case NODE_SEARCH_ROOT:
            return CMDF_NEW_FOLDER | CMDF_EXPORT | CMDF_DELETE_IS_CLEAR;
        case NODE_FOLDER:
            return CMDF_NEW_CARD | CMDF_NEW_FOLDER | CMDF_CUT | CMDF_DELETE | CMDF_EXPORT | CMDF_DRAG |
                   PasteIf(IsCardOrFolder(clipboardKind));
        case NODE_FORMS_FOLDER:
            return CMDF_NEW_CARD | CMDF_NEW_FOLDER | CMDF_EXPORT | PasteIf(card);
        case NODE_CARD:
            break;
        default:
            return CMDF_NEW_FOLDER | CMDF_EXPORT;
    }
    switch (parentKind) {
        case NODE_FOLDER:
            return CMDF_NEW_CARD | CMDF_NEW_FOLDER | CMDF_ADD_FAVORITE | CMDF_CUT | CMDF_COPY |
                   CMDF_DELETE | CMDF_EXPORT | CMDF_SAVE_TO_FORMS | CMDF_DRAG |
                   PasteIf(IsCardOrFolder(clipboardKind));
        case NODE_FORMS_FOLDER:
            return CMDF_NEW_CARD | CMDF_NEW_FOLDER | CMDF_COPY | CMDF_DELETE | CMDF_EXPORT |
                   CMDF_DRAG | PasteIf(card);
        case NODE_FAVORITES_ROOT:
            return CMDF_NEW_FOLDER | CMDF_COPY | CMDF_EXPORT | CMDF_SAVE_TO_FORMS |
                   CMDF_DELETE_IS_REMOVE | PasteIf(card);
        case NODE_SEARCH_ROOT:
            return CMDF_NEW_FOLDER | CMDF_ADD_FAVORITE | CMDF_EXPORT | CMDF_SAVE_TO_FORMS |
                   CMDF_DELETE_IS_REMOVE;
        default:
            return CMDF_NEW_FOLDER | CMDF_ADD_FAVORITE | CMDF_EXPORT | CMDF_SAVE_TO_FORMS;
    }
}

bool IsCommandEnabled(const CommandContext& context, int command) {
    const auto rule = std::find_if(kRules.begin(), kRules.end(),
                                   [command](const CommandRule& r) { return r.command == command; });
    if (rule == kRules.end()) return true;
    if (rule->rule == Rule::Sync) return context.syncEnabled;
    if (!context.walletOpen) return false;
    return Allows(context, rule->rule, rule->flag);
}

bool HasCommandRule(int command) {
    return std::any_of(kRules.begin(), kRules.end(),
                       [command](const CommandRule& r) { return r.command == command; });
}

int DeleteItemTextId(std::uint32_t flags) {
    if (flags & CMDF_DELETE_IS_REMOVE) return 20727;
    if (flags & CMDF_DELETE_IS_CLEAR) return 20726;
    return 20725;
}

bool EndsPendingCut(int command) { return command != CMD_PASTE; }

}  // namespace ql
