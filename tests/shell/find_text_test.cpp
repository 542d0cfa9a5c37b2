/*
 * Checks InterpretFindText, which maps the find box text to an action. A whole text of "::" plus a
 * command name, in any ASCII case, runs that command. One unit or less is too short. Anything else
 * becomes a search, cut to 48 units when longer.
 */
#include "shell/find_text.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

// One find box text, the action expected and whether the box is emptied.
struct Case {
    std::u16string_view box;
    FindAction action;
    bool emptiesBox;
};

TEST(FindText, HiddenCommandsMatchTheWholeTextInAnyCaseAndEverythingElseIsSearched) {
    const Case cases[] = {
        {u"", FIND_TOO_SHORT, false},
        {u"v", FIND_TOO_SHORT, false},
        {u"::reset", FIND_RESET, false},
        {u"::RESET", FIND_RESET, false},
        {u"::Reset", FIND_RESET, false},
        {u"::syncdate", FIND_SYNC_DATE, false},
        {u"::sync", FIND_SYNC, false},
        {u"::Language", FIND_LANGUAGE, true},
        {u"::lines", FIND_LINES, true},
        {u"::CleanWallet", FIND_CLEAN_WALLET, true},
        {u" ::reset", FIND_SEARCH, false},   // a leading blank makes it a search
        {u"::reset ", FIND_SEARCH, false},
        {u"::syncd", FIND_SEARCH, false},
        {u"::", FIND_SEARCH, false},
        {u"  ", FIND_SEARCH, false},        // passes the length check, finds nothing
        {u"visa", FIND_SEARCH, false},
        {u"::\u0130NES", FIND_SEARCH, false},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        const FindPlan plan = InterpretFindText(c.box);
        // Narrows each unit to a char only to label failures.
        const std::string shown(c.box.begin(), c.box.end());
        EXPECT_EQ(plan.action, c.action) << shown;
        EXPECT_EQ(plan.emptiesBox, c.emptiesBox) << shown;
        // Only search plans are checked for their text, which must equal the box unchanged.
        if (c.action == FIND_SEARCH) {
            EXPECT_EQ(plan.text, c.box) << shown;
        }
        // No text in this table is longer than 48 units, so none is cut.
        EXPECT_FALSE(plan.textCut) << shown;
    }
}

TEST(FindText, ASearchTextLongerThan48IsCutAndPutBack) {
    const std::u16string sixty(60, u'x');
    // 60 units go past the limit; the plan keeps the first 48.
    const FindPlan plan = InterpretFindText(sixty);
    EXPECT_EQ(plan.action, FIND_SEARCH);
    EXPECT_TRUE(plan.textCut);
    EXPECT_EQ(plan.text, std::u16string(48, u'x'));
    // Exactly 48 units is within the limit and is not cut.
    const FindPlan exact = InterpretFindText(std::u16string(48, u'y'));
    EXPECT_FALSE(exact.textCut);
    EXPECT_EQ(exact.text.size(), 48u);
}

}  // namespace
}  // namespace ql
