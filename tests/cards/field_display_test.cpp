/*
 * Tests how field values are shown. Date and time types are formatted with patterns derived from
 * the locale: the first two-digit year becomes four digits, and seconds are dropped along with
 * their separator. Check boxes show a word only for the stored digits 1 and 0, and other types
 * show their text as stored. The tests also pin down which editor opens for each type number and
 * which types have names in the type chooser.
 */
#include "cards/field_display.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "cards/field_types.h"

namespace ql {
namespace {

// A day-first locale with a two-digit year and a 12-hour clock with seconds.
FixedLocale DayFirstLocale() {
    FixedLocale locale;
    locale.SetShortDatePattern(u"d/M/yy");
    locale.SetTimePattern(u"h:mm:ss tt");
    return locale;
}

CardField DateField(uint32_t type, const SystemTime& time) {
    CardField field;
    field.SetType(type);
    field.SetDateTime(time);
    return field;
}

TEST(FieldPatterns, YearsWidenAndSecondsGo) {
    struct Case {
        std::u16string_view date, time, separator;
        std::u16string_view datePattern, timePattern;
    };
    // Seconds go together with the separator before them, whatever that separator is. A pattern
    // that already has yyyy keeps it.
    const Case cases[] = {
        {u"d/M/yy", u"h:mm:ss tt", u":", u"d/M/yyyy", u"h:mm tt"},
        {u"dd.MM.yyyy", u"H:mm:ss", u":", u"dd.MM.yyyy", u"H:mm"},
        {u"yy/MM/dd", u"HH.mm.ss", u".", u"yyyy/MM/dd", u"HH.mm"},
        {u"yy-M-d yy", u"H:mm:s", u":", u"yyyy-M-d yy", u"H:mm"},  // only the first yy; one s
        {u"M/d", u"tt h:mm", u":", u"M/d", u"tt h:mm"},            // nothing to change
    };
    for (const Case& c : cases) {
        FixedLocale locale;
        locale.SetShortDatePattern(c.date);
        locale.SetTimePattern(c.time);
        locale.SetTimeSeparator(c.separator);
        EXPECT_EQ(DatePattern(locale), c.datePattern);
        EXPECT_EQ(TimePattern(locale), c.timePattern);
    }
}

TEST(FieldDisplay, DateTypesFormatWithTheLocale) {
    const FixedLocale locale = DayFirstLocale();
    const SystemTime t = MakeTime(2024, 3, 5, 15, 7, 9);
    struct Case {
        uint32_t type;
        std::u16string_view expected;
    };
    // 15:07:09 on 5 March 2024 in the day-first 12-hour locale shows no seconds and a four-digit
    // year.
    const Case cases[] = {
        {QLF_DATE, u"5/3/2024"},
        {QLF_TIME, u"3:07 PM"},
        {QLF_DATETIME, u"5/3/2024  3:07 PM"},  // two blanks between date and time
    };
    for (const Case& c : cases) {
        const CardField field = DateField(c.type, t);
        EXPECT_EQ(DisplayValue(field, locale), c.expected);
        // DisplayLength must equal the length of the shown string.
        EXPECT_EQ(DisplayLength(field, locale), c.expected.size());
    }
}

TEST(FieldDisplay, TwentyFourHourClock) {
    FixedLocale locale = DayFirstLocale();
    locale.SetTimePattern(u"H:mm:ss");
    EXPECT_EQ(DisplayValue(DateField(QLF_TIME, MakeTime(2024, 3, 5, 15, 7, 9)), locale), u"15:07");
}

TEST(FieldDisplay, UnsetOrDamagedDatesShowNothing) {
    const FixedLocale locale = DayFirstLocale();
    for (uint32_t type : {QLF_DATE, QLF_TIME, QLF_DATETIME}) {
        // A field whose date was never set shows nothing and has length 0.
        CardField unset;
        unset.SetType(type);
        EXPECT_EQ(DisplayValue(unset, locale), u"");
        EXPECT_EQ(DisplayLength(unset, locale), 0u);
    }
    SystemTime damaged = MakeTime(2024, 3, 5);
    // Month 14 cannot be formatted, so nothing is shown rather than a wrong date.
    damaged.wMonth = 14;
    EXPECT_EQ(DisplayValue(DateField(QLF_DATE, damaged), locale), u"");
}

TEST(FieldDisplay, CheckBoxShowsOnlyTheTwoDefiniteStates) {
    struct Case {
        std::u16string_view stored;
        std::u16string_view shown;
        CheckState state;
    };
    // "1" shows string 20204 and "0" shows string 20205. Any other content, even empty, is
    // indeterminate and shows nothing.
    const Case cases[] = {
        {u"1", EnglishString(20204), CHECK_CHECKED},
        {u"0", EnglishString(20205), CHECK_UNCHECKED},
        {u"2", u"", CHECK_INDETERMINATE},
        {u"", u"", CHECK_INDETERMINATE},
        {u"yes", u"", CHECK_INDETERMINATE},
    };
    for (const Case& c : cases) {
        CardField field;
        field.SetType(QLF_CHECKBOX);
        field.SetValue(c.stored);
        EXPECT_EQ(DisplayValue(field), c.shown);
        EXPECT_EQ(DisplayLength(field), c.shown.size());
        EXPECT_EQ(CheckStateOf(field), c.state);
    }
    EXPECT_FALSE(EnglishString(20204).empty());
    EXPECT_NE(EnglishString(20204), EnglishString(20205));
}

TEST(FieldDisplay, SettingACheckStateStoresItsDigit) {
    CardField field;
    field.SetType(QLF_CHECKBOX);
    // States are stored as digits, and storing the same state again sets no change bit.
    SetCheckState(field, CHECK_INDETERMINATE);
    EXPECT_EQ(field.Value(), u"2");
    SetCheckState(field, CHECK_CHECKED);
    EXPECT_EQ(field.Value(), u"1");
    field.ClearChanges();
    SetCheckState(field, CHECK_CHECKED);
    EXPECT_EQ(field.Changes(), 0u);
}

TEST(FieldDisplay, OtherTypesShowTheirText) {
    // The list includes the unknown type 99, which still shows its text.
    for (uint32_t type : {1u, 2u, 4u, 7u, 11u, 14u, 16u, 99u}) {
        CardField field;
        field.SetType(type);
        field.SetValue(u"12 Main St");
        EXPECT_EQ(DisplayValue(field), u"12 Main St") << type;
        EXPECT_EQ(DisplayLength(field), 10u);
    }
}

TEST(FieldTypes, EditorKindsByType) {
    struct Case {
        uint32_t type;
        int kind;
    };
    // 8, 9 and 10 get the date, time and date-and-time editors, 11 and 12 a list, and 13 a check
    // box. The other types shown here get text, and 0 or any number above 16 gets none.
    const Case cases[] = {
        {1, EDITOR_TEXT},  {2, EDITOR_TEXT},          {7, EDITOR_TEXT},
        {14, EDITOR_TEXT}, {16, EDITOR_TEXT},         {8, EDITOR_DATE},
        {9, EDITOR_TIME},  {10, EDITOR_DATE_TIME},    {11, EDITOR_LIST},
        {12, EDITOR_LIST}, {13, EDITOR_CHECK_BOX},    {0, EDITOR_NONE},
        {17, EDITOR_NONE}, {0xFFFFFFFF, EDITOR_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(EditorKind(c.type), c.kind) << c.type;
}

TEST(FieldTypes, NamesOfOfferedTypes) {
    // The two mobile types get a suffix after their name.
    EXPECT_EQ(TypeName(QLF_MOBILE2),
              std::u16string(EnglishString(24502)) + u" (mobile device only)");
    EXPECT_EQ(TypeName(QLF_MOBILE1),
              std::u16string(EnglishString(24501)) + u" (mobile device only)");
    EXPECT_EQ(TypeName(QLF_LINK), EnglishString(24515));
    // These types have no name.
    for (uint32_t hidden : {0u, 2u, 14u, 17u}) EXPECT_EQ(TypeName(hidden), u"") << hidden;

    std::vector<std::u16string> names;
    // Every type in kTypeChooser must have a non-empty name that no other entry shares.
    for (const TypeChoice& choice : kTypeChooser) {
        ASSERT_FALSE(TypeName(choice.type).empty()) << choice.type;
        for (const auto& seen : names) EXPECT_NE(seen, TypeName(choice.type));
        names.push_back(TypeName(choice.type));
    }
}

}  // namespace
}  // namespace ql
