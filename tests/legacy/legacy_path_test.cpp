/*
 * Checks the legacy path helpers: which names count as old wallets by a .wal ending in any case,
 * where the new .ql5 wallet is placed, and how paths are split and joined with either backslashes
 * or slashes.
 */
#include "legacy/legacy_path.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(LegacyPathTest, RecognisesLegacyWallets) {
    const struct {
        std::u16string_view path;
        bool legacy;
    } cases[] = {
        {u"C:\\Wallets\\Home.WAL", true},
        {u"ab.wal", true},
        {u"a.wal", false},
        {u"C:\\x.wal.bak", false},
        {u"C:\\x.wa", false},
        {u"C:\\walwal", false},
        {u"C:\\x.ql5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLegacyWalletPath(c.path), c.legacy);
}

TEST(LegacyPathTest, TheNewWalletGoesBesideTheOldOne) {
    EXPECT_EQ(NewWalletPathFor(u"C:\\Wallets\\Home.wal"), u"C:\\Wallets\\Home.ql5");
    // Only the last extension is replaced, and its case does not matter.
    EXPECT_EQ(NewWalletPathFor(u"/tmp/my.old.WAL"), u"/tmp/my.old.ql5");
}

TEST(LegacyPathTest, SplitsAndJoinsFoldersOfEitherKind) {
    EXPECT_EQ(FileNamePart(u"C:\\Wallets\\Home.wal"), u"Home.wal");
    EXPECT_EQ(FileNamePart(u"Home.wal"), u"Home.wal");
    EXPECT_EQ(FolderPart(u"C:\\Wallets\\Home.wal"), u"C:\\Wallets\\");
    EXPECT_EQ(FolderPart(u"/tmp/a/Home.wal"), u"/tmp/a/");
    EXPECT_EQ(FolderPart(u"Home.wal"), u"");
    EXPECT_EQ(FolderWithoutSeparator(u"C:\\Wallets\\Home.wal"), u"C:\\Wallets");
    EXPECT_EQ(JoinPath(u"C:\\Prog\\", u"f.ccd"), u"C:\\Prog\\f.ccd");
    EXPECT_EQ(JoinPath(u"/opt/prog/", u"f.ccd"), u"/opt/prog/f.ccd");
}

}  // namespace
}  // namespace ql
