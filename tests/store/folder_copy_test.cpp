/*
 * Tests CopyFolderTree, which copies a folder and everything beneath it into another folder or to
 * the top level and returns the new folder's index, or -1. The fixture builds a small tree on a
 * WalletTest. Tree lists the tree depth first as depth:name lines, so the whole shape compares at
 * once, including after Reopen reads the wallet back from its file. The last test injects one
 * write failure at increasing points and checks that the wallet is unchanged both in memory and
 * after reopening.
 */
#include "store/folder_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_faults.h"
#include "store/wallet_tree.h"
#include "wallet_builder.h"

namespace ql {
namespace {

class FolderCopyTest : public WalletTest {
  protected:
    // Banks/ with Online/ (holding Visa) and the card Loan; Archive/ at the top.
    void SetUp() override {
        CreateAndOpen();
        banks_ = AddFolder(u"Banks");
        online_ = AddFolder(u"Online", banks_);
        visa_ = AddCard(u"Visa", online_, {u"4111"});
        AddCard(u"Loan", banks_, {u"12%"});
        archive_ = AddFolder(u"Archive");
    }

    // The tree as "depth:name" lines, depth first.
    std::vector<std::string> Tree() {
        std::vector<std::string> lines;
        for (const TreeEntry& e : WalletTreeOrder(wallet_)) {
            std::u16string name = wallet_.ItemAt(e.index)->GetName();
            lines.push_back(std::to_string(e.depth) + ":" + std::string(name.begin(), name.end()));
        }
        return lines;
    }

    // Item indexes set in SetUp; each stays -1 until SetUp runs.
    int banks_ = -1, online_ = -1, visa_ = -1, archive_ = -1;
};

TEST_F(FolderCopyTest, CopiesTheSubtreeWithNewIdsAndKeepsTheSource) {
    const int copy = CopyFolderTree(wallet_, banks_, archive_);
    ASSERT_GE(copy, 0);
    // The copied root gets a new id rather than the source's.
    EXPECT_NE(wallet_.ItemAt(copy)->Id(), IdAt(banks_));
    // Reopen reads the wallet back from its file, so the expected tree checks what was written,
    // not only the in-memory index.
    Reopen();
    // Only the copy's root is marked with a trailing asterisk; its children keep their names. The
    // forms folder appears in the listing as well.
    const std::vector<std::string> expected = {
        "0:Archive", "1:Banks*", "2:Online", "3:Visa", "2:Loan",
        "0:Banks",   "1:Online", "2:Visa",   "1:Loan", "0:My Forms",
    };
    EXPECT_EQ(Tree(), expected);
    // The copied card keeps its values.
    for (int i = 0; i < wallet_.ItemCount(); ++i) {
        // The loop visits every item named Visa, so both the original card and its copy are
        // checked.
        if (wallet_.ItemAt(i)->GetName() != u"Visa") continue;
        auto card = wallet_.LoadCardAt(i);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->FieldCount(), 1);
        EXPECT_EQ(card->FieldAt(0)->Value(), u"4111");
    }
}

TEST_F(FolderCopyTest, CopiesToTheTopLevelAndIntoItsOwnParent) {
    // A target of -1 means the top level; copying into the source's own parent places a second
    // copy beside it.
    ASSERT_GE(CopyFolderTree(wallet_, online_, -1), 0);
    ASSERT_GE(CopyFolderTree(wallet_, online_, banks_), 0);
    const std::vector<std::string> expected = {
        "0:Archive", "0:Banks", "1:Online", "2:Visa", "1:Online*", "2:Visa",
        "1:Loan",    "0:Online*", "1:Visa", "0:My Forms",
    };
    EXPECT_EQ(Tree(), expected);
}

TEST_F(FolderCopyTest, RefusesTargetsInsideTheSourceAndNonFolders) {
    const std::vector<std::string> before = Tree();
    struct Case {
        int source, target;
    };
    for (const Case& c : {Case{banks_, banks_}, Case{banks_, online_}, Case{visa_, archive_},
                          Case{banks_, visa_}, Case{banks_, wallet_.FormsFolderIndex()}}) {
        SCOPED_TRACE(std::to_string(c.source) + " into " + std::to_string(c.target));
        EXPECT_EQ(CopyFolderTree(wallet_, c.source, c.target), -1);
    }
    EXPECT_EQ(Tree(), before);
}

TEST_F(FolderCopyTest, AFailedWriteLeavesTheWalletAsBefore) {
    const std::vector<std::string> before = Tree();
    const int items = wallet_.ItemCount();
    int failures = 0;
    // k grows until a run completes without the fault firing, which means the copy finished before
    // reaching the k-th faultable operation.
    for (int k = 1; k <= 200; ++k) {
        SCOPED_TRACE(k);
        FileFaults faults(k, FileFaults::Mode::FailOnce);
        faults.SkipFlushes();
        int copy;
        {
            // Faults are installed only while the copy runs, so the checks and Reopen below use
            // normal file access.
            ScopedFileFaults installed(faults);
            copy = CopyFolderTree(wallet_, banks_, archive_);
        }
        if (!faults.Fired()) {
            ASSERT_GE(copy, 0);
            break;
        }
        ++failures;
        EXPECT_EQ(copy, -1);
        EXPECT_EQ(wallet_.ItemCount(), items);
        EXPECT_EQ(Tree(), before);
        // Reopening shows that the failed copy left nothing behind in the file either.
        Reopen();
        EXPECT_EQ(Tree(), before);
    }
    // More than two firing points shows the copy makes several separate writes, each of which gets
    // a failure tested.
    EXPECT_GT(failures, 2);
}

}  // namespace
}  // namespace ql
