// The system locale under Wine: pictures that mix date and time letters go through both
// formatters and come back in one piece.
#include <gtest/gtest.h>

#include "base/locale.h"

namespace ql {
namespace {

TEST(Win32Locale, MixedPicturesFormatThroughBothFormatters) {
    const Locale& locale = UserLocale();
    const SystemTime t = MakeTime(2024, 3, 5, 15, 7, 9);
    EXPECT_EQ(locale.Format(t, u"yyyy-MM-dd HH:mm:ss"), u"2024-03-05 15:07:09");
    EXPECT_EQ(locale.Format(t, u"HH'h' d/M"), u"15h 5/3");
    EXPECT_EQ(locale.Format(SystemTime{}, u"yyyy"), u"");
}

TEST(Win32Locale, AnswersComeFromTheSystem) {
    const Locale& locale = UserLocale();
    EXPECT_FALSE(locale.ShortDatePattern().empty());
    EXPECT_FALSE(locale.TimePattern().empty());
    EXPECT_FALSE(locale.TimeSeparator().empty());
    EXPECT_NE(locale.AnsiCodePage(), 0u);
    EXPECT_EQ(locale.ToLower(u"WWW.EXAMPLE.COM"), u"www.example.com");
}

TEST(Win32Locale, LowerCasesIntoAReusedBuffer) {
    const Locale& locale = UserLocale();
    std::u16string lower = u"a longer text that was there before";
    locale.ToLowerInto(u"\u00C4RZTE Ok", lower);
    EXPECT_EQ(lower, u"\u00E4rzte ok");
    locale.ToLowerInto(u"", lower);
    EXPECT_EQ(lower, u"");
}

}  // namespace
}  // namespace ql
