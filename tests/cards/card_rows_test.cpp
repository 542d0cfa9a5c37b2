/*
 * Tests the view-mode rows of a card and how the window uses them. BuildViewRows turns each field
 * that has a value into a name row and an indented value row, then each attachment into a name row
 * and a file row, and records the field or attachment index on both rows of a pair. The other
 * helpers work on that vector alone. Painting masks hidden values, RowIcon and ActivateRow
 * classify rows by flags and text, navigation and hit testing resolve to value rows, and scrolling
 * clamps every request to its range. Heights and positions are summed in 32 bits, so very tall
 * cards stay exact.
 */
#include "cards/card_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/card_record.h"

namespace ql {
namespace {

void AddField(CardRecord& card, uint32_t type, std::u16string_view name,
              std::u16string_view value) {
    CardField* field = card.NewField(type);
    field->SetName(name);
    // An empty value is never stored, so such a field gets no rows in view mode.
    if (!value.empty()) field->SetValue(value);
}

CardAttachment Attachment(std::u16string_view name) {
    CardAttachment attachment;
    attachment.data = {1, 2, 3};
    attachment.fileName = name;
    return attachment;
}

// Rows alternate name and value starting with a name, so value rows sit at odd indices.
std::vector<DisplayRow> RowsOfHeights(std::initializer_list<int32_t> heights) {
    std::vector<DisplayRow> rows;
    int i = 0;
    for (int32_t h : heights) {
        DisplayRow row;
        row.kind = i % 2 == 0 ? ROW_NAME : ROW_VALUE;
        row.text = u"x";
        row.height = h;
        rows.push_back(row);
        ++i;
    }
    return rows;
}

TEST(CardViewRows, PairsForFieldsWithValuesThenAttachments) {
    CardRecord card;
    AddField(card, QLF_DEFAULT, u"Bank", u"North");
    AddField(card, QLF_DEFAULT, u"Empty", u"");
    // This PIN field has no name; its name row is expected to read "*".
    AddField(card, QLF_PIN, u"", u"1234");
    AddField(card, QLF_URL, u"Site", u"www.example.org");
    AddField(card, QLF_LINK, u"Any", u"mail@example.org");
    ASSERT_GE(card.AddAttachment(Attachment(u"scan.pdf")), 0);

    // The second argument labels the name row of each attachment.
    const std::vector<DisplayRow> rows = BuildViewRows(card, u"Attachment");
    // Four fields with values and one attachment give five pairs. The empty field is skipped, so
    // the field indices jump from 0 to 2.
    ASSERT_EQ(rows.size(), 10u);
    const struct {
        uint32_t kind, flags;
        const char16_t* text;
        int field, attachment;
    } expected[] = {
        {ROW_NAME, 0, u"Bank", 0, -1},
        {ROW_VALUE, ROW_INDENT, u"North", 0, -1},
        {ROW_NAME, 0, u"*", 2, -1},
        {ROW_VALUE, ROW_INDENT | ROW_MASKED, u"1234", 2, -1},
        {ROW_NAME, 0, u"Site", 3, -1},
        {ROW_VALUE, ROW_INDENT | ROW_URL, u"www.example.org", 3, -1},
        {ROW_NAME, 0, u"Any", 4, -1},
        {ROW_VALUE, ROW_INDENT | ROW_AUTOLINK, u"mail@example.org", 4, -1},
        {ROW_NAME, 0, u"Attachment", -1, 0},
        {ROW_FILE, ROW_INDENT | ROW_ATTACHMENT, u"scan.pdf", -1, 0},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].flags, expected[i].flags);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].fieldIndex, expected[i].field);
        EXPECT_EQ(rows[i].attachmentIndex, expected[i].attachment);
    }
}

TEST(CardViewRows, NoCapOnTheNumberOfRows) {
    CardRecord card;
    for (int i = 0; i < 200; ++i) AddField(card, QLF_DEFAULT, u"F", u"v");
    // 200 fields give 400 rows.
    EXPECT_EQ(BuildViewRows(card, u"A").size(), 400u);
}

TEST(CardViewRows, MaskingFollowsSelectionAndTheAlwaysShowFlag) {
    DisplayRow pin;
    pin.flags = ROW_INDENT | ROW_MASKED;
    pin.text = u"12345678901234";
    // A hidden value is painted as ten asterisks whatever its length (14 digits here). Selecting
    // the row or setting the always-show flag reveals it.
    EXPECT_EQ(PaintedText(pin, false, false), u"**********");
    EXPECT_EQ(PaintedText(pin, true, false), u"12345678901234");
    EXPECT_EQ(PaintedText(pin, false, true), u"12345678901234");
    DisplayRow plain;
    plain.text = u"abc";
    EXPECT_EQ(PaintedText(plain, false, false), u"abc");
}

