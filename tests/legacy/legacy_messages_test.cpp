/*
 * Checks LegacyResultMessage, which turns a conversion result code into a message text and an
 * icon, using a string lookup passed in so that the texts stay short and fixed. The expected texts
 * show the pattern: the result's text, then the old file's name and folder filled into a bracketed
 * template, and for some codes an Error line with a two-digit number. A separate test shows the
 * built-in English text used when the lookup has none.
 */
#include "legacy/legacy_messages.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "legacy/legacy_result.h"

namespace ql {
namespace {

// A string lookup handed to LegacyResultMessage. It returns fixed short texts for the listed ids
// and an empty text for any other.
std::u16string_view FakeText(int id) {
    switch (id) {
        case 20500:
            return u"Error";
        case 22013:
            return u"[%s in %s]";
        case 22014:
            return u"Wrong password";
        case 22015:
            return u"Failed";
        case 22016:
            return u"Cannot create";
        case 22017:
            return u"Exists";
        case 22018:
            return u"No folders";
        case 22019:
            return u"Made %s";
        case 22022:
            return u"Copy to %s";
        case 22023:
            return u"Written in part";
        default:
            return u"";
    }
}

// A lookup that never finds a text, which forces the built-in English fallback.
std::u16string_view NoText(int) { return u""; }

TEST(LegacyMessagesTest, EachResultHasItsMessage) {
    const struct {
        int result;
        std::u16string_view text;
        MessageIcon icon;
    } cases[] = {
        {LEGACY_CONVERTED, u"Made Home.ql5", MessageIcon::Information},
        {LEGACY_MISSING_ARGUMENT, u"Failed[Home.wal in C:\\W]\nError: 01", MessageIcon::Stop},
        {LEGACY_WRONG_PASSWORD, u"Wrong password\n[Home.wal in C:\\W]", MessageIcon::Stop},
        {LEGACY_CANNOT_OPEN, u"Failed[Home.wal in C:\\W]\nError: 03", MessageIcon::Stop},
        {LEGACY_NOT_LEGACY, u"Failed\n[Home.wal in C:\\W]", MessageIcon::Stop},
        {LEGACY_NO_MEMORY, u"Failed[Home.wal in C:\\W]\nError: 06", MessageIcon::Stop},
        {LEGACY_TARGET_EXISTS, u"Exists[Home.wal in C:\\W]", MessageIcon::Stop},
        {LEGACY_CREATE_FAILED, u"Cannot create[Home.wal in C:\\W]\nError: 08", MessageIcon::Stop},
        {LEGACY_NO_FOLDERS, u"No folders[Home.wal in C:\\W]", MessageIcon::Information},
        {LEGACY_NO_DEFINITIONS, u"Copy to C:\\Prog", MessageIcon::Stop},
        {LEGACY_WRITE_FAILED, u"Written in part[Home.wal in C:\\W]\nError: 11", MessageIcon::Stop},
    };
    for (const auto& c : cases) {
        const LegacyMessage message = LegacyResultMessage(
            c.result, u"C:\\W\\Home.wal", u"C:\\W\\Home.ql5", u"C:\\Prog\\", FakeText);
        EXPECT_EQ(message.text, c.text) << c.result;
        EXPECT_EQ(message.icon, c.icon) << c.result;
    }
}

TEST(LegacyMessagesTest, AMissingDefinitionsTextFallsBackToBuiltInEnglish) {
    EXPECT_EQ(
        LegacyResultMessage(LEGACY_NO_DEFINITIONS, u"C:\\W\\Home.wal", u"", u"C:\\Prog", NoText)
            .text,
        u"Could not find associated custom form (*.ccd) definition file for "
        u"conversion.\n\nPlease copy to the C:\\Prog folder and try again.");
}

TEST(LegacyMessagesTest, EnglishHasEveryText) {
    for (const int id : {IDS_LEGACY_OFFER, IDS_LEGACY_HEADING, IDS_LEGACY_WRONG_PASSWORD,
                         IDS_LEGACY_FAILED, IDS_LEGACY_CREATE_FAILED, IDS_LEGACY_TARGET_EXISTS,
                         IDS_LEGACY_NO_FOLDERS, IDS_LEGACY_CONVERTED, IDS_LEGACY_NO_DEFINITIONS,
                         IDS_LEGACY_WRITE_FAILED, IDS_LEGACY_NOTES_FIELD}) {
        EXPECT_FALSE(EnglishString(id).empty()) << id;
    }
    // Without a lookup argument the default texts are used, and the converted message must still
    // name the new file.
    const std::u16string text =
        LegacyResultMessage(LEGACY_CONVERTED, u"/w/Home.wal", u"/w/Home.ql5", u"/p").text;
    EXPECT_NE(text.find(u"Home.ql5"), std::u16string::npos);
}

}  // namespace
}  // namespace ql
