#include "shell/command_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/tree_order.h"

namespace ql {
namespace {

// The commands of the Edit menu and the two New items, in this order, as a string of 0 and 1:
// New Card, New Folder, Add to Favorites, Cut, Copy, Paste, Delete, Properties, Export,
// Save to My Forms.
std::string Enabled(const CommandContext& context) {
    std::string bits;
    for (int command : {821, 822, 832, 825, 827, 828, 805, 804, 833, 831})
        bits += IsCommandEnabled(context, command) ? '1' : '0';
    return bits;
}

TEST(CommandRulesTest, EnablingByNodeParentAndClipboard) {
    const int card = NODE_CARD, folder = NODE_FOLDER, forms = NODE_FORMS_FOLDER,
              fav = NODE_FAVORITES_ROOT, search = NODE_SEARCH_ROOT;
    struct Case {
        const char* what;
        int node, parent, clip;
        const char* enabled;
        int deleteText;
    };
    const std::vector<Case> cases = {
        {"nothing selected", 0, 0, card, "0100000010", 20725},
        {"favourites root, card held", fav, 0, card, "0100011110", 20726},
        {"favourites root, folder held", fav, 0, folder, "0100001110", 20726},
        {"search root", search, 0, card, "0100001110", 20726},
        {"folder, nothing held", folder, 0, 0, "1101001110", 20725},
        {"folder, folder held", folder, 0, folder, "1101011110", 20725},
        {"forms folder, card held", forms, 0, card, "1000010110", 20725},
        {"forms folder, folder held", forms, 0, folder, "1000000110", 20725},
        {"card in folder, card held", card, folder, card, "1111111111", 20725},
        {"card in forms folder", card, forms, folder, "1100101110", 20725},
        {"favourite entry, card held", card, fav, card, "0100111111", 20727},
        {"search hit", card, search, card, "0110001111", 20727},
        {"top-level card", card, 0, card, "0110000111", 20725},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t flags = NodeCommandFlags(c.node, c.parent, c.clip);
        EXPECT_EQ(Enabled({true, false, c.node, flags}), c.enabled);
        EXPECT_EQ(DeleteItemTextId(flags), c.deleteText);
    }
}

TEST(CommandRulesTest, WithoutAWalletOnlyCommandsWithoutRulesRun) {
    const CommandContext closed{false, false, NODE_FOLDER, NodeCommandFlags(NODE_FOLDER, 0, 0)};
    EXPECT_EQ(Enabled(closed), "0000000000");
    for (int command : {802, 812, 32779, 808, 876, 875}) EXPECT_TRUE(IsCommandEnabled(closed, command));
}

TEST(CommandRulesTest, SynchronizeNowFollowsTheSetting) {
    EXPECT_FALSE(IsCommandEnabled({true, false, 0, 0}, 32778));
    EXPECT_TRUE(IsCommandEnabled({true, true, 0, 0}, 32778));
}

TEST(CommandRulesTest, OnlyPasteKeepsAPendingCut) {
    EXPECT_FALSE(EndsPendingCut(828));
    for (int command : {823, 825, 827, 805, 821}) EXPECT_TRUE(EndsPendingCut(command));
}

}  // namespace
}  // namespace ql
