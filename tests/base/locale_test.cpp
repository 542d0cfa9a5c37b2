/*
 * Checks FormatPicture's date and time letters, quoting and handling of invalid times using the
 * English names. It also checks that SplitPicture keeps each token's source text, and checks the
 * defaults of a fresh FixedLocale.
 */
#include "base/locale.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(LocalePictures, WriteEveryPictureLetter) {
    const SystemTime afternoon = MakeTime(2024, 3, 5, 15, 7, 9);  // a Tuesday
    const SystemTime morning = MakeTime(2005, 11, 20, 0, 4, 0);   // a Sunday, just after midnight
    struct Case {
        SystemTime time;
        std::u16string_view picture;
        std::u16string_view expected;
    };
    // Worked examples: hour 15 gives 3 for h with PM for tt and P for t; a doubled quote gives one
    // quote both inside and outside quotes; an unclosed quote runs to the end as literal text;
    // five y letters act like four.
    const Case cases[] = {
        {afternoon, u"dddd, MMMM d, yyyy", u"Tuesday, March 5, 2024"},
        {afternoon, u"ddd dd MMM MM yy y", u"Tue 05 Mar 03 24 24"},
        {morning, u"d/M/y", u"20/11/5"},  // one y: no leading zero
        {morning, u"yyyyy", u"2005"},
        {afternoon, u"h:mm:ss tt", u"3:07:09 PM"},
        {afternoon, u"hh H HH m s t", u"03 15 15 7 9 P"},
        {morning, u"h:mm tt", u"12:04 AM"},  // midnight is 12 on the 12-hour clock
        {morning, u"HH:mm", u"00:04"},
        {afternoon, u"'Day' d 'o''clock' ''", u"Day 5 o'clock '"},
        {afternoon, u"yyyy-MM-dd'T'HH:mm", u"2024-03-05T15:07"},
        {afternoon, u"d 'unclosed y", u"5 unclosed y"},
    };
    const LocaleNames& names = EnglishNames();
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPicture(c.time, c.picture, names), c.expected)
            << std::string(c.picture.begin(), c.picture.end());
    }
}

TEST(LocalePictures, InvalidTimesGiveNothing) {
    const LocaleNames& names = EnglishNames();
    SystemTime damaged = MakeTime(2024, 3, 5);
    damaged.wMonth = 13;  // would index past the month names
    EXPECT_EQ(FormatPicture(damaged, u"MMMM", names), u"");
    EXPECT_EQ(FormatPicture(SystemTime{}, u"d", names), u"");
    // There is no February 30, so the date itself is invalid even though each field is in range.
    EXPECT_EQ(FormatPicture(MakeTime(2024, 2, 30), u"d", names), u"");
}

TEST(LocalePictures, DayNamesComeFromTheDateNotTheStoredWeekday) {
    SystemTime t = MakeTime(2024, 3, 5);
    // A wrong stored weekday of 6 is ignored, because FormatPicture works the weekday out from the
    // year, month and day.
    t.wDayOfWeek = 6;
    EXPECT_EQ(FormatPicture(t, u"dddd", EnglishNames()), u"Tuesday");
}

TEST(LocalePictures, SplitKeepsTheSourceOfEveryPiece) {
    // The five tokens are dd, '.', MM, the space and h. The literal of the quoted token drops the
    // quotes, while its source keeps them.
    const auto tokens = SplitPicture(u"dd'.'MM h");
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].letter, u'd');
    EXPECT_EQ(tokens[0].count, 2);
    EXPECT_EQ(tokens[1].literal, u".");
    EXPECT_EQ(tokens[1].source, u"'.'");
    EXPECT_EQ(tokens[3].source, u" ");
    EXPECT_EQ(tokens[4].letter, u'h');
}

TEST(FixedLocaleTest, StartsAsEnglishUnitedStates) {
    const FixedLocale locale;
    EXPECT_EQ(locale.ShortDatePattern(), u"M/d/yyyy");
    EXPECT_EQ(locale.TimePattern(), u"h:mm:ss tt");
    EXPECT_EQ(locale.TimeSeparator(), u":");
    EXPECT_EQ(locale.AnsiCodePage(), 1252u);
    // Only ASCII letters are lowered; the non-ASCII capital at the end is left as it was.
    EXPECT_EQ(locale.ToLower(u"WWW.Example.COM \u00C4"), u"www.example.com \u00C4");
    EXPECT_EQ(locale.Format(MakeTime(2024, 3, 5, 15, 7), u"M/d/yyyy h:mm tt"), u"3/5/2024 3:07 PM");
}

}  // namespace
}  // namespace ql
