/*
 * Checks CompareTreeNodes: the search and favourites roots come first, then folders, then cards,
 * then the forms folder. Within each kind, names are ordered ignoring case and only over their
 * first 64 characters.
 */
#include "store/tree_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ql {
namespace {

// A node kind and a name, which is all the comparison takes.
struct Node {
    int kind;
    std::u16string name;
};

TEST(TreeOrder, SortsRootsFoldersCardsAndTheFormsFolder) {
    FixedLocale locale;
    std::vector<Node> nodes = {
        {NODE_CARD, u"bank"},          {NODE_FORMS_FOLDER, u"A forms"}, {NODE_FOLDER, u"Zoo"},
        {NODE_FAVORITES_ROOT, u"Fav"}, {NODE_CARD, u"Alarm"},           {NODE_FOLDER, u"alpha"},
        {NODE_SEARCH_ROOT, u"Found"},  {NODE_CARD, u"Bank 2"},
    };
    // stable_sort, so nodes that compare equal keep their input order.
    std::stable_sort(nodes.begin(), nodes.end(), [&](const Node& a, const Node& b) {
        return CompareTreeNodes(a.kind, a.name, b.kind, b.name, locale) < 0;
    });
    std::vector<std::u16string> names;
    for (const Node& n : nodes) names.push_back(n.name);
    // Search root, favourites root, folders, cards, forms folder; within a kind the order ignores
    // case: alpha before Zoo, and bank before Bank 2.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Found", u"Fav", u"alpha", u"Zoo", u"Alarm",
                                                  u"bank", u"Bank 2", u"A forms"}));
}

TEST(TreeOrder, NamesCompareByTheirFirst64CharactersIgnoringCase) {
    FixedLocale locale;
    const std::u16string common(64, u'x');
    // The names differ only after character 64, so they compare equal.
    EXPECT_EQ(CompareTreeNodes(NODE_CARD, common + u"a", NODE_CARD, common + u"b", locale), 0);
    EXPECT_EQ(CompareTreeNodes(NODE_FOLDER, u"MAIL", NODE_FOLDER, u"mail", locale), 0);
    EXPECT_LT(CompareTreeNodes(NODE_FOLDER, u"Mail", NODE_FOLDER, u"mailbox", locale), 0);
    // Forms folders tie whatever their names are.
    EXPECT_EQ(CompareTreeNodes(NODE_FORMS_FOLDER, u"a", NODE_FORMS_FOLDER, u"b", locale), 0);
}

}  // namespace
}  // namespace ql
