/*
 * Tests CardRecord's field-list edits, its 255-field cap, yes/no field setup, its ten attachment
 * slots and which edits mark the card changed. CardWith builds a card from one-letter field names
 * and clears its change flag, so each case starts clean. Names reads the field order back as a
 * string, so a whole reordering is checked in one comparison.
 */
#include "store/card_record.h"

#include <gtest/gtest.h>

#include <string>

namespace ql {
namespace {

// A card whose fields are named by the letters of `names`, in order.
CardRecord CardWith(std::u16string_view names) {
    CardRecord card;
    for (char16_t c : names) card.NewField(QLF_DEFAULT)->SetName(std::u16string(1, c));
    // Cleared after building: otherwise the setup itself could leave IsChanged true, and the cases
    // that expect false could not tell a refused edit from the setup.
    card.ClearChanged();
    return card;
}

std::u16string Names(const CardRecord& card) {
    std::u16string names;
    // Each name is one character, so position i in the string is field i.
    for (int i = 0; i < card.FieldCount(); ++i) names += card.FieldAt(i)->Name();
    return names;
}

TEST(CardRecordTest, FieldOperations) {
    using Op = bool (*)(CardRecord&);
    // changed is both the expected return value and the expected IsChanged, so a refused edit must
    // return false and also leave the flag clear.
    const struct {
        const char* what;
        Op op;
        const char16_t* after;
        bool changed;
    } cases[] = {
        {"up", [](CardRecord& c) { return c.MoveFieldUp(2); }, u"acbd", true},
        {"up at the top", [](CardRecord& c) { return c.MoveFieldUp(0); }, u"abcd", false},
        {"down", [](CardRecord& c) { return c.MoveFieldDown(1); }, u"acbd", true},
        {"down at the end", [](CardRecord& c) { return c.MoveFieldDown(3); }, u"abcd", false},
        {"to top", [](CardRecord& c) { return c.MoveFieldToTop(2); }, u"cabd", true},
        {"to end", [](CardRecord& c) { return c.MoveFieldToEnd(1); }, u"acdb", true},
        {"remove", [](CardRecord& c) { return c.RemoveField(1); }, u"acd", true},
        {"remove outside", [](CardRecord& c) { return c.RemoveField(4); }, u"abcd", false},
        {"duplicate", [](CardRecord& c) { return c.DuplicateField(1) != nullptr; }, u"abbcd", true},
        {"insert at",
         [](CardRecord& c) {
             CardField f;
             f.SetName(u"x");
             return c.InsertField(f, 1) != nullptr;
         },
         u"axbcd", true},
        {"insert -1 appends",
         [](CardRecord& c) {
             CardField f;
             f.SetName(u"x");
             // -1 as the position appends after the last field: abcd becomes abcdx.
             return c.InsertField(f, -1) != nullptr;
         },
         u"abcdx", true},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh a-b-c-d card, so no case depends on an earlier one.
        CardRecord card = CardWith(u"abcd");
        const bool done = c.op(card);
        EXPECT_EQ(Names(card), c.after) << c.what;
        EXPECT_EQ(done, c.changed) << c.what;
        EXPECT_EQ(card.IsChanged(), c.changed) << c.what;
    }
    // FieldAt gives null for any index outside 0..count-1, whether past the end or negative.
    EXPECT_EQ(CardWith(u"ab").FieldAt(2), nullptr);
    EXPECT_EQ(CardWith(u"ab").FieldAt(-1), nullptr);

    CardRecord empty;
    // Removing all fields from a card that has none changes nothing, so the flag stays clear.
    empty.RemoveAllFields();
    EXPECT_FALSE(empty.IsChanged());
}

TEST(CardRecordTest, At255FieldsTheNextIsRefused) {
    CardRecord card;
    // ASSERT stops at the first refusal, so the checks below never run on a card with fewer
    // fields.
    for (int i = 0; i < 255; ++i) ASSERT_NE(card.NewField(QLF_DEFAULT), nullptr);
    EXPECT_EQ(card.NewField(QLF_DEFAULT), nullptr);
    // At the cap, duplicating is refused just like adding, and FieldCount staying 255 shows
    // neither left a field behind.
    EXPECT_EQ(card.DuplicateField(0), nullptr);
    EXPECT_EQ(card.FieldCount(), 255);
}

TEST(CardRecordTest, NewYesNoFieldGetsItsTwoEntries) {
    CardRecord card;
    const CardField* field = card.NewField(QLF_YESNO);
    EXPECT_EQ(field->Type(), QLF_YESNO);
    // A yes/no field is created with two list entries rather than an empty list.
    EXPECT_EQ(field->Entries().size(), 2u);
}

TEST(CardRecordTest, AttachmentSlots) {
    CardRecord card;
    EXPECT_EQ(card.FreeAttachmentSlot(), 0);
    // Slots are handed out lowest first, 0 through 9; the eleventh request is refused with -1.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(card.AddAttachment({}), i);
    EXPECT_FALSE(card.CanAddAttachment());
    EXPECT_EQ(card.AddAttachment({}), -1);
    EXPECT_TRUE(card.RemoveAttachment(3));
    EXPECT_FALSE(card.RemoveAttachment(3));
    EXPECT_EQ(card.AttachmentCount(), 9);
    // Removing slot 3 leaves a hole that the free-slot search finds first, while the later slots
    // keep their numbers, so slot 4 is still filled.
    EXPECT_EQ(card.FreeAttachmentSlot(), 3);
    EXPECT_EQ(card.AttachmentAt(3), nullptr);
    EXPECT_NE(card.AttachmentAt(4), nullptr);
}

TEST(CardRecordTest, ChangeSources) {
    CardRecord card = CardWith(u"a");
    EXPECT_FALSE(card.IsChanged());
    card.FieldAt(0)->SetValue(u"v");  // a field reports its own change
    EXPECT_TRUE(card.IsChanged());
    card.ClearChanged();
    // Setting a display word to the value it already holds must not mark the card.
    card.SetDisplayWord(DISPLAY_TEXT_SIZE, card.Display()[DISPLAY_TEXT_SIZE]);
    EXPECT_FALSE(card.IsChanged());
    // SetImage marks the card, here with a default-constructed image.
    card.SetImage(CardImage{});
    EXPECT_TRUE(card.IsChanged());
    card.ClearChanged();
    card.Header().SetIcon(3);  // the header is dirty
    EXPECT_TRUE(card.IsChanged());
}

}  // namespace
}  // namespace ql