TEST(CardViewRows, FontsBySizeAndBoldFlags) {
    // Font indices depend on point size and on the bold flags, which act separately on names and
    // data. Sizes 0 and 13 lie outside the sizes 8 to 12.
    const struct {
        uint32_t size;
        bool namesBold, dataBold;
        int name, data;
    } cases[] = {
        {9, true, false, 1, 0},   {10, false, true, 0, 1}, {11, true, false, 5, 4},
        {12, false, false, 4, 4}, {8, true, true, 3, 3},   {0, false, false, 2, 2},
        {13, true, false, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const CardFontChoice fonts = ChooseCardFonts(c.size, c.namesBold, c.dataBold);
        EXPECT_EQ(fonts.nameFont, c.name);
        EXPECT_EQ(fonts.dataFont, c.data);
    }
}

TEST(CardViewRows, IconsByFlagAndClassification) {
    const FixedLocale locale;
    const struct {
        uint32_t flags;
        const char16_t* text;
        int icon;
    } cases[] = {
        {ROW_URL, u"x", 0},
        {ROW_EMAIL, u"x", 1},
        {ROW_TEL, u"x", 2},
        {ROW_ATTACHMENT, u"a", 3},
        {ROW_AUTOLINK, u"WWW.A.B", 0},
        {ROW_AUTOLINK, u"a@b.c", 1},
        {ROW_AUTOLINK, u"555-123 45", 2},
        {ROW_AUTOLINK, u"hello", -1},
        {ROW_INDENT, u"x", -1},
    };
    for (const auto& c : cases) {
        DisplayRow row;
        row.flags = c.flags;
        row.text = c.text;
        // Only the first character goes into the failure message.
        EXPECT_EQ(RowIcon(row, locale), c.icon) << std::string(c.text, c.text + 1);
    }
}

TEST(CardViewNavigation, SkipsNameRowsAndStopsAtTheEnds) {
    const std::vector<DisplayRow> rows = RowsOfHeights({10, 10, 10, 10, 10, 10});
    // Name rows are never selectable. The first selectable row is 1, movement stops at 5 going
    // down and at 1 going up, and an empty list gives 0.
    EXPECT_EQ(FirstSelectable(rows), 1);
    EXPECT_EQ(NextSelectable(rows, 1), 3);
    EXPECT_EQ(NextSelectable(rows, 5), 5);
    EXPECT_EQ(PreviousSelectable(rows, 5), 3);
    EXPECT_EQ(PreviousSelectable(rows, 1), 1);
    EXPECT_EQ(FirstSelectable({}), 0);
    EXPECT_EQ(NextSelectable({}, 0), 0);
}

TEST(CardViewHitTest, NameRowsHandTheClickDownAndTallCardsStayExact) {
    const std::vector<DisplayRow> rows = RowsOfHeights({20, 30, 20, 30});
    // Heights 20, 30, 20, 30 give tops 0, 20, 50, 70 and a total of 100. A click on a name row
    // selects the value row below it, y 10 scrolled by 50 is y 60 in the second name row, and y
    // 200 is past the end.
    EXPECT_EQ(HitTestRows(rows, 5, 0), 1);   // on the first name row
    EXPECT_EQ(HitTestRows(rows, 45, 0), 1);  // on the first value row
    EXPECT_EQ(HitTestRows(rows, 60, 0), 3);
    EXPECT_EQ(HitTestRows(rows, 10, 50), 3);   // scrolled
    EXPECT_EQ(HitTestRows(rows, 200, 0), -1);  // below the last row

    // Rows far below 32767 pixels: 16-bit sums would wrap.
    std::vector<DisplayRow> tall;
    for (int i = 0; i < 400; ++i) {
        DisplayRow row;
        row.kind = i % 2 == 0 ? ROW_NAME : ROW_VALUE;
        row.height = 200;
        tall.push_back(row);
    }
    // 400 rows of 200 pixels sum to 80000, and row 351 starts at 351·200 = 70200.
    EXPECT_EQ(TotalHeight(tall), 80000);
    EXPECT_EQ(RowTop(tall, 351), 70200);
    EXPECT_EQ(HitTestRows(tall, 100, 70200), 351);
    // The last pixel, 79999, still hits the last row.
    EXPECT_EQ(HitTestRows(tall, 0, 79999), 399);
}

TEST(CardViewScrolling, EveryRequestStaysInRange) {
    // With position 100, page 50 and range end 299, the top of the range is 299 − 50 + 1.
    const ScrollState state{100, 50, 299};  // positions 0..250
    // A line step is the 10 passed in and a page step is the page size. Thumb requests take the
    // thumb value, and 40000 is clamped to 250.
    const struct {
        int request;
        int32_t thumb, expected;
    } cases[] = {
        {SCROLL_LINE_UP, 0, 90},
        {SCROLL_LINE_DOWN, 0, 110},
        {SCROLL_PAGE_UP, 0, 50},
        {SCROLL_PAGE_DOWN, 0, 150},
        {SCROLL_TOP, 0, 0},
        {SCROLL_BOTTOM, 0, 250},
        {SCROLL_THUMB_TRACK, 40000, 250},
        {SCROLL_THUMB_POSITION, 77, 77},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrollTo(c.request, state, 10, c.thumb), c.expected) << c.request;
    }
    // Steps past either end clamp: 5 − 10 gives 0, and 240 + 50 gives 250.
    EXPECT_EQ(ScrollTo(SCROLL_LINE_UP, {5, 50, 299}, 10, 0), 0);
    EXPECT_EQ(ScrollTo(SCROLL_PAGE_DOWN, {240, 50, 299}, 10, 0), 250);
    const ScrollState tall{0, 400, 79999};
    // A thumb value of 70000 is kept as is, beyond what 16 bits could hold.
    EXPECT_EQ(ScrollTo(SCROLL_THUMB_TRACK, tall, 10, 70000), 70000);
    // PositionShowing scrolls just enough to show a span. Bottom 130 with page 50 needs position
    // 80, a top above the view moves the position to that top, and a span already in view leaves
    // the position at 20.
    EXPECT_EQ(PositionShowing(100, 130, 0, 50), 80);
    EXPECT_EQ(PositionShowing(10, 30, 20, 50), 10);
    EXPECT_EQ(PositionShowing(30, 40, 20, 50), 20);
}

