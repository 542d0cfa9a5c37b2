/*
 * Checks WalletTreeOrder, which lists a wallet's items depth first as entries that carry an item
 * index, a depth and a parent. The fixture creates and opens a wallet with no password in a
 * temporary folder. Its helpers add folders and cards by item index, and Walk turns the order into
 * names indented two spaces per level. The tests fix sibling order, the omission of deleted
 * folders together with their contents, and a nesting far deeper than a call stack could walk.
 */
#include "store/wallet_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

class WalletTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(wallet_.CreateWallet(path_, false, std::nullopt, std::nullopt, false), CREATE_OK);
        ASSERT_EQ(wallet_.OpenWallet(path_, std::nullopt, false), OPEN_OK);
    }
    int AddFolder(const std::u16string& name, int parent = -1) {
        // An index below zero means the root, passed as an empty ItemId.
        const ItemId parentId = parent < 0 ? ItemId{} : wallet_.ItemAt(parent)->Id();
        auto folder = wallet_.NewFolder(parentId, false);
        folder->SetName(name);
        return wallet_.SaveFolder(*folder);
    }
    int AddCard(const std::u16string& name, int folder = -1) {
        auto card = wallet_.NewCardRecord(folder < 0 ? ItemId{} : wallet_.ItemAt(folder)->Id());
        card->Header().SetName(name);
        return wallet_.SaveCard(*card);
    }
    std::vector<std::u16string> Walk() {
        std::vector<std::u16string> lines;
        for (const TreeEntry& e : WalletTreeOrder(wallet_, locale_)) {
            lines.push_back(std::u16string(e.depth * 2, u' ') + wallet_.ItemAt(e.index)->GetName());
        }
        return lines;
    }

    TempDir dir_;
    std::u16string path_ = dir_.Path(u"tree.ql5");
    FixedLocale locale_;
    Wallet wallet_;
};

TEST_F(WalletTreeTest, WalksDepthFirstInTreeOrder) {
    const int receipts = AddFolder(u"receipts");
    AddCard(u"Zebra card", receipts);
    const int banks = AddFolder(u"Banks");
    AddCard(u"b card", banks);
    AddFolder(u"Archive", banks);
    AddCard(u"A loose card");
    AddCard(u"alpha", receipts);
    const std::u16string forms = wallet_.FormsFolder()->GetName();
    // At each level folders come before cards, each group in case-insensitive name order, and the
    // forms folder ends the root.
    EXPECT_EQ(Walk(),
              (std::vector<std::u16string>{u"Banks", u"  Archive", u"  b card", u"receipts",
                                           u"  alpha", u"  Zebra card", u"A loose card", forms}));
}

TEST_F(WalletTreeTest, LeavesOutTombstonesAndWhatLiesBelowThem) {
    const int old = AddFolder(u"Old");
    AddCard(u"inside", old);
    AddCard(u"kept");
    // Only the folder is deleted, yet the card inside it must disappear from the walk as well.
    ASSERT_TRUE(wallet_.DeleteItem(old));
    const std::u16string forms = wallet_.FormsFolder()->GetName();
    EXPECT_EQ(Walk(), (std::vector<std::u16string>{u"kept", forms}));
}

TEST_F(WalletTreeTest, WalksFoldersNestedDeeperThanTheCallStackWouldAllow) {
    constexpr int kDepth = 20000;
    // All 20000 folders, each inside the one before, are added in a single batch.
    ASSERT_TRUE(wallet_.BeginBatch());
    int parent = -1;
    for (int depth = 0; depth < kDepth; ++depth) parent = AddFolder(u"f", parent);
    ASSERT_TRUE(wallet_.EndBatch());
    const std::vector<TreeEntry> walk = WalletTreeOrder(wallet_, locale_);
    // One entry per nested folder plus the forms folder gives 20001.
    ASSERT_EQ(walk.size(), kDepth + 1u);  // and the forms folder
    // The deepest folder sits at position 19999 with depth 19999 and parent 19998.
    EXPECT_EQ(walk[kDepth - 1].depth, kDepth - 1);
    EXPECT_EQ(walk[kDepth - 1].parent, kDepth - 2);
}

}  // namespace
}  // namespace ql
