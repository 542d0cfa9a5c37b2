/*
 * Checks how WalletTree::Build turns a wallet's flat item list into a tree: the order of siblings,
 * which items are left out, and the lookup of ancestors and subtrees. The fixture creates and
 * opens a fresh wallet for each test. Its Outline helper renders the built tree as a list of names
 * in All() order, each prefixed with one dot per level, where the level is found by following
 * parent indices until they go negative.
 */
#include "shell/wallet_tree.h"

#include <gtest/gtest.h>

#include "store/wallet_builder.h"

namespace ql {
namespace {

class WalletTreeTest : public WalletTest {
  protected:
    FixedLocale locale_;

    void SetUp() override { CreateAndOpen(); }

    // "name" per node in depth-first order, indented by depth with dots.
    std::vector<std::u16string> Outline() {
        // The tree is rebuilt on every call, so an outline always reflects the current wallet
        // contents.
        const WalletTree tree = WalletTree::Build(wallet_, locale_);
        std::vector<std::u16string> lines;
        for (const int n : tree.All()) {
            int depth = 0;
            // Depth counts parent steps until a negative parent, so top-level nodes get no dots.
            for (int p = tree.Node(n).parent; p >= 0; p = tree.Node(p).parent) ++depth;
            lines.push_back(std::u16string(depth, u'.') + tree.Node(n).name);
        }
        return lines;
    }

    // A card whose parent is the given id, whatever that id is.
    void AddCardUnder(std::u16string_view name, const ItemId& parent) {
        // Unlike AddCard, this takes an ItemId, so the parent can be an id that matches no saved
        // folder.
        auto card = wallet_.NewCardRecord(parent);
        card->Header().SetName(name);
        ASSERT_GE(wallet_.SaveCard(*card), 0);
    }
};

TEST_F(WalletTreeTest, SiblingsInTreeOrder) {
    const int zoo = AddFolder(u"zoo");
    AddCard(u"b card", zoo);
    AddCard(u"A card", zoo);
    AddFolder(u"Inner", zoo);
    AddCard(u"top", -1);
    AddFolder(u"Alpha");
    const std::u16string forms = wallet_.ItemAt(wallet_.FormsFolderIndex())->GetName();
    // Among siblings, folders come before cards, and names are ordered without regard to case:
    // Alpha before zoo, A card before b card. The forms folder comes last, after the top-level
    // card.
    EXPECT_EQ(Outline(), (std::vector<std::u16string>{u"Alpha", u"zoo", u".Inner", u".A card",
                                                      u".b card", u"top", forms}));
}

TEST_F(WalletTreeTest, ItemsWithoutAPlaceAreLeftOut) {
    const int kept = AddFolder(u"Kept");
    const int gone = AddFolder(u"Gone");
    AddCard(u"in gone", gone);
    // A freshly made id belongs to no item, so this card has nowhere to go.
    AddCardUnder(u"orphan", NewItemId(clock_));
    // A card whose folder comes later in the index still goes under it.
    auto late = wallet_.NewFolder(ItemId{}, false);
    late->SetName(u"Late");
    AddCardUnder(u"early", late->Id());
    ASSERT_GE(wallet_.SaveFolder(*late), 0);
    // Deleting Gone takes its folder away, so the card filed under it must drop out of the tree.
    ASSERT_TRUE(wallet_.DeleteItem(gone));
    // Two folders that hold each other never reach the top.
    auto a = wallet_.NewFolder(ItemId{}, false);
    auto b = wallet_.NewFolder(a->Id(), false);
    a->SetParent(b->Id());
    a->SetName(u"loop a");
    b->SetName(u"loop b");
    ASSERT_GE(wallet_.SaveFolder(*a), 0);
    ASSERT_GE(wallet_.SaveFolder(*b), 0);

    const std::u16string forms = wallet_.ItemAt(wallet_.FormsFolderIndex())->GetName();
    EXPECT_EQ(Outline(), (std::vector<std::u16string>{u"Kept", u"Late", u".early", forms}));
    const WalletTree tree = WalletTree::Build(wallet_, locale_);
    // NodeOfItem gives -1 for an item that has no node in the tree.
    EXPECT_EQ(tree.NodeOfItem(gone), -1);
    EXPECT_EQ(tree.Node(tree.NodeOfItem(kept)).name, u"Kept");
}

TEST_F(WalletTreeTest, AncestorNamesStopAtTheNearestEight) {
    int folder = -1;
    // Builds a chain a to j, each folder inside the previous one, and keeps the index of the
    // deepest folder, j.
    for (char16_t c = u'a'; c <= u'j'; ++c) folder = AddFolder(std::u16string(1, c), folder);
    const WalletTree tree = WalletTree::Build(wallet_, locale_);
    // Asking for 8 names returns the nearest eight ancestors, listed from the farthest (b) to the
    // nearest (i). The root a is dropped, and the node's own name is not included.
    EXPECT_EQ(tree.AncestorNames(tree.NodeOfItem(folder), 8),
              (std::vector<std::u16string>{u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"}));
    // The subtree of a folder with no children holds only the node itself.
    EXPECT_EQ(tree.Subtree(tree.NodeOfItem(folder)).size(), 1u);
}

}  // namespace
}  // namespace ql