TEST(CardViewActivation, ByRowKind) {
    const FixedLocale locale;
    std::vector<DisplayRow> rows = RowsOfHeights({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Each case goes onto value row 2i + 1 of a twelve-row list. A web autolink opens the
    // lower-cased text and a mail autolink opens the text, while a phone autolink does nothing. A
    // masked value is copied, an attachment row opens by file name, and a URL row with no text
    // does nothing.
    const struct {
        uint32_t kind, flags;
        const char16_t* text;
        ActivationKind expected;
        const char16_t* opened;
    } cases[] = {
        {ROW_VALUE, ROW_AUTOLINK, u"WWW.Example.ORG", ACTIVATE_WEB, u"www.example.org"},
        {ROW_VALUE, ROW_AUTOLINK, u"+49 30-123 456", ACTIVATE_NOTHING, u""},
        {ROW_VALUE, ROW_AUTOLINK, u"me@host.de", ACTIVATE_MAIL, u"me@host.de"},
        {ROW_VALUE, ROW_INDENT | ROW_MASKED, u"secret", ACTIVATE_COPY, u"secret"},
        {ROW_FILE, ROW_ATTACHMENT, u"a.txt", ACTIVATE_ATTACHMENT, u"a.txt"},
        {ROW_VALUE, ROW_URL, u"", ACTIVATE_NOTHING, u""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        DisplayRow& row = rows[2 * i + 1];
        row.kind = cases[i].kind;
        row.flags = cases[i].flags;
        row.text = cases[i].text;
        row.attachmentIndex = 4;
        const Activation a = ActivateRow(rows, static_cast<int>(2 * i + 1), locale);
        EXPECT_EQ(a.kind, cases[i].expected) << i;
        if (a.kind == ACTIVATE_NOTHING) continue;
        EXPECT_EQ(a.text, cases[i].opened) << i;
    }
    // Indices past the end also activate nothing.
    EXPECT_EQ(ActivateRow(rows, 0, locale).kind, ACTIVATE_NOTHING);  // a name row
    EXPECT_EQ(ActivateRow(rows, 99, locale).kind, ACTIVATE_NOTHING);
    // Row 9 holds the attachment case, and its activation carries that row's attachment index.
    EXPECT_EQ(ActivateRow(rows, 9, locale).attachmentIndex, 4);
}

}  // namespace
}  // namespace ql
