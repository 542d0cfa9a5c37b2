// Paste and delete planners: what each node and clipboard state leads to, and what the wallet
// holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_faults.h"
#include "base/strings.h"
#include "shell/delete_plan.h"
#include "shell/item_clipboard.h"
#include "store/forms_store.h"
#include "store/wallet_tree.h"
#include "store/wallet_builder.h"

namespace ql {
namespace {

// Banks/ (Online/ with Visa, and Loan), Archive/, a form card Login in the forms folder; Visa
// is a favourite.
class ItemCommandsTest : public WalletTest {
  protected:
    // The forms folder is looked up with FormsFolderIndex rather than added. Visa becomes the one
    // favourite that later tests count.
    void SetUp() override {
        CreateAndOpen();
        banks_ = AddFolder(u"Banks");
        online_ = AddFolder(u"Online", banks_);
        visa_ = AddCard(u"Visa", online_, {u"4111"});
        loan_ = AddCard(u"Loan", banks_);
        archive_ = AddFolder(u"Archive");
        forms_ = wallet_.FormsFolderIndex();
        login_ = AddCard(u"Login", forms_);
        ASSERT_TRUE(wallet_.AddFavourite(IdAt(visa_)));
    }

    // The clipboard is filled from the item's id, not its index, so it can tell later whether that
    // item still exists.
    ItemClipboard Clip(int index, int mode) {
        ItemClipboard clip;
        clip.Set(IdAt(index), mode);
        return clip;
    }

    // Flattens the wallet in tree order to depth:name strings. Each UTF-16 unit is copied into a
    // char, which keeps the fixture's ASCII names readable.
    std::vector<std::string> Tree() {
        std::vector<std::string> lines;
        for (const TreeEntry& e : WalletTreeOrder(wallet_)) {
            std::u16string name = wallet_.ItemAt(e.index)->GetName();
            lines.push_back(std::to_string(e.depth) + ":" + std::string(name.begin(), name.end()));
        }
        return lines;
    }

