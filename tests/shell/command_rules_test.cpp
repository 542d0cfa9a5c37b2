/*
 * Checks IsCommandEnabled by printing thirteen commands as a string of 0 and 1 for a context built
 * from a node, its parent and the clipboard, and comparing it with an expected string per case.
 * Further tests cover a closed wallet, the sync setting and which commands end a pending cut.
 */
#include "shell/command_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ql {
namespace {

// The commands of the Edit menu, the two New items and Rename, in this order, as a string of 0
// and 1: New Card, New Folder, Add to Favorites, Cut, Copy, Paste, Delete, Properties, Export,
// Save to My Forms, Rename, Remove, Clear.
std::string Enabled(const PopupContext& context) {
    std::string bits;
    // Character i of each expected string belongs to the i-th id here, in the order named in the
    // comment above.
    for (int command : {821, 822, 832, 825, 827, 828, 805, 804, 833, 831, 861, 860, 857})
        bits += IsCommandEnabled(context, command) ? '1' : '0';
    return bits;
}

PopupContext Selected(int kind, int parent, int clip) {
    // Wallet open and sync off; the node counts as selected unless its kind is NODE_NONE.
    return {true, false, kind != NODE_NONE, kind, FlagsForNode(kind, parent, clip)};
}

TEST(CommandRulesTest, CommandsRunExactlyWhenTheirItemsAreEnabled) {
    const int card = NODE_CARD, folder = NODE_FOLDER, forms = NODE_FORMS_FOLDER,
              fav = NODE_FAVORITES_ROOT, search = NODE_SEARCH_ROOT;
    struct Case {
        const char* what;
        int node, parent, clip;
        const char* enabled;
    };
    // With nothing selected, only New Folder and Export are on: "0100000010000" has 1s at
    // positions 2 and 9, matching CF_NEW_FOLDER | CF_EXPORT.
    const std::vector<Case> cases = {
        {"nothing selected", NODE_NONE, NODE_NONE, card, "0100000010000"},
        {"favourites root, card held", fav, NODE_NONE, card, "0100011110111"},
        {"search root", search, NODE_NONE, card, "0100001110111"},
        {"folder, folder held", folder, NODE_NONE, folder, "1101111110111"},
        {"forms folder, folder held", forms, NODE_NONE, folder, "1000000110100"},
        {"card in folder, card held", card, folder, card, "1111111111111"},
        {"card in forms folder", card, forms, folder, "1100101110111"},
        {"favourite entry, card held", card, fav, card, "0100111111111"},
        {"search hit", card, search, card, "0110001111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Enabled(Selected(c.node, c.parent, c.clip)), c.enabled);
    }
}

TEST(CommandRulesTest, WithoutAWalletOnlyCommandsWithoutRulesRun) {
    // Starts from a folder context whose flags would enable many commands, then closes the wallet.
    PopupContext closed = Selected(NODE_FOLDER, NODE_NONE, NODE_NONE);
    closed.walletOpen = false;
    EXPECT_EQ(Enabled(closed), "0000000000000");
    // These commands are off once the wallet is closed, whatever the flags say.
    for (int command : {807, 829, 830, 834, 1005}) EXPECT_FALSE(IsCommandEnabled(closed, command));
    // These commands stay enabled even without a wallet.
    for (int command : {802, 812, 32779, 808, 876, 875}) EXPECT_TRUE(IsCommandEnabled(closed, command));
}

TEST(CommandRulesTest, SynchronizeNowFollowsTheSetting) {
    for (bool open : {false, true}) {
        // Only the second field decides command 32778, whether a wallet is open or not.
        EXPECT_FALSE(IsCommandEnabled({open, false, false, NODE_NONE, 0}, 32778));
        EXPECT_TRUE(IsCommandEnabled({open, true, false, NODE_NONE, 0}, 32778));
    }
}

TEST(CommandRulesTest, OnlyPasteKeepsAPendingCut) {
    // Paste keeps a pending cut; the other listed commands, Cut included, end it.
    EXPECT_FALSE(EndsPendingCut(828));
    for (int command : {823, 825, 827, 805, 821}) EXPECT_TRUE(EndsPendingCut(command));
}

}  // namespace
}  // namespace ql
