/*
 * Checks UTF-8 and UTF-16 conversion both ways, how broken input is replaced, bounded copies, the
 * ASCII case helpers, the seeded Random sequence and the order of the English string table.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/random.h"
#include "base/strings.h"

namespace ql {
namespace {

TEST(Text, Utf8AndUtf16RoundTrip) {
    const std::u16string samples[] = {u"", u"plain", u"K\u00E4rtchen \u2013 \u20AC",
                                      u"\U0001F511 key"};
    for (const auto& s : samples) EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
    EXPECT_EQ(Utf16ToUtf8(u"\u00E4"), "\xC3\xA4");
}

TEST(Text, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");                         // cut in the middle
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");                         // overlong
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Text, BoundedBuffersAlwaysTerminate) {
    char16_t buffer[5];
    // A buffer of 5 holds 4 letters and the terminator; the rest of the source is dropped.
    CopyBounded(buffer, 5, u"abcdefgh");
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(BoundedLength(buffer, 5), 4u);
    // With no terminator inside the buffer, BoundedLength stops at the capacity of 3 instead of
    // reading past it.
    const char16_t full[3] = {u'x', u'y', u'z'};  // no terminator inside the buffer
    EXPECT_EQ(BoundedLength(full, 3), 3u);
}

TEST(Text, AsciiCaseIsIgnoredWhereAsked) {
    EXPECT_TRUE(EqualsIgnoreAsciiCase(u"Forms.QLX", u"forms.qlx"));
    EXPECT_TRUE(EndsWithIgnoreAsciiCase(u"C:\\x\\Forms.QLX", u".qlx"));
    // A text shorter than the suffix never matches.
    EXPECT_FALSE(EndsWithIgnoreAsciiCase(u"qlx", u".qlx"));
}

TEST(RandomNumbers, StayInRangeAndRepeatForASeed) {
    Random a(12345), b(12345);
    for (int i = 0; i < 1000; ++i) {
        const int n = a.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 32767);
        // Two generators with the same seed must give the same numbers, each within 0 to 32767.
        ASSERT_EQ(n, b.Next());
    }
    Random c(1);
    EXPECT_EQ(c.Next(), 41);  // the classic sequence for seed 1 starts 41, 18467, 6334
    EXPECT_EQ(c.Next(), 18467);
    EXPECT_EQ(c.Next(), 6334);
}

TEST(NumberedStrings, EnglishTableIsSortedAndFound) {
    // The ids must rise strictly, which also rules out a duplicate id.
    for (std::size_t i = 1; i < kEnglishStringsCount; ++i) {
        EXPECT_LT(kEnglishStrings[i - 1].id, kEnglishStrings[i].id);
    }
    EXPECT_EQ(EnglishString(20706), u"New Card");
    // An id missing from the table gives an empty text.
    EXPECT_TRUE(EnglishString(19999).empty());
}

}  // namespace
}  // namespace ql
