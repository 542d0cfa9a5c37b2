/*
 * Tests the four-entry recent-files list. Add puts a path first and drops an entry differing only
 * in letter case. Load and Save move the list through numbered MRU values of a registry key. The
 * menu helpers shorten long paths and number the entries.
 */
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include "base/memory_registry.h"

namespace ql {
namespace {

std::vector<std::u16string> Entries(const RecentFiles& list) {
    std::vector<std::u16string> out;
    std::u16string path;
    // Get returns false past the last entry, which ends the loop.
    for (std::size_t k = 0; list.Get(k, path); ++k) out.push_back(path);
    return out;
}

TEST(RecentFiles, AddPutsThePathFirstDropsItsCaseVariantAndKeepsFour) {
    RecentFiles list;
    for (const char16_t* path : {u"C:\\a.ql5", u"C:\\b.ql5", u"C:\\c.ql5", u"C:\\d.ql5"})
        list.Add(path);
    EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"C:\\d.ql5", u"C:\\c.ql5",
                                                          u"C:\\b.ql5", u"C:\\a.ql5"}));
    list.Add(u"c:\\B.QL5");  // the third entry, in other letters: to the top, the rest in order
    EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"c:\\B.QL5", u"C:\\d.ql5",
                                                          u"C:\\c.ql5", u"C:\\a.ql5"}));
    list.Add(u"C:\\e.ql5");  // a fifth pushes the oldest out
    EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"C:\\e.ql5", u"c:\\B.QL5",
                                                          u"C:\\d.ql5", u"C:\\c.ql5"}));
    std::u16string path;
    EXPECT_FALSE(list.Get(4, path));
}

TEST(RecentFiles, LoadSkipsGapsAndSaveRenumbersAndDropsStoredPasswords) {
    MemoryRegistry registry;
    auto key = registry.CreateKey(RegistryRoot::CurrentUser, u"K");
    ASSERT_TRUE(key);
    key->WriteString(u"MRU1", u"C:\\one.ql5");
    key->WriteString(u"MRU2", u"");
    key->WriteString(u"MRU3", u"C:\\three.ql5");
    key->WriteString(u"MRU1Pass", u"secret");
    key->WriteDword(u"MRU4", 7);  // not a string
    // Load keeps only non-empty string values in number order, so the empty MRU2 and the DWORD
    // MRU4 are skipped.
    RecentFiles list;
    list.Load(*key);
    EXPECT_EQ(Entries(list),
              (std::vector<std::u16string>{u"C:\\one.ql5", u"C:\\three.ql5"}));
    // Save renumbers the two kept entries as MRU1 and MRU2 and removes the rest: MRU3, the DWORD
    // MRU4 and MRU1Pass.
    list.Save(*key);
    std::u16string value;
    ASSERT_TRUE(key->ReadString(u"MRU2", value, 260));
    EXPECT_EQ(value, u"C:\\three.ql5");
    EXPECT_FALSE(key->ReadString(u"MRU3", value, 260));
    EXPECT_FALSE(key->ReadString(u"MRU1Pass", value, 260));
    uint32_t number = 0;
    EXPECT_FALSE(key->ReadDword(u"MRU4", number));
}

TEST(RecentFiles, MenuNamesAreShortenedAtTheFileNamesLastDotAndShowAmpersands) {
    const struct {
        std::u16string path;
        std::u16string shown;
    } cases[] = {
        {u"C:\\Wallets\\Home.ql5", u"C:\\Wallets\\Home"},
        {u"C:\\My.Docs\\Home", u"C:\\My.Docs\\Home"},  // a dot in a folder is no extension
        {u"C:\\Tom & Jerry\\Home.v2.ql5", u"C:\\Tom & Jerry\\Home.v2"},
        // a long local path: the leading folders that fit, "\...\", the name
        {u"C:\\Users\\Someone\\Documents\\Quiverleaf\\Archive\\Older\\Years\\2004\\Family.ql5",
         u"C:\\Users\\Someone\\Documents\\Quiverleaf\\...\\Family"},
        {u"C:\\" + std::u16string(60, u'x') + u"\\Wallet.ql5",
         u"C:\\...\\Wallet"},
        {u"\\\\server\\share\\" + std::u16string(45, u'f') + u"\\Wallet.ql5",
         u"\\\\server\\share\\...\\Wallet"},
        // the drive and the name alone are too long
        {u"C:\\" + std::u16string(10, u'a') + u"\\" + std::u16string(50, u'n') + u".ql5",
         u"C:\\...\\" + std::u16string(50, u'n')},
        {u"C:\\" + std::u16string(30, u'a') + u"\\" + std::u16string(30, u'n') + u".ql5",
         u"C:\\...\\" + std::u16string(30, u'n')},
    };
    for (const auto& c : cases) {
        const std::string shown(c.path.begin(), c.path.end());
        EXPECT_EQ(ShortenRecentPath(c.path), c.shown) << shown;
    }
    // Index 2 shows as &3, and a single & in the path is doubled so the menu does not take it as
    // an access key.
    EXPECT_EQ(RecentMenuText(2, u"C:\\Tom & Jerry\\Home.ql5"), u"&3 C:\\Tom && Jerry\\Home");
}

}  // namespace
}  // namespace ql
