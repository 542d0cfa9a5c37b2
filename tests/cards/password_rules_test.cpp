/*
 * Tests the password entry rules. Checks on a new password and its confirmation come in a fixed
 * order, and a two-minute countdown can be restarted. On-screen digit buttons edit text at the
 * caret, and failed attempts are counted to decide when to offer a hint. Each table pins one rule;
 * stringId 0 with MessageIcon::None means the password passes.
 */
#include "cards/password_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace ql {
namespace {

TEST(PasswordRules, NewPasswordChecksComeInOrder) {
    const struct {
        const char16_t* password;
        const char16_t* confirmation;
        int stringId;
        MessageIcon icon;
    } cases[] = {
        {u"", u"", 27003, MessageIcon::Stop},
        {u"", u"abc", 27003, MessageIcon::Stop},
        {u"abcd", u"abc", 27004, MessageIcon::Exclamation},  // lengths first
        {u"ab", u"abc", 27004, MessageIcon::Exclamation},
        {u"ab", u"ab", 27007, MessageIcon::Stop},
        {u"ab", u"xy", 27007, MessageIcon::Stop},  // too short before different
        {u"abc", u"abd", 27004, MessageIcon::Exclamation},
        {u"Abc", u"abc", 27004, MessageIcon::Exclamation},  // case matters
        {u"abc", u"abc", 0, MessageIcon::None},
    };
    for (const auto& c : cases) {
        const PasswordProblem problem = CheckNewPassword(c.password, c.confirmation);
        EXPECT_EQ(problem.stringId, c.stringId) << std::string(c.password, c.password + 2);
        EXPECT_EQ(problem.icon, c.icon);
    }
}

TEST(PasswordRules, CountdownEndsAfterTwoMinutesAndRestarts) {
    PasswordCountdown countdown;
    // Tick returns true once time is up. The first 119 ticks report nothing.
    for (int second = 1; second < 120; ++second) ASSERT_FALSE(countdown.Tick()) << second;
    countdown.Restart();
    // Restart sets the count back to 120 seconds; the 120th tick after it ends the countdown, and
    // further ticks keep returning true.
    EXPECT_EQ(countdown.Seconds(), 120);
    for (int second = 1; second < 120; ++second) ASSERT_FALSE(countdown.Tick());
    EXPECT_TRUE(countdown.Tick());
    EXPECT_TRUE(countdown.Tick());  // stays up
}

TEST(PasswordRules, DigitButtonsTypeAtTheCaret) {
    const struct {
        const char16_t* text;
        std::size_t start, end;
        char16_t c;
        bool typed;
        const char16_t* result;
        std::size_t caret;
    } cases[] = {
        {u"", 0, 0, u'7', true, u"7", 1},
        {u"1234", 2, 2, u'9', true, u"12934", 3},  // in the middle
        {u"1234", 1, 3, u'0', true, u"104", 2},    // replaces the selection
        {u"1234", 3, 1, u'0', true, u"104", 2},    // selection made backwards
        {u"1234", 9, 9, u'5', true, u"12345", 5},  // caret beyond the end
        {u"123456789012345678901234", 24, 24, u'5', false, u"123456789012345678901234", 24},
        {u"123456789012345678901234", 0, 1, u'5', true, u"523456789012345678901234", 1},
    };
    for (const auto& c : cases) {
        EditText edit{c.text, c.start, c.end};
        EXPECT_EQ(TypeAtCaret(edit, c.c, kMaxPasswordLength), c.typed);
        EXPECT_EQ(edit.text, c.result);
        if (c.typed) {
            EXPECT_EQ(edit.selectionStart, c.caret);
            EXPECT_EQ(edit.selectionEnd, c.caret);
        }
    }
}

TEST(PasswordRules, BackDeletesLikeBackspace) {
    const struct {
        const char16_t* text;
        std::size_t start, end;
        const char16_t* result;
        std::size_t caret;
    } cases[] = {
        {u"1234", 4, 4, u"123", 3}, {u"1234", 2, 2, u"134", 1}, {u"1234", 0, 0, u"1234", 0},
        {u"1234", 1, 3, u"14", 1},  {u"", 0, 0, u"", 0},
    };
    for (const auto& c : cases) {
        EditText edit{c.text, c.start, c.end};
        DeleteBeforeCaret(edit);
        EXPECT_EQ(edit.text, c.result);
        EXPECT_EQ(edit.selectionStart, c.caret);
        EXPECT_EQ(edit.selectionEnd, c.caret);
    }
}

TEST(PasswordRules, ButtonsAndTitle) {
    // Button ids 1400 to 1409 map to the digits 0 to 9; any id outside that range gives 0.
    EXPECT_EQ(DigitOfButton(1400), u'0');
    EXPECT_EQ(DigitOfButton(1409), u'9');
    EXPECT_EQ(DigitOfButton(1399), 0);
    EXPECT_EQ(DigitOfButton(1410), 0);
    EXPECT_EQ(PinPadTitle(u"Enter Password", u"Home"), u"Enter Password (Home)");
    // With an empty name the title has no parentheses.
    EXPECT_EQ(PinPadTitle(u"Enter Password", u""), u"Enter Password");
}

TEST(PasswordRules, TheHintIsOfferedOnceFromTheFifthFailure) {
    // Record(true) returns true only on the fifth failure, not before or after it. Record(false)
    // never offers the hint.
    FailedAttempts withHint;
    for (int failure = 1; failure <= 4; ++failure) EXPECT_FALSE(withHint.Record(true));
    EXPECT_TRUE(withHint.Record(true));
    EXPECT_FALSE(withHint.Record(true));
    EXPECT_EQ(withHint.Failures(), 6);

    FailedAttempts noHint;
    for (int failure = 1; failure <= 6; ++failure) EXPECT_FALSE(noHint.Record(false));
}

}  // namespace
}  // namespace ql
