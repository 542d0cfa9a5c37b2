/*
 * Tests CardField, which keeps its properties in a fixed byte header plus a name, a text value and
 * a list of entries. Header words are little-endian at byte offsets, and the date/time is a
 * SystemTime inside the header, so text and date replace each other. Setters compare before
 * writing and set a change bit only when the stored value really changes. ChangeType clears
 * whatever no longer fits the new type. List text separates entries with '^' and holds at most
 * kMaxListEntries entries.
 */
#include "cards/card_field.h"

#include <gtest/gtest.h>

#include "base/strings.h"

namespace ql {
namespace {

TEST(CardFieldHeader, NewFieldIsTypeOneAndOtherwiseZero) {
    const CardField field;
    CardField::Header expected{};
    // A fresh field has type 1 in byte 0 and every other header byte zero.
    expected[0] = 1;
    EXPECT_EQ(field.HeaderBytes(), expected);
    EXPECT_EQ(field.Changes(), 0u);
    EXPECT_TRUE(field.Name().empty());
    EXPECT_TRUE(field.Value().empty());
    EXPECT_TRUE(field.Entries().empty());
}

TEST(CardFieldHeader, PropertiesSitAtTheirOffsetsLittleEndian) {
    CardField field;
    field.SetType(QLF_SELECTION);
    // The name colour's third byte lands at offset 10 as 0xC0. kNoColour fills bytes 12 to 15 with
    // 0xFF.
    field.SetNameColour(0x00C00000);
    field.SetValueColour(kNoColour);
    // The SystemTime starts at byte 24: wYear at 24–25, wMonth at 26, wDayOfWeek at 28, wDay at 30
    // and wMilliseconds at 38–39.
    field.SetDateTime(MakeTime(2024, 3, 5, 15, 7, 9, 250));
    // Writing 0x01020304 at byte 56 puts the low byte 0x04 first and 0x01 at byte 59.
    field.SetHeaderWord(FIELD_BLOCKS_SIZE, 0x01020304);
    const CardField::Header& h = field.HeaderBytes();
    EXPECT_EQ(h[0], 12);
    EXPECT_EQ(h[10], 0xC0);
    EXPECT_EQ(h[12], 0xFF);
    EXPECT_EQ(h[15], 0xFF);
    EXPECT_EQ(h[24] | h[25] << 8, 2024);  // wYear
    EXPECT_EQ(h[26], 3);                  // wMonth
    EXPECT_EQ(h[28], 2);                  // wDayOfWeek: Tuesday
    EXPECT_EQ(h[30], 5);                  // wDay
    EXPECT_EQ(h[38] | h[39] << 8, 250);   // wMilliseconds
    EXPECT_EQ(h[56], 0x04);
    EXPECT_EQ(h[59], 0x01);

    CardField copy;
    // Copying the raw bytes into another field must restore the type and the date exactly.
    copy.SetHeaderBytes(h);
    EXPECT_EQ(copy.Type(), uint32_t(QLF_SELECTION));
    EXPECT_EQ(copy.DateTime(), MakeTime(2024, 3, 5, 15, 7, 9, 250));
}

TEST(CardFieldHeader, WordsOutsideTheHeaderAreIgnored) {
    CardField field;
    // Word indices are byte offsets. A word whose four bytes do not all fit is dropped whole, so
    // even the bytes still inside the header stay zero when read at 68.
    field.SetHeaderWord(69, 0xFFFFFFFF);  // would reach byte 72
    field.SetHeaderWord(1000, 1);
    EXPECT_EQ(field.HeaderWord(69), 0u);
    EXPECT_EQ(field.HeaderWord(68), 0u);
}

TEST(CardFieldValue, SettingFollowsTheChangeRules) {
    struct Case {
        const char* what;
        std::u16string_view before, after;
        bool marked;
        std::u16string_view stored;
    };
    // Values compare case-sensitively. An unchanged value, even an empty one, sets no change bit.
    const Case cases[] = {
        {"new text", u"old", u"new", true, u"new"},
        {"equal text", u"same", u"same", false, u"same"},
        {"case differs", u"same", u"Same", true, u"Same"},
        {"empty clears", u"old", u"", true, u""},
        {"empty on empty", u"", u"", false, u""},
    };
    for (const Case& c : cases) {
        CardField field;
        field.SetValue(c.before);
        field.ClearChanges();
        field.SetValue(c.after);
        EXPECT_EQ(field.Changes() == FIELD_CHANGE_VALUE, c.marked) << c.what;
        EXPECT_EQ(field.Value(), c.stored) << c.what;
    }
}

TEST(CardFieldValue, DateAndTextReplaceEachOther) {
    CardField field;
    field.SetType(QLF_DATE);
    // On a date-type field, setting the date replaces any stored text.
    field.SetValue(u"stray text");
    field.SetDateTime(MakeTime(2024, 3, 5));
    EXPECT_TRUE(field.Value().empty());
    EXPECT_NE(field.Changes() & FIELD_CHANGE_DATE_TIME, 0u);

    field.ClearChanges();
    field.SetDateTime(MakeTime(2024, 3, 5));
    EXPECT_EQ(field.Changes(), 0u);  // equal time: nothing

    field.SetValue(u"");  // clearing also zeroes the date/time
    EXPECT_EQ(field.DateTime(), SystemTime{});
    EXPECT_NE(field.Changes() & FIELD_CHANGE_DATE_TIME, 0u);
}

TEST(CardFieldType, ChangingTypeClearsWhatNoLongerFits) {
    const SystemTime date = MakeTime(2024, 3, 5, 15, 7);
    struct Case {
        uint32_t from, to;
        bool keepsText, keepsDate;
    };
    // Any switch between a text type and a date type clears both text and date. Date to date, text
    // to PIN and text to yes/no keep what is stored.
    const Case cases[] = {
        {QLF_DATE, QLF_DEFAULT, false, false}, {QLF_DEFAULT, QLF_DATE, false, false},
        {QLF_DATE, QLF_DATETIME, true, true},  // date to date: nothing to clear
        {QLF_DEFAULT, QLF_PIN, true, true},    {QLF_DEFAULT, QLF_YESNO, true, true},
    };
    for (const Case& c : cases) {
        CardField field;
        field.SetType(c.from);
        if (IsDateType(c.from)) {
            field.SetDateTime(date);
        } else {
            field.SetValue(u"text");
        }
        field.ClearChanges();
        field.ChangeType(c.to);
        EXPECT_EQ(field.Type(), c.to);
        EXPECT_NE(field.Changes() & FIELD_CHANGE_TYPE, 0u);
        const bool hadText = !IsDateType(c.from);
        // Only the kind of content the field started with can survive, so the text check is gated
        // on hadText and the date check on its opposite.
        EXPECT_EQ(field.Value() == u"text", hadText && c.keepsText) << c.from << "->" << c.to;
        EXPECT_EQ(field.DateTime() == date, !hadText && c.keepsDate) << c.from << "->" << c.to;
    }
}

TEST(CardFieldType, YesNoGetsExactlyTwoEntries) {
    CardField field;
    // When the type changes to yes/no, three entries become exactly the two default strings 20204
    // and 20205.
    field.SetListFromText(u"a^b^c");
    field.ChangeType(QLF_YESNO);
    const std::vector<std::u16string> defaults = {std::u16string(EnglishString(20204)),
                                                  std::u16string(EnglishString(20205))};
    EXPECT_EQ(field.Entries(), defaults);

    // Entries passed to ChangeType replace the defaults.
    field.ChangeType(QLF_YESNO, u"On", u"Off");
    EXPECT_EQ(field.Entries(), (std::vector<std::u16string>{u"On", u"Off"}));

    field.ChangeType(QLF_SELECTION);  // other types keep their list
    EXPECT_EQ(field.Entries().size(), 2u);
}

TEST(CardFieldList, EntriesFollowTheListRules) {
    CardField field;
    // A '^' inside an entry becomes a blank, so the entry cannot split when the list is joined. An
    // empty entry is refused and adds nothing.
    EXPECT_TRUE(field.AddEntry(u"red^green"));
    EXPECT_FALSE(field.AddEntry(u""));
    EXPECT_EQ(field.Entries(), (std::vector<std::u16string>{u"red green"}));
    EXPECT_NE(field.Changes() & FIELD_CHANGE_LIST, 0u);

    // One entry plus 127 more reaches the limit of 128, and the next add fails.
    for (int i = 1; i < 128; ++i) ASSERT_TRUE(field.AddEntry(u"x"));
    EXPECT_FALSE(field.AddEntry(u"one too many"));
    EXPECT_EQ(field.Entries().size(), kMaxListEntries);
}

TEST(CardFieldList, TextSplitsAtSeparatorsAndJoinsBack) {
    struct Case {
        std::u16string_view text;
        std::vector<std::u16string> entries;
        std::u16string_view joined;
    };
    // Setting the list text replaces the previous entry. Joining puts exactly one '^' between
    // entries.
    const Case cases[] = {
        {u"red^blue", {u"red", u"blue"}, u"red^blue"},
        {u"^red^^blue^", {u"red", u"blue"}, u"red^blue"},  // empty pieces are dropped
        {u"", {}, u""},
        {u"^", {}, u""},
    };
    for (const Case& c : cases) {
        CardField field;
        field.AddEntry(u"previous");
        field.SetListFromText(c.text);
        EXPECT_EQ(field.Entries(), c.entries);
        EXPECT_EQ(field.ListText(), c.joined);
    }
}

TEST(CardFieldList, ALongTextKeepsTheFirst128Pieces) {
    std::u16string text;
    // 200 pieces are cut to the first 128.
    for (int i = 0; i < 200; ++i) text += u"e^";
    CardField field;
    field.SetListFromText(text);
    EXPECT_EQ(field.Entries().size(), kMaxListEntries);
}

}  // namespace
}  // namespace ql
