/*
 * Checks the Windows-1252 converter both ways: single bytes against fixed characters, a round trip
 * of all 256 byte values, and '?' in place of characters the page cannot hold.
 */
#include "legacy/code_page.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(Windows1252Test, MapsTheSpecialRangeBothWays) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    // 0x81 and 0x9D map to the code points with the same number, so they round-trip like the rest.
    const Case cases[] = {
        {0x41, u'A'},      {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'},
        {0x9F, u'\u0178'}, {0x81, u'\u0081'}, {0x9D, u'\u009D'}, {0xA0, u'\u00A0'},
        {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Windows1252().ToUtf16(byte), std::u16string(1, c.character)) << int(c.byte);
        std::string back;
        EXPECT_TRUE(Windows1252().FromUtf16(std::u16string(1, c.character), back));
        EXPECT_EQ(back, byte) << int(c.byte);
    }
}

TEST(Windows1252Test, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string back;
    EXPECT_TRUE(Windows1252().FromUtf16(Windows1252().ToUtf16(all), back));
    EXPECT_EQ(back, all);
}

TEST(Windows1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    std::string bytes;
    // U+0080 is a control character that 1252 gives to the euro sign's byte instead.
    for (const std::u16string text : {u"\u0080", u"\u20AD", u"\xD83D\xDE00"}) {
        // A surrogate pair also fails.
        EXPECT_FALSE(Windows1252().FromUtf16(text, bytes));
    }
    // After a failure, conversion goes on and writes '?' for each character it cannot map, while
    // still returning false.
    EXPECT_FALSE(Windows1252().FromUtf16(u"a\u0100b", bytes));
    EXPECT_EQ(bytes, "a?b");
}

}  // namespace
}  // namespace ql