    // Indices of the fixture's nodes, -1 until SetUp fills them.
    int banks_ = -1, online_ = -1, visa_ = -1, loan_ = -1, archive_ = -1, forms_ = -1, login_ = -1;
};

TEST_F(ItemCommandsTest, PastePlansByNodeAndClipboard) {
    // source and mode fill the clipboard. node and parent are the selected node and its parent,
    // with kNoNode as the parent of top-level nodes. target is the folder the plan acts on: for a
    // card node, its parent folder.
    struct Case {
        const char* what;
        int source, mode, node, parent;
        PasteAction action;
        int target;
    };
    // The favourites and search-results roots appear as nodes through these list constants rather
    // than through wallet indices.
    const int fav = LIST_FAVOURITES, search = LIST_SEARCH_RESULTS;
    const std::vector<Case> cases = {
        {"copy card into folder", visa_, CLIP_COPY, archive_, kNoNode, PasteAction::CopyCard, archive_},
        {"copy card onto a card", visa_, CLIP_COPY, loan_, banks_, PasteAction::CopyCard, banks_},
        {"copy card into its folder", visa_, CLIP_COPY, online_, banks_, PasteAction::CopyCard, online_},
        {"copy folder elsewhere", online_, CLIP_COPY, archive_, kNoNode, PasteAction::CopyFolder, archive_},
        {"copy folder into itself", banks_, CLIP_COPY, banks_, kNoNode, PasteAction::Refuse, banks_},
        {"copy folder below itself", banks_, CLIP_COPY, online_, banks_, PasteAction::Refuse, online_},
        {"copy folder onto a card below it", banks_, CLIP_COPY, visa_, online_, PasteAction::Refuse, online_},
        {"cut card into folder", visa_, CLIP_CUT, archive_, kNoNode, PasteAction::MoveCard, archive_},
        {"cut card into its folder", visa_, CLIP_CUT, online_, banks_, PasteAction::Nothing, online_},
        {"cut folder onto itself", online_, CLIP_CUT, online_, banks_, PasteAction::Refuse, online_},
        {"cut folder below itself", banks_, CLIP_CUT, online_, banks_, PasteAction::Refuse, online_},
        {"cut folder elsewhere", online_, CLIP_CUT, archive_, kNoNode, PasteAction::MoveFolder, archive_},
        {"card into forms folder", loan_, CLIP_COPY, forms_, kNoNode, PasteAction::SaveAsForm, forms_},
        {"card onto a form", loan_, CLIP_COPY, login_, forms_, PasteAction::SaveAsForm, forms_},
        {"folder into forms folder", online_, CLIP_COPY, forms_, kNoNode, PasteAction::Refuse, -1},
        {"card onto favourites", loan_, CLIP_COPY, fav, kNoNode, PasteAction::AddFavourite, -1},
        {"favourite onto favourites", visa_, CLIP_COPY, fav, kNoNode, PasteAction::Nothing, -1},
        {"folder onto favourites", banks_, CLIP_COPY, fav, kNoNode, PasteAction::Refuse, -1},
        {"card onto search results", loan_, CLIP_COPY, search, kNoNode, PasteAction::Refuse, -1},
        {"onto a top-level card", visa_, CLIP_COPY, kNoNode, kNoNode, PasteAction::Refuse, -1},
        {"empty clipboard", visa_, CLIP_NONE, archive_, kNoNode, PasteAction::Refuse, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PastePlan plan = PlanPaste(wallet_, c.node, c.parent, Clip(c.source, c.mode));
        EXPECT_EQ(plan.action, c.action);
        // A refusal's target is compared only when the case gives one. -1 leaves it unchecked.
        if (c.action != PasteAction::Refuse || c.target >= 0) {
            EXPECT_EQ(plan.target, c.target);
        }
    }
}

TEST_F(ItemCommandsTest, ClipboardForgetsDeletedItems) {
    ItemClipboard clip = Clip(loan_, CLIP_CUT);
    EXPECT_EQ(clip.ItemIndex(wallet_), loan_);
    // Before Reopen the deleted card still sits in the index as a tombstone, yet ItemIndex must
    // already report -1 and the paste be refused.
    ASSERT_TRUE(wallet_.DeleteItem(loan_));
    EXPECT_EQ(clip.ItemIndex(wallet_), -1);
    EXPECT_EQ(PlanPaste(wallet_, archive_, kNoNode, clip).action, PasteAction::Refuse);
    Reopen();  // the tombstone is gone from the index
    EXPECT_EQ(clip.ItemIndex(wallet_), -1);
}

// Three pastes in turn, each planned on the wallet the previous one left: a folder copy into
// Archive, a card move into Archive, and a card saved into the forms folder.
TEST_F(ItemCommandsTest, PastesReachTheFile) {
    ASSERT_GE(ApplyPaste(wallet_, PlanPaste(wallet_, archive_, kNoNode, Clip(online_, CLIP_COPY))), 0);
    ASSERT_GE(ApplyPaste(wallet_, PlanPaste(wallet_, archive_, kNoNode, Clip(loan_, CLIP_CUT))), 0);
    ASSERT_GE(ApplyPaste(wallet_, PlanPaste(wallet_, forms_, kNoNode, Clip(visa_, CLIP_COPY))), 0);
    Reopen();
    const std::vector<std::string> expected = {
        "0:Archive", "1:Online*", "2:Visa", "1:Loan", "0:Banks", "1:Online", "2:Visa",
    };
    std::vector<std::string> tree = Tree();
    ASSERT_EQ(tree.size(), expected.size() + 3);  // and the forms folder with Login and the form
    // Only the leading lines are compared; the forms part is checked by count alone.
    tree.resize(expected.size());
    EXPECT_EQ(tree, expected);
}

TEST_F(ItemCommandsTest, DeletePlansAndTheirQuestions) {
    // message is the string id of the confirming question, or 0 where the plan asks none. A
    // favourite and a search hit share one question.
    struct Case {
        const char* what;
        int node, parent;
        DeleteAction action;
        int message;
    };
    const std::vector<Case> cases = {
        {"favourite entry", visa_, LIST_FAVOURITES, DeleteAction::RemoveFavourite, 22001},
        {"search hit", visa_, LIST_SEARCH_RESULTS, DeleteAction::RemoveSearchResult, 22001},
        {"form card", login_, forms_, DeleteAction::DeleteCard, 22002},
        {"card", loan_, banks_, DeleteAction::DeleteCard, 22003},
        {"folder", banks_, kNoNode, DeleteAction::DeleteFolder, 22004},
        {"forms folder", forms_, kNoNode, DeleteAction::KeepFormsFolder, 22005},
        {"favourites root", LIST_FAVOURITES, kNoNode, DeleteAction::ClearFavourites, 0},
        {"search root", LIST_SEARCH_RESULTS, kNoNode, DeleteAction::ClearSearchResults, 0},
        {"nothing", kNoNode, kNoNode, DeleteAction::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DeletePlan plan = PlanDelete(wallet_, c.node, c.parent);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(plan.message, c.message);
    }
}

// Banks holds Online, Visa and Loan, so itemCount 4 includes Banks itself and folderCount 2 counts
// Banks and Online.
TEST_F(ItemCommandsTest, FolderQuestionCountsItemsAndFolders) {
    const DeletePlan plan = PlanDelete(wallet_, banks_, kNoNode);
    EXPECT_EQ(plan.itemCount, 4);
    EXPECT_EQ(plan.folderCount, 2);
    ASSERT_EQ(plan.items.size(), 4u);
    EXPECT_EQ(plan.items.back(), banks_);  // the folder last
    std::u16string expected(EnglishString(22004));
    // The first %d takes the item count 4 and the second the folder count 2. The node's name
    // follows in brackets after a blank line.
    expected.replace(expected.find(u"%d"), 2, u"4");
    expected.replace(expected.find(u"%d"), 2, u"2");
    EXPECT_EQ(DeleteMessageText(plan), expected + u"\n\n(Banks)");
    // A card's question has no counts, only the name.
    EXPECT_EQ(DeleteMessageText(PlanDelete(wallet_, loan_, banks_)),
              std::u16string(EnglishString(22003)) + u"\n\n(Loan)");
}

TEST_F(ItemCommandsTest, DeletingAFavouriteEntryKeepsTheCard) {
    // Only the favourite link goes to the file: after Reopen the count stays 0 and Visa's id still
    // resolves.
    ASSERT_TRUE(ApplyDelete(wallet_, PlanDelete(wallet_, visa_, LIST_FAVOURITES)));
    EXPECT_EQ(wallet_.FavouriteCount(), 0);
    Reopen();
    EXPECT_EQ(wallet_.FavouriteCount(), 0);
    EXPECT_GE(wallet_.IndexOfId(IdAt(visa_)), 0);
}

TEST_F(ItemCommandsTest, DeletingAFolderDeletesItsSubtreeAndItsFavourites) {
    const ItemId archive = IdAt(archive_);
    // Visa goes with Banks, and its favourite with it, already before reopening.
    ASSERT_TRUE(ApplyDelete(wallet_, PlanDelete(wallet_, banks_, kNoNode)));
    EXPECT_EQ(wallet_.FavouriteCount(), 0);
    Reopen();
    // Only Archive and the forms folder with Login remain. The first line and the count are
    // compared, and Archive's id must still resolve.
    const std::vector<std::string> expected = {"0:Archive", "0:My Forms", "1:Login"};
    std::vector<std::string> tree = Tree();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0], expected[0]);
    EXPECT_GE(wallet_.IndexOfId(archive), 0);
}

TEST_F(ItemCommandsTest, AFailedFolderDeleteLeavesEverythingAsBefore) {
    const std::vector<std::string> before = Tree();
    int failures = 0;
    // Fails the k-th file operation once, for growing k. Each failed attempt must leave the tree,
    // the favourite and the reopened file as they were.
    for (int k = 1; k <= 200; ++k) {
        SCOPED_TRACE(k);
        const DeletePlan plan = PlanDelete(wallet_, banks_, kNoNode);
        FileFaults faults(k, FileFaults::Mode::FailOnce);
        faults.SkipFlushes();
        bool deleted;
        {
            ScopedFileFaults installed(faults);
            deleted = ApplyDelete(wallet_, plan);
        }
        // Once k is past every file operation the delete makes, the fault never fires and the
        // delete must succeed, which ends the sweep.
        if (!faults.Fired()) {
            ASSERT_TRUE(deleted);
            break;
        }
        ++failures;
        EXPECT_FALSE(deleted);
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(wallet_.FavouriteCount(), 1);
        Reopen();
        EXPECT_EQ(Tree(), before);
    }
    // More than two failing points shows the sweep went through several operations of the delete,
    // not only its first.
    EXPECT_GT(failures, 2);
}

}  // namespace
}  // namespace ql
