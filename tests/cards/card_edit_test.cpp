/*
 * Tests the edit-mode row model of a card and the closing decisions of the card window. Rows come
 * in label/value pairs: the pair at rows 0 and 1 holds the card name, and field i has its value
 * row at 2i + 3, so navigation, hit testing and editors all work in value rows. Editors are filled
 * by EditorValueOfRow, compared by EditorDiffers and written back by CommitEditor, whose result
 * must agree with the card's changed flag. The closing helpers turn the list mode, the Cancel
 * prompt and the owner's result code into what happens to the card.
 */
#include "cards/card_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "cards/card_close.h"
#include "store/card_record.h"
#include "store/cipher.h"

namespace ql {
namespace {

// A card with a key (so that its name can be set) and one field of each editor kind:
// 0 text, 1 date, 2 time, 3 date and time, 4 selection, 5 check box.
CardRecord EditCard() {
    auto key = std::make_shared<CipherKey>();
    key->SetKeyFromText(u"test key 1234");
    ItemHeader header(key);
    header.InitCard(ItemId{});
    CardRecord card(std::move(header));
    EXPECT_TRUE(card.Header().SetName(std::u16string_view(u"Bank")));
    card.NewField(QLF_DEFAULT)->SetValue(u"old");
    // The braced times follow SystemTime's member order: year, month, day of week, day, hour,
    // minute, second, milliseconds. The date field therefore holds 17 May 2024 with no clock time.
    card.NewField(QLF_DATE)->SetDateTime({2024, 5, 0, 17, 0, 0, 0, 0});
    card.NewField(QLF_TIME)->SetDateTime({2024, 5, 0, 17, 13, 45, 0, 0});
    card.NewField(QLF_DATETIME);
    CardField* list = card.NewField(QLF_SELECTION);
    list->AddEntry(u"Visa");
    list->AddEntry(u"Amex");
    // The stored value differs from the entry "Amex" only in case, so list matching must ignore
    // case to select that entry.
    list->SetValue(u"amex");
    card.NewField(QLF_CHECKBOX)->SetValue(u"1");
    // With the flags cleared, IsChanged after a commit reports only what the commit did.
    card.ClearChanged();
    return card;
}

// Each helper fills only the member its editor kind reads and leaves the rest at EditorValue's
// defaults.
EditorValue Text(int kind, std::u16string_view text) {
    EditorValue value;
    value.kind = kind;
    value.text = text;
    return value;
}
EditorValue Time(int kind, std::optional<SystemTime> time) {
    EditorValue value;
    value.kind = kind;
    value.time = time;
    return value;
}
EditorValue Choice(std::u16string_view text, int choice) {
    EditorValue value = Text(EDITOR_LIST, text);
    value.choice = choice;
    return value;
}
EditorValue Check(CheckState state) {
    EditorValue value;
    value.kind = EDITOR_CHECK_BOX;
    value.check = state;
    return value;
}

// These are the value rows of fields 0 to 5, from 2i + 3.
constexpr int kText = 3, kDate = 5, kTime = 7, kDateTime = 9, kList = 11, kCheck = 13;

TEST(CardEditRows, NavigationWrapsForwardAndStopsBackward) {
    const CardRecord card = EditCard();
    // One name pair plus six field pairs gives 14 rows.
    EXPECT_EQ(EditRowCount(card), 14);
    // Field 2 starts at row 2·2 + 3 = 7. A field index past the last one (6) or a negative one
    // falls back to the name row 1.
    EXPECT_EQ(EditStartRow(card, 2), 7);
    EXPECT_EQ(EditStartRow(card, 6), 1);
    EXPECT_EQ(EditStartRow(card, -1), 1);
    EXPECT_EQ(EditNextRow(card, 1), 3);
    EXPECT_EQ(EditNextRow(card, 13), 1);  // Tab on the last value row goes to the name
    // Moving backward stops at the name and does not wrap to the last field.
    EXPECT_EQ(EditPreviousRow(card, 3), 1);
    EXPECT_EQ(EditPreviousRow(card, 1), 1);
    const int kinds[] = {EDITOR_CARD_NAME, EDITOR_TEXT, EDITOR_DATE,     EDITOR_TIME,
                         EDITOR_DATE_TIME, EDITOR_LIST, EDITOR_CHECK_BOX};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(EditorKindOfRow(card, 2 * i + 1), kinds[i]) << i;
}

TEST(CardEditRows, GeometryAndHitTest) {
    const CardRecord card = EditCard();
    // label 10, value 12 + 3: pairs of 25
    EXPECT_EQ(EditRowTop(0, 10, 12), 0);
    EXPECT_EQ(EditRowTop(1, 10, 12), 10);
    EXPECT_EQ(EditRowTop(3, 10, 12), 35);
    // A click at y 3 lands on label row 0 and selects its value row 1. y 30 lies in the second
    // pair (25 to 50), giving row 3. y 10 scrolled by 50 is y 60, in the third pair, giving row 5.
    EXPECT_EQ(EditHitTest(card, 3, 0, 10, 12), 1);
    EXPECT_EQ(EditHitTest(card, 30, 0, 10, 12), 3);
    EXPECT_EQ(EditHitTest(card, 10, 50, 10, 12), 5);
    EXPECT_EQ(EditHitTest(card, 1000, 0, 10, 12), 1);  // below all rows: the name
    // Row 20001 is the value row of pair 10000, so its top is 10000·25 + 10.
    EXPECT_EQ(EditRowTop(20001, 10, 12), 250010);      // 32-bit sums
    // Row 0 shows the label passed in, row 1 shows the card name, and an unknown row shows the
    // marker "<?>".
    EXPECT_EQ(EditRowText(card, 0, u"Card name"), u"Card name");
    EXPECT_EQ(EditRowText(card, 1, u""), u"Bank");
    EXPECT_EQ(EditRowText(card, 99, u""), u"<?>");
}

TEST(CardEditRows, EditorsOpenWithTheStoredValues) {
    const CardRecord card = EditCard();
    EXPECT_EQ(EditorValueOfRow(card, 1, u"none").text, u"Bank");
    EXPECT_EQ(EditorValueOfRow(card, kText, u"none").text, u"old");
    EXPECT_EQ(EditorValueOfRow(card, kDate, u"none").time->wDay, 17);
    EXPECT_FALSE(EditorValueOfRow(card, kDateTime, u"none").time.has_value());
    const EditorValue list = EditorValueOfRow(card, kList, u"none");
    EXPECT_EQ(list.choice, 2);  // "amex" matches "Amex" without regard to case
    EXPECT_EQ(list.text, u"Amex");
    EXPECT_EQ(EditorChoices(card, kList, u"none"),
              (std::vector<std::u16string>{u"<none>", u"Visa", u"Amex"}));
    EXPECT_EQ(EditorValueOfRow(card, kCheck, u"none").check, CHECK_CHECKED);
}

TEST(CardEditCommit, RulesPerEditorKind) {
    const SystemTime newDate{2025, 1, 0, 2, 9, 30, 0, 0};
    const struct {
        const char* what;
        int row;
        EditorValue value;
        bool changes;
        const char16_t* stored;  // the field's display value afterwards (nullptr: skip)
    } cases[] = {
        {"same text", kText, Text(EDITOR_TEXT, u"old"), false, u"old"},
        {"new text", kText, Text(EDITOR_TEXT, u"new"), true, u"new"},
        {"emptied text", kText, Text(EDITOR_TEXT, u""), true, u""},
        {"date to none", kDate, Time(EDITOR_DATE, std::nullopt), true, u""},
        {"date, other clock time", kDate,
         Time(EDITOR_DATE, SystemTime{2024, 5, 5, 17, 23, 59, 1, 9}), false, nullptr},
        {"time, other seconds", kTime, Time(EDITOR_TIME, SystemTime{2000, 1, 0, 1, 13, 45, 59, 0}),
         false, nullptr},
        {"none stays none", kDateTime, Time(EDITOR_DATE_TIME, std::nullopt), false, u""},
        {"new date and time", kDateTime, Time(EDITOR_DATE_TIME, newDate), true, nullptr},
        {"list first entry", kList, Choice(u"<none>", 0), true, u""},
        {"list typed", kList, Choice(u"Diners", -1), true, u"Diners"},
        {"list same entry", kList, Choice(u"Amex", 2), false, u"amex"},
        {"check to grey", kCheck, Check(CHECK_INDETERMINATE), true, nullptr},
        {"check same", kCheck, Check(CHECK_CHECKED), false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardRecord card = EditCard();
        EXPECT_EQ(EditorDiffers(card, c.row, c.value), c.changes);
        EXPECT_EQ(CommitEditor(card, c.row, c.value), c.changes);
        EXPECT_EQ(card.IsChanged(), c.changes);
        // FieldOfEditRow turns a value row back into a field index.
        const CardField& field = *card.FieldAt(FieldOfEditRow(c.row));
        if (!c.stored) continue;
        // A cleared date field must hold the zero SystemTime rather than text.
        if (IsDateType(field.Type())) {
            EXPECT_EQ(field.DateTime(), SystemTime{});
        } else {
            EXPECT_EQ(field.Value(), c.stored);
        }
    }
    CardRecord card = EditCard();
    // The indeterminate check state is stored as the digit "2".
    EXPECT_TRUE(CommitEditor(card, kCheck, Check(CHECK_INDETERMINATE)));
    EXPECT_EQ(card.FieldAt(5)->Value(), u"2");
}

TEST(CardEditCommit, CardName) {
    CardRecord card = EditCard();
    // Committing the unchanged name reports no change and leaves the card unmarked.
    EXPECT_FALSE(CommitEditor(card, 1, Text(EDITOR_CARD_NAME, u"Bank")));
    EXPECT_FALSE(card.IsChanged());
    EXPECT_TRUE(CommitEditor(card, 1, Text(EDITOR_CARD_NAME, u"Savings")));
    EXPECT_EQ(card.Header().GetName(), u"Savings");
    EXPECT_TRUE(card.IsChanged());
}

TEST(CardWindowClosing, DoneCancelAndTheOwnersDecision) {
    // Done steps back one mode: design goes to edit, edit goes to view, and only view closes.
    // DoneResult reports CARD_CHANGED only when the card changed.
    EXPECT_EQ(DoneStepOf(LIST_MODE_VIEW), DONE_CLOSE);
    EXPECT_EQ(DoneStepOf(LIST_MODE_EDIT), DONE_TO_VIEW);
    EXPECT_EQ(DoneStepOf(LIST_MODE_DESIGN), DONE_TO_EDIT);
    EXPECT_EQ(DoneResult(true), CARD_CHANGED);
    EXPECT_EQ(DoneResult(false), CARD_CLOSED);
    // Cancel asks only when something would be lost: a changed card or uncommitted editor text.
    EXPECT_FALSE(CancelAsks(false, false));
    EXPECT_TRUE(CancelAsks(false, true));  // uncommitted text in the open editor
    EXPECT_TRUE(CancelAsks(true, false));
    // In these cases a changed card is saved whenever it is in the same wallet, stored or not. A
    // deleted card is deleted only if it is in the same wallet and stored. Every other combination
    // keeps the card, including the unknown result 7.
    const struct {
        int result;
        bool sameWallet, stored;
        ClosedCardAction action;
    } cases[] = {
        {CARD_CLOSED, true, true, CLOSED_KEEP},    {CARD_CHANGED, true, true, CLOSED_SAVE},
        {CARD_CHANGED, true, false, CLOSED_SAVE},  {CARD_CHANGED, false, true, CLOSED_KEEP},
        {CARD_DELETED, true, true, CLOSED_DELETE}, {CARD_DELETED, true, false, CLOSED_KEEP},
        {CARD_DELETED, false, true, CLOSED_KEEP},  {7, true, true, CLOSED_KEEP},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideClosedCard(c.result, c.sameWallet, c.stored), c.action)
            << c.result << c.sameWallet << c.stored;
    }
}

}  // namespace
}  // namespace ql
