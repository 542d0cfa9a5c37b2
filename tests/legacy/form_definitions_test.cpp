/*
 * Tests ParseFormDefinitions, which reads a definition file, in an 8-bit code page or in UTF-16,
 * into forms with a name, an identifier and fields. Each test builds file bytes with
 * DefinitionFile and checks the status, the failing line on errors, and the forms kept. The cases
 * cover comments and stray lines, markers in any case, type names, limits on lengths and counts,
 * the signature line, code-page decoding and the 512-byte line limit.
 */
#include "legacy/form_definitions.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "legacy/legacy_writer.h"

namespace ql {
namespace {

using test::Bytes;
using test::DefinitionFile;

// Windows1252 is the code page used to decode narrow files.
FormDefinitions Parse(const Bytes& bytes) { return ParseFormDefinitions(bytes, Windows1252()); }

FormDefinitions Parse(const std::vector<std::u16string>& lines, bool wide = false) {
    return Parse(DefinitionFile(lines, wide));
}

// The parameter is DefinitionFile's wide flag, so each case runs on the same lines in both
// encodings.
class EitherEncoding : public ::testing::TestWithParam<bool> {};

TEST_P(EitherEncoding, ReadsFormsBetweenCommentsAndBlankLines) {
    const FormDefinitions read = Parse(
        {
            u"; forms of the bank",
            u"",
            u"stray text outside a form is ignored",
            u"<myform>   ",
            u"Bank login ; its name",
            u"1001",
            u"3",
            u"500 QLF_DEFAULT User name",
            u"  \t ",
            u"501\tQLF_PIN   Pass word ; masked",
            u"<ENDFORM>",
            u"<MyForm>",
            u"Second",
            u"  2000",
            u"",
            u"12",
            u"7 QLF_DATE Opened",
            u"<EndForm>",
        },
        GetParam());
    ASSERT_EQ(read.status, FormDefinitionStatus::Ok) << read.line;
    ASSERT_EQ(read.forms.size(), 2u);
    const LegacyForm& bank = read.forms[0];
    // Text from ';' on is cut and trailing blanks are trimmed, so "Bank login ; its name" gives
    // "Bank login".
    EXPECT_EQ(bank.name, u"Bank login");
    EXPECT_EQ(bank.identifier, 1001);
    ASSERT_EQ(bank.fields.size(), 2u);
    EXPECT_EQ(bank.fields[0].code, 500);
    EXPECT_EQ(bank.fields[0].name, u"User name");
    // A tab works as well as spaces between the code, the type and the name.
    EXPECT_EQ(bank.fields[1].code, 501);
    EXPECT_EQ(bank.fields[1].name, u"Pass word");
    EXPECT_TRUE(bank.fields[1].masked);
    EXPECT_EQ(read.forms[1].identifier, 2000);
    EXPECT_EQ(read.forms[1].fields[0].typeCode, LEGACY_TYPE_DATE);
    // The lookup returns a pointer into the vector, or null for an unknown identifier.
    EXPECT_EQ(FindLegacyForm(read.forms, 2000), &read.forms[1]);
    EXPECT_EQ(FindLegacyForm(read.forms, 999), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Narrow, EitherEncoding, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Wide, EitherEncoding, ::testing::Values(true));

TEST(FormDefinitionsTest, TypeNamesGiveLegacyTypes) {
    const struct {
        std::u16string_view name;
        int type;
        bool masked;
    } cases[] = {
        {u"QLF_DEFAULT", 0, false},    {u"QLF_PIN", 0, true},    {u"QLF_UPPERALL", 1, false},
        {u"QLF_UPPERFIRST", 2, false}, {u"QLF_URL", 3, false},   {u"QLF_EMAIL", 15, false},
        {u"QLF_TEL", 11, false},       {u"QLF_LINK", 16, false}, {u"QLF_DATE", 8, false},
        {u"QLF_TIME", 17, false},      {u"QLF_YESNO", 9, false},
    };
    for (const auto& c : cases) {
        const FormDefinitions read =
            Parse({u"<MyForm>", u"F", u"1000", u"1", u"9 " + std::u16string(c.name) + u" Field",
                   u"<EndForm>"});
        ASSERT_EQ(read.forms.size(), 1u) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(read.forms[0].fields[0].typeCode, c.type);
        EXPECT_EQ(read.forms[0].fields[0].masked, c.masked);
    }
    // The whole line is searched, in the order of the list: the earlier name wins.
    const FormDefinitions mixed =
        Parse({u"<MyForm>", u"F", u"1000", u"1", u"9 QLF_DATE QLF_PIN", u"<EndForm>"});
    ASSERT_EQ(mixed.forms.size(), 1u);
    // QLF_PIN is earlier in the list, so it sets the type and the mask. The name is still the text
    // after the type word on the line.
    EXPECT_TRUE(mixed.forms[0].fields[0].masked);
    EXPECT_EQ(mixed.forms[0].fields[0].name, u"QLF_PIN");
}

// 999 is below the lowest accepted identifier, Empty has no field lines and Unfinished has no end
// marker. All three are dropped silently, and the read still counts as Ok.
TEST(FormDefinitionsTest, DropsFormsWithASmallIdentifierNoFieldsOrNoEnd) {
    const FormDefinitions read = Parse({
        u"<MyForm>",
        u"Too small",
        u"999",
        u"1",
        u"1 QLF_DEFAULT A",
        u"<EndForm>",
        u"<MyForm>",
        u"Empty",
        u"1002",
        u"1",
        u"<EndForm>",
        u"<MyForm>",
        u"Kept",
        u"1003",
        u"1",
        u"1 QLF_DEFAULT A",
        u"<EndForm>",
        u"<MyForm>",
        u"Unfinished",
        u"1004",
        u"1",
        u"1 QLF_DEFAULT A",
    });
    ASSERT_EQ(read.status, FormDefinitionStatus::Ok);
    ASSERT_EQ(read.forms.size(), 1u);
    EXPECT_EQ(read.forms[0].name, u"Kept");
}

TEST(FormDefinitionsTest, MalformedLinesStopTheReadAtTheirLine) {
    const struct {
        std::u16string_view identifier;
        std::u16string_view unused;
        std::u16string_view field;
        int line;
    } cases[] = {
        {u"12345678901", u"1", u"1 QLF_DEFAULT A", 10},     // identifier of 11 characters
        {u"1000", u"123", u"1 QLF_DEFAULT A", 11},          // third line of 3 characters
        {u"1000", u"1", u"1 QLF_PIN", 12},                  // no name
        {u"1000", u"1", u"1 QLF_NUMBER Amount", 12},        // no known type
        {u"1000", u"1", u"1QLF_DEFAULT A", 12},             // no blank after the code
        {u"1000", u"1", u"12345678901 QLF_DEFAULT A", 12},  // code of 11 characters
    };
    for (const auto& c : cases) {
        // Line 1 is the signature; the bad form starts at line 8.
        const FormDefinitions read =
            Parse({u"<MyForm>", u"Good", u"1000", u"1", u"1 QLF_DEFAULT A", u"<EndForm>",
                   u"<MyForm>", u"Bad", std::u16string(c.identifier), std::u16string(c.unused),
                   std::u16string(c.field), u"<EndForm>"});
        EXPECT_EQ(read.status, FormDefinitionStatus::BadLine) << c.line;
        EXPECT_EQ(read.line, c.line);
        // A bad line throws away every form read before it, the good first form included.
        EXPECT_TRUE(read.forms.empty());
    }
    // The longest accepted values.
    const FormDefinitions read =
        Parse({u"<MyForm>", u"F", u"4294967295", u"12", u"1234567890 QLF_DEFAULT A", u"<EndForm>"});
    ASSERT_EQ(read.forms.size(), 1u);
    // 4294967295 is the largest unsigned 32-bit value. Ten digits is also the longest field code
    // accepted.
    EXPECT_EQ(read.forms[0].identifier, 4294967295);
    EXPECT_EQ(read.forms[0].fields[0].code, 1234567890);
}

TEST(FormDefinitionsTest, RefusesFilesWithoutTheSignatureLine) {
    const Bytes narrow = DefinitionFile({}, false);
    const Bytes wide = DefinitionFile({}, true);
    auto prefixed = [](Bytes prefix, const Bytes& file) {
        prefix.insert(prefix.end(), file.begin(), file.end());
        return prefix;
    };
    // Anything before the signature, a signature cut short, or an empty file is refused the same
    // way.
    const Bytes cases[] = {
        prefixed({0xEF, 0xBB, 0xBF}, narrow),  // UTF-8 byte-order mark
        prefixed({0xFF, 0xFE}, wide),          // UTF-16 byte-order mark
        prefixed({' '}, narrow),
        Bytes(narrow.begin(), narrow.begin() + 20),
        Bytes(wide.begin(), wide.begin() + 75),
        {},
    };
    for (const Bytes& bytes : cases) {
        EXPECT_EQ(Parse(bytes).status, FormDefinitionStatus::NotDefinitions);
    }
    // The same files with nothing added parse.
    EXPECT_EQ(Parse(narrow).status, FormDefinitionStatus::Ok);
    EXPECT_EQ(Parse(wide).status, FormDefinitionStatus::Ok);
}

TEST(FormDefinitionsTest, CutsNamesAndFieldCounts) {
    std::vector<std::u16string> lines = {u"<MyForm>", std::u16string(70, u'n'), u"1000", u"1"};
    for (int i = 0; i < 52; ++i) {
        lines.push_back(Utf8ToUtf16(std::to_string(i)) + u" QLF_DEFAULT " +
                        std::u16string(70, u'f'));
    }
    // This 52nd line would be bad, but only the first 50 field lines are read, so it is skipped.
    lines.back() = u"bad field line beyond the fiftieth is skipped";
    lines.push_back(u"<EndForm>");
    const FormDefinitions read = Parse(lines);
    ASSERT_EQ(read.status, FormDefinitionStatus::Ok);
    ASSERT_EQ(read.forms.size(), 1u);
    // Form and field names are both cut to 63 characters.
    EXPECT_EQ(read.forms[0].name.size(), 63u);
    ASSERT_EQ(read.forms[0].fields.size(), 50u);
    EXPECT_EQ(read.forms[0].fields[49].code, 49);
    EXPECT_EQ(read.forms[0].fields[49].name.size(), 63u);
}

TEST(FormDefinitionsTest, DecodesEightBitTextWithTheCodePage) {
    Bytes bytes = DefinitionFile(
        {u"<MyForm>", u"Caf\u00E9 \x80", u"1000", u"1", u"1 QLF_DEFAULT \x99", u"<EndForm>"},
        false);
    const FormDefinitions read = Parse(bytes);
    ASSERT_EQ(read.forms.size(), 1u);
    // Narrow bytes go through the code page, so 0x80 and 0x99 come back as U+20AC and U+2122.
    EXPECT_EQ(read.forms[0].name, u"Caf\u00E9 \u20AC");
    EXPECT_EQ(read.forms[0].fields[0].name, u"\u2122");
}

TEST(FormDefinitionsTest, ALineLongerThan512BytesContinuesOnTheNext) {
    // The field line's first 512 bytes are one line and its rest another, a bad field line.
    const std::u16string longName(600, u'x');
    const FormDefinitions read =
        Parse({u"<MyForm>", u"F", u"1000", u"1", u"1 QLF_DEFAULT " + longName, u"<EndForm>"});
    EXPECT_EQ(read.status, FormDefinitionStatus::BadLine);

    // In UTF-16, 512 bytes are 256 characters.
    const FormDefinitions wide = Parse(
        {u"<MyForm>", std::u16string(256, u'n') + u"1000", u"1", u"1 QLF_DEFAULT A", u"<EndForm>"},
        true);
    ASSERT_EQ(wide.status, FormDefinitionStatus::Ok);
    ASSERT_EQ(wide.forms.size(), 1u);
    EXPECT_EQ(wide.forms[0].identifier, 1000);
}

}  // namespace
}  // namespace ql
