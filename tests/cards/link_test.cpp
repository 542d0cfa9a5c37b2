/*
 * Tests the link helpers. ClassifyLink sorts free text into phone, e-mail, web address or no link,
 * and returns a cleaned copy. LinkOfField lets a field's type decide the kind. The remaining
 * helpers build the strings handed to the shell and the browser. Most cases are tables checked in
 * a loop, with the input as the failure message.
 */
#include "cards/link.h"

#include <gtest/gtest.h>

#include "cards/card_field.h"

namespace ql {
namespace {

TEST(ClassifyLinkTest, SortsTextByItsShape) {
    struct Case {
        std::u16string_view text;
        LinkKind kind;
        std::u16string_view cleaned;
    };
    const Case cases[] = {
        {u"  +1 (555) 123-4567", LINK_TEL, u"+1 (555) 123-4567"},        // 11 digits of 17
        {u"123456abcd", LINK_TEL, u"123456abcd"},                        // exactly 60 %
        {u"12345abcd", LINK_NONE, u""},                                  // 5 of 9: short of 60 %
        {u"Jane.Doe@Example.COM", LINK_EMAIL, u"Jane.Doe@Example.COM"},  // not lower-cased
        {u"a.b@host", LINK_NONE, u""},                                   // no dot after the @
        {u"Mail.Example.COM", LINK_WEB, u"mail.example.com"},
        {u"WWW.example", LINK_WEB, u"www.example"},
        {u"HTTPS://x", LINK_WEB, u"https://x"},
        {u"ftp:files", LINK_WEB, u"ftp:files"},
        {u"well-known", LINK_NONE, u""},
        {u"example.com", LINK_NONE, u""},  // one dot is not enough
        {u"", LINK_NONE, u""},
        {u"    ", LINK_NONE, u""},
        {u" \t1", LINK_NONE, u""},  // only blanks are skipped: 1 digit of 2
    };
    for (const Case& c : cases) {
        const ClassifiedLink link = ClassifyLink(c.text);
        // The narrowing copy only labels failures; characters outside one byte would show garbled.
        const std::string shown(c.text.begin(), c.text.end());
        EXPECT_EQ(link.kind, c.kind) << shown;
        if (c.kind != LINK_NONE) {
            EXPECT_EQ(link.text, c.cleaned) << shown;
        }
    }
}

TEST(ClassifyLinkTest, LooksAtTheFirst1023CharactersOnly) {
    std::u16string text(1023, u'x');
    EXPECT_EQ(ClassifyLink(text + u"www.").kind, LINK_NONE);
    text.replace(0, 4, u"www.");
    const ClassifiedLink link = ClassifyLink(text + u"tail");
    EXPECT_EQ(link.kind, LINK_WEB);
    EXPECT_EQ(link.text.size(), 1023u);
}

// Stands for a platform whose lower-casing knows more than A-Z.
class GermanLowerLocale : public FixedLocale {
  public:
    // Does the base lowering first, then also maps Ä to ä.
    void ToLowerInto(std::u16string_view text, std::u16string& lower) const override {
        FixedLocale::ToLowerInto(text, lower);
        for (char16_t& c : lower) {
            if (c == u'\u00C4') c = u'\u00E4';
        }
    }
};

TEST(ClassifyLinkTest, LowerCasesWithTheLocale) {
    const GermanLowerLocale locale;
    // Only the locale given here maps Ä to ä, so the result proves ClassifyLink lowers text
    // through the locale it is passed.
    EXPECT_EQ(ClassifyLink(u"www.\u00C4rzte.DE", locale).text, u"www.\u00E4rzte.de");
}

TEST(LinkOfFieldTest, TypeDecidesWhatAValueOpens) {
    struct Case {
        uint32_t type;
        std::u16string_view value;
        LinkKind kind;
    };
    // URL, EMAIL and TEL force their kind whatever the value says, and QLF_LINK classifies the
    // value. A default field never links, even to a web address. An empty value gives no link even
    // for a URL field.
    const Case cases[] = {
        {QLF_URL, u"example", LINK_WEB}, {QLF_EMAIL, u"someone", LINK_EMAIL},
        {QLF_TEL, u"call me", LINK_TEL}, {QLF_LINK, u"a@b.c", LINK_EMAIL},
        {QLF_LINK, u"plain", LINK_NONE}, {QLF_DEFAULT, u"www.example.com", LINK_NONE},
        {QLF_URL, u"", LINK_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOfField(c.type, c.value).kind, c.kind) << c.type;
}

TEST(OpeningLinks, WhatTheShellIsAsked) {
    EXPECT_EQ(MailtoAddress(u"jane@example.com"), u"mailto:jane@example.com");
    EXPECT_EQ(BrowserProbePath(u"C:\\Temp"), u"C:\\Temp\\ql.htm");
    // A trailing backslash on the folder is not doubled.
    EXPECT_EQ(BrowserProbePath(u"C:\\Temp\\"), u"C:\\Temp\\ql.htm");
}

TEST(OpeningLinks, AnAddressStaysOneBrowserArgument) {
    struct Case {
        std::u16string_view address, parameters;
    };
    // The address is wrapped in quotes. An embedded quote becomes %22 so it cannot end the
    // argument. A trailing backslash is doubled so it cannot escape the closing quote.
    const Case cases[] = {
        {u"http://example.com/a b", u"\"http://example.com/a b\""},
        {u"x\" --new-flag \"y", u"\"x%22 --new-flag %22y\""},
        {u"C:\\pages\\", u"\"C:\\pages\\\\\""},
    };
    for (const Case& c : cases) EXPECT_EQ(BrowserParameters(c.address), c.parameters);
}

}  // namespace
}  // namespace ql
