/*
 * Checks that LookUpMenuText finds a menu text's string id despite & access keys, a trailing
 * "...", or letter case, and returns 0 for empty or non-matching text, including a longer text
 * that merely starts with a known one. Each of the 66 table entries must have a distinct id, an
 * English string, and find itself.
 */
#include "shell/menu_text.h"

#include <gtest/gtest.h>

#include <set>

#include "base/strings.h"

namespace ql {
namespace {

TEST(MenuText, ItemTextsAreFoundWithoutAccessKeysDotsOrCase) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"New Card", 20706},
        {u"New &Card", 20706},
        {u"&Open...", 20715},
        {u"E&xit", 20709},
        {u"text/colors", 20753},
        {u"Save to &My Forms", 20769},
        {u"Check for &Updates", 20585},
        {u"MOVE DOWN", 28724},
        {u"&File", 0},
        {u"New Card Now", 0},
        {u"", 0},
    };
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(LookUpMenuText(text), id) << std::string(text, text + 3);
    }
}

TEST(MenuText, EveryEntryIsDistinctAndHasAnEnglishString) {
    ASSERT_EQ(MenuTextTable.size(), 66u);
    std::set<int> ids;
    for (const MenuText& entry : MenuTextTable) {
        EXPECT_TRUE(ids.insert(entry.stringId).second) << entry.stringId;
        EXPECT_FALSE(EnglishString(entry.stringId).empty()) << entry.stringId;
        EXPECT_EQ(LookUpMenuText(entry.english), entry.stringId);
    }
}

}  // namespace
}  // namespace ql
