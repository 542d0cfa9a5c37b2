#include "shell/command_rules.h"

#include <algorithm>
#include <array>

namespace ql {
namespace {

constexpr int kCopy = 827, kPaste = 828, kDelete = 805, kRemove = 860, kClear = 857, kRename = 861;

// Commands that need an open wallet and nothing more.
constexpr std::array kWalletCommands = {
    823,   // Find
    829,   // Display
    830,   // Security
    807,   // Change Password
    834,   // Import
    859,   // Import Form
    1005,  // Expand or collapse all
    32782,
};

}  // namespace

std::vector<MenuItemState> CommandStates(const PopupContext& context) {
    std::vector<MenuItemState> states = PopupItemStates(context);
    const auto deleteState =
        std::find_if(states.begin(), states.end(), [](const MenuItemState& s) { return s.command == kDelete; });
    const bool deleteEnabled = deleteState != states.end() && deleteState->enabled;
    states.push_back({kRemove, deleteEnabled});
    states.push_back({kClear, deleteEnabled});
    states.push_back({kRename, context.walletOpen && context.hasNode});
    // A folder can be copied with everything below it (the store copies the subtree in one
    // batch), so Copy is offered for folders too.
    if (context.walletOpen && context.kind == NODE_FOLDER) {
        for (MenuItemState& state : states)
            if (state.command == kCopy) state.enabled = true;
    }
    for (int command : kWalletCommands) states.push_back({command, context.walletOpen});
    if (!context.walletOpen) {
        // Without a wallet only New Card and New Folder are listed; every item command is off.
        for (int command : {832, 825, 827, 828, 805, 804, 833, 831})
            states.push_back({command, false});
        states.push_back({32778, context.syncEnabled});
    }
    return states;
}

bool IsCommandEnabled(const PopupContext& context, int command) {
    for (const MenuItemState& state : CommandStates(context))
        if (state.command == command) return state.enabled;
    return true;
}

bool EndsPendingCut(int command) { return command != kPaste; }

}  // namespace ql
