/*
 * Tests the chooser of forms offered when a new card is created. BuildChooserEntries lists the
 * cards in the wallet's forms folder first and then every built-in form, each group sorted by name
 * without regard to case. PreselectedEntry picks the entry to highlight, ResultOf turns an entry
 * into the chosen form reference, and PreviewLines describes a form's fields. The fixture creates
 * and opens a wallet before each test.
 */
#include "cards/card_type_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "cards/field_types.h"
#include "store/builtin_forms.h"
#include "store/wallet_builder.h"

namespace ql {
namespace {

class CardTypeChoiceTest : public WalletTest {
  protected:
    void SetUp() override { CreateAndOpen(); }
    // A form is a card filed in the wallet's forms folder; the returned index feeds IdAt.
    int AddForm(std::u16string_view name) { return AddCard(name, wallet_.FormsFolderIndex()); }
};

TEST_F(CardTypeChoiceTest, WalletFormsFirstThenBuiltInEachByNameIgnoringCase) {
    AddForm(u"b");
    AddForm(u"A");
    const std::vector<ChooserEntry> entries = BuildChooserEntries(wallet_, FixedLocale());
    ASSERT_EQ(entries.size(), 2u + kBuiltInFormCount);
    EXPECT_EQ(entries[0].name, u"A");
    EXPECT_EQ(entries[1].name, u"b");
    EXPECT_EQ(entries[0].kind, CHOOSER_WALLET_FORM);
    const FixedLocale locale;
    // Built-ins start at entry 2, so from entry 3 on, each is compared with the one before it.
    for (std::size_t e = 3; e < entries.size(); ++e) {
        EXPECT_EQ(entries[e].kind, CHOOSER_BUILT_IN);
        EXPECT_LE(locale.ToLower(entries[e - 1].name), locale.ToLower(entries[e].name)) << e;
    }
    for (const ChooserEntry& entry : entries) {
        if (entry.kind != CHOOSER_BUILT_IN) continue;
        // A built-in entry's icon is its form's icon plus 4.
        EXPECT_EQ(entry.icon, BuiltInForm(entry.builtInIndex)->icon + 4u);
        EXPECT_EQ(entry.name, EnglishString(BuiltInForm(entry.builtInIndex)->nameId));
    }
}

TEST_F(CardTypeChoiceTest, PreselectsTheGivenFormOrBuiltInZeroOrTheFirst) {
    const int form = AddForm(u"Mine");
    const std::vector<ChooserEntry> entries = BuildChooserEntries(wallet_, FixedLocale());
    const auto builtInAt = [&](int n) {
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (entries[e].builtInIndex == n) return static_cast<int>(e);
        return -1;
    };
    // A wallet form is found by its id and a built-in reference by its index, and an empty
    // reference selects built-in 0. An id that matches nothing (last byte flipped) falls back to
    // entry 0, and an empty list gives -1.
    EXPECT_EQ(PreselectedEntry(entries, IdAt(form)), 0);
    EXPECT_EQ(PreselectedEntry(entries, BuiltInFormRef(5)), builtInAt(5));
    EXPECT_EQ(PreselectedEntry(entries, FormRef{}), builtInAt(0));
    FormRef gone = IdAt(form);
    gone.bytes[15] ^= 0xFF;
    EXPECT_EQ(PreselectedEntry(entries, gone), 0);
    EXPECT_EQ(PreselectedEntry({}, FormRef{}), -1);
}

TEST_F(CardTypeChoiceTest, ResultsCarryTheReferenceAndTheBuiltInIndex) {
    ChooserEntry five{CHOOSER_BUILT_IN, BuiltInFormRef(5), u"x", 0, 5};
    const ChooserResult result = ResultOf(five);
    EXPECT_TRUE(result.builtIn);
    EXPECT_EQ(result.builtInIndex, 5);
    // A built-in reference holds the index in byte 0 and zeros in the other 15 bytes, so the
    // reference to built-in 0 is empty.
    EXPECT_EQ(result.form.bytes[0], 5);
    for (int b = 1; b < 16; ++b) EXPECT_EQ(result.form.bytes[b], 0) << b;
    EXPECT_TRUE(ResultOf({CHOOSER_BUILT_IN, BuiltInFormRef(0), u"y", 0, 0}).form.IsNone());
    const int form = AddForm(u"Mine");
    const ChooserResult mine = ResultOf(BuildChooserEntries(wallet_, FixedLocale())[0]);
    EXPECT_FALSE(mine.builtIn);
    EXPECT_EQ(mine.form, IdAt(form));
}

TEST_F(CardTypeChoiceTest, PreviewShowsEachFieldNameInBoldThenItsType) {
    const int form = AddCard(u"Mine", wallet_.FormsFolderIndex(), {u"a", u"b"});
    std::vector<ChooserEntry> entries = BuildChooserEntries(wallet_, FixedLocale());
    // Each field gives two lines: a bold title line, then its type name indented by three blanks.
    const std::vector<PreviewLine> lines = PreviewLines(wallet_, entries[0]);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, u"Field 0");
    EXPECT_TRUE(lines[0].bold);
    EXPECT_EQ(lines[1].text, u"   " + TypeName(QLF_DEFAULT));
    EXPECT_FALSE(lines[1].bold);

    const BuiltInFormDef& builtIn = *BuiltInForm(entries[1].builtInIndex);
    const std::vector<PreviewLine> builtInLines = PreviewLines(wallet_, entries[1]);
    ASSERT_EQ(builtInLines.size(), 2 * builtIn.fields.size());
    EXPECT_EQ(builtInLines[0].text, EnglishString(builtIn.fields[0].nameId));

    ASSERT_TRUE(wallet_.DeleteItem(form));  // a form that cannot be loaded previews nothing
    EXPECT_TRUE(PreviewLines(wallet_, entries[0]).empty());
}

}  // namespace
}  // namespace ql
