/*
 * Tests making cards from forms, saving a card as a form, naming forms and listing them. A FormRef
 * names either a built-in form, made by BuiltInFormRef, or a card by its id. NewCardFromForm
 * builds an unsaved card from either: from a wallet card it keeps the values, and from a built-in
 * form it gives each field its table type and English name. The fixture adds a Finance folder and
 * remembers the forms folder. AddFormCard stores a three-field card there whose values must
 * survive copying. The last test shrinks an allocation budget to show that running out of memory
 * only drops whole fields.
 */
#include "store/forms_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "store/builtin_forms.h"
#include "test_support/allocation_failure.h"
#include "wallet_builder.h"

namespace ql {
namespace {

class FormsStoreTest : public WalletTest {
  protected:
    void SetUp() override {
        CreateAndOpen();
        folder_ = AddFolder(u"Finance");
        // The tests that delete the forms folder use this index, and ASSERT stops here if a new
        // wallet has no forms folder.
        formsFolder_ = wallet_.FormsFolderIndex();
        ASSERT_GE(formsFolder_, 0);
    }

    // A form card in the forms folder: a text, a date and a selection field, all with values.
    int AddFormCard(std::u16string_view name) {
        // The card is parented by id under the forms folder, which is what makes it a form.
        auto card = wallet_.NewCardRecord(IdAt(formsFolder_));
        card->Header().SetName(name);
        card->Header().SetIcon(12);
        CardField* text = card->NewField(QLF_DEFAULT);
        text->SetName(u"Locker");
        text->SetValue(u"B-17");
        CardField* date = card->NewField(QLF_DATE);
        date->SetName(u"Renewal");
        date->SetDateTime(MakeTime(2025, 1, 31, 0, 0, 0));
        CardField* choice = card->NewField(QLF_SELECTION);
        choice->SetName(u"Size");
        // The caret separates the list entries, giving Small and Large.
        choice->SetListFromText(u"Small^Large");
        choice->SetValue(u"Large");
        // Saving gives the card the index that IdAt and the tests need.
        return wallet_.SaveCard(*card);
    }

    // Field types are collected as raw numbers so a card's whole layout compares in one check.
    static std::vector<uint32_t> Types(const CardRecord& card) {
        std::vector<uint32_t> types;
        for (int i = 0; i < card.FieldCount(); ++i) types.push_back(card.FieldAt(i)->Type());
        return types;
    }

    int folder_ = -1;
    int formsFolder_ = -1;
};

TEST_F(FormsStoreTest, CardFromBuiltInFormZero) {
    const int itemsBefore = wallet_.ItemCount();
    auto card = NewCardFromForm(wallet_, IdAt(folder_), BuiltInFormRef(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(wallet_.ItemCount(), itemsBefore);  // not saved
    EXPECT_EQ(Types(*card),
              (std::vector<uint32_t>{1, 1, 7, 1, 1, 1, 1, 1, 1, 6, 6, 1, 1, 1, 1, 1}));
    EXPECT_EQ(card->FieldAt(2)->Name(), EnglishString(31002));
    EXPECT_EQ(card->Header().GetName(), EnglishString(20509));
    EXPECT_EQ(card->Header().Icon(), 110u);
    EXPECT_EQ(card->Header().ParentId(), IdAt(folder_));
    // The new card takes its display settings from the wallet's settings.
    EXPECT_EQ(card->Display(), wallet_.Settings().Display());

    const int saved = wallet_.SaveCard(*card);
    ASSERT_GE(saved, 0);
    auto loaded = wallet_.LoadCardAt(saved);
    ASSERT_NE(loaded, nullptr);
    // A save and load round trip keeps every field type in order.
    EXPECT_EQ(Types(*loaded), Types(*card));
}

TEST_F(FormsStoreTest, EveryBuiltInFormGivesItsFieldsInOrder) {
    for (int n = 0; n < BuiltInFormCount(); ++n) {
        const BuiltInFormDef& form = *BuiltInForm(n);
        auto card = NewCardFromForm(wallet_, IdAt(folder_), BuiltInFormRef(n));
        ASSERT_NE(card, nullptr) << "form " << n;
        // For every built-in form, field i carries the form's i-th name and the type derived from
        // that entry's table code and masked flag.
        ASSERT_EQ(card->FieldCount(), static_cast<int>(form.fields.size())) << "form " << n;
        for (int i = 0; i < card->FieldCount(); ++i) {
            const BuiltInField& entry = form.fields[i];
            EXPECT_EQ(card->FieldAt(i)->Name(), EnglishString(entry.nameId));
            EXPECT_EQ(card->FieldAt(i)->Type(),
                      uint32_t(FieldTypeForTableCode(entry.tableType, entry.masked)));
        }
    }
    // The types that only the travel forms use.
    auto rental = NewCardFromForm(wallet_, IdAt(folder_), BuiltInFormRef(25));
    EXPECT_EQ(rental->FieldAt(0)->Type(), uint32_t(QLF_DATE));
    EXPECT_EQ(rental->FieldAt(8)->Type(), uint32_t(QLF_DATETIME));
    auto flight = NewCardFromForm(wallet_, IdAt(folder_), BuiltInFormRef(22));
    EXPECT_EQ(flight->FieldAt(8)->Type(), uint32_t(QLF_TIME));
}

TEST_F(FormsStoreTest, ReferencesThatNameNoFormGiveNoCard) {
    // 42 is the last built-in index, so it gives a card; 43 is the first index past the end.
    auto last = NewCardFromForm(wallet_, IdAt(folder_), BuiltInFormRef(42));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->FieldCount(), 40);

    const int plainCard = AddCard(u"Not a form", folder_);
    const int deletedForm = AddFormCard(u"Gone");
    ASSERT_TRUE(wallet_.DeleteItem(deletedForm));
    FormRef unknown = BuiltInFormRef(7);
    // Changing one byte of a valid built-in reference makes it name no form at all.
    unknown.bytes[9] = 1;
    // An index past the last built-in, an altered reference and a deleted card's id all give no
    // card and no name.
    for (const FormRef& form : {BuiltInFormRef(43), unknown, IdAt(deletedForm)}) {
        EXPECT_EQ(NewCardFromForm(wallet_, IdAt(folder_), form), nullptr);
        EXPECT_FALSE(FormName(wallet_, form));
    }
    // Any live card can serve as a pattern, but only forms-folder cards have a form name.
    EXPECT_NE(NewCardFromForm(wallet_, IdAt(folder_), IdAt(plainCard)), nullptr);
    EXPECT_FALSE(FormName(wallet_, IdAt(plainCard)));
}

TEST_F(FormsStoreTest, CardFromFormCardKeepsValuesAndMarksTheName) {
    const int form = AddFormCard(u"Gym Locker");
    auto card = NewCardFromForm(wallet_, IdAt(folder_), IdAt(form));
    ASSERT_NE(card, nullptr);
    // The copy is named after the form with an asterisk appended, and it gets its own id and the
    // target folder as its parent.
    EXPECT_EQ(card->Header().GetName(), u"Gym Locker*");
    EXPECT_NE(card->Header().Id(), IdAt(form));
    EXPECT_EQ(card->Header().ParentId(), IdAt(folder_));
    EXPECT_EQ(card->Header().Icon(), 12u);
    ASSERT_EQ(card->FieldCount(), 3);
    EXPECT_EQ(card->FieldAt(0)->Value(), u"B-17");
    EXPECT_EQ(card->FieldAt(1)->DateTime().wYear, 2025);
    EXPECT_EQ(card->FieldAt(2)->Value(), u"Large");

    // A full-length name keeps 254 characters before the "*".
    const int longForm = AddFormCard(std::u16string(255, u'x'));
    auto fromLong = NewCardFromForm(wallet_, IdAt(folder_), IdAt(longForm));
    ASSERT_NE(fromLong, nullptr);
    EXPECT_EQ(fromLong->Header().GetName(), std::u16string(254, u'x') + u"*");
}

TEST_F(FormsStoreTest, SaveCardAsFormCopiesWithoutValues) {
    const int source = AddFormCard(u"Locker");
    // Moved out of the forms folder, the form card becomes an ordinary card that can be saved as a
    // form.
    ASSERT_TRUE(wallet_.MoveItem(source, folder_));
    // The raw header bytes are kept to show SaveCardAsForm leaves the source's index entry
    // untouched.
    const ItemHeader::Record headerBefore = wallet_.ItemAt(source)->Bytes();
    auto original = wallet_.LoadCardAt(source);
    ASSERT_NE(original, nullptr);

    const int form = SaveCardAsForm(wallet_, source);
    ASSERT_GE(form, 0);
    EXPECT_NE(form, source);
    EXPECT_EQ(wallet_.ItemAt(form)->ParentId(), IdAt(formsFolder_));
    EXPECT_EQ(wallet_.ItemAt(form)->Icon(), 12u);

    // The source, in the index and read back from the file, is as it was.
    EXPECT_EQ(wallet_.ItemAt(source)->Bytes(), headerBefore);
    auto again = wallet_.LoadCardAt(source);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Header().Id(), original->Header().Id());
    EXPECT_EQ(again->Header().ParentId(), IdAt(folder_));
    EXPECT_EQ(again->FieldAt(0)->Value(), u"B-17");
    EXPECT_EQ(again->FieldAt(1)->DateTime().wYear, 2025);
    EXPECT_EQ(again->FieldAt(2)->Value(), u"Large");

    auto copy = wallet_.LoadCardAt(form);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Header().GetName(), u"Locker");
    EXPECT_EQ(Types(*copy), Types(*original));
    for (int i = 0; i < copy->FieldCount(); ++i) {
        EXPECT_EQ(copy->FieldAt(i)->Name(), original->FieldAt(i)->Name());
        // Values and dates are cleared in the copy.
        EXPECT_TRUE(copy->FieldAt(i)->Value().empty()) << i;
        EXPECT_EQ(copy->FieldAt(i)->DateTime().wYear, 0) << i;
    }
    // Selection entries are kept, so the form still offers its choices.
    EXPECT_EQ(copy->FieldAt(2)->Entries(), (std::vector<std::u16string>{u"Small", u"Large"}));
}

TEST_F(FormsStoreTest, SaveCardAsFormRefusals) {
    const int card = AddCard(u"Card", folder_, {u"value"});
    const int items = wallet_.ItemCount();
    // A folder, the forms folder itself, -1 and the first index past the end are all refused.
    for (int index : {folder_, formsFolder_, -1, items})
        EXPECT_EQ(SaveCardAsForm(wallet_, index), -1) << index;

    // Without a forms folder there is nowhere to put the form, so even a real card is refused and
    // no item is added.
    ASSERT_TRUE(wallet_.DeleteItem(formsFolder_));
    EXPECT_EQ(SaveCardAsForm(wallet_, card), -1);
    EXPECT_EQ(wallet_.ItemCount(), items);
}

TEST_F(FormsStoreTest, FormNames) {
    const int form = AddFormCard(u"Gym Locker");
    char16_t buffer[8];
    const struct {
        FormRef form;
        std::size_t size;
        std::u16string name;
    } cases[] = {
        {BuiltInFormRef(0), 8, std::u16string(EnglishString(39000)).substr(0, 7)},
        {BuiltInFormRef(42), 8, std::u16string(EnglishString(39043)).substr(0, 7)},
        {IdAt(form), 8, u"Gym Loc"},
        {IdAt(form), 4, u"Gym"},
        {IdAt(form), 1, u""},
    };
    for (const auto& c : cases) {
        // The buffer is filled with # first, so a missing terminator would show up in the
        // read-back string.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // With size 8 the name is cut to 7 characters plus the terminator; 4 leaves 3 characters,
        // and size 1 leaves room only for the terminator.
        EXPECT_TRUE(FormName(wallet_, c.form, buffer, c.size));
        EXPECT_EQ(std::u16string(buffer), c.name);
    }
    // Without a buffer, FormName returns the full name.
    EXPECT_EQ(FormName(wallet_, IdAt(form)), u"Gym Locker");
    EXPECT_EQ(FormName(wallet_, FormRef{}), EnglishString(39000));  // all zero: form 0
}

TEST_F(FormsStoreTest, ListFormsPutsWalletFormsFirst) {
    const int second = AddFormCard(u"Second");
    AddCard(u"Not a form", folder_);
    const int deleted = AddFormCard(u"Deleted");
    const int first = AddFormCard(u"Third");
    ASSERT_TRUE(wallet_.DeleteItem(deleted));

    const std::vector<FormListEntry> forms = ListForms(wallet_);
    // The two live forms-folder cards plus 43 built-ins; the deleted form and the card in Finance
    // are left out.
    ASSERT_EQ(forms.size(), 2u + 43u);
    EXPECT_EQ(forms[0].form, IdAt(second));
    EXPECT_EQ(forms[0].name, u"Second");
    EXPECT_EQ(forms[0].icon, 12u);
    // builtInIndex -1 marks an entry that comes from the wallet rather than the built-in set.
    EXPECT_EQ(forms[0].builtInIndex, -1);
    // The card added last, named Third, is listed after Second.
    EXPECT_EQ(forms[1].form, IdAt(first));
    for (int n = 0; n < 43; ++n) {
        const FormListEntry& entry = forms[2 + n];
        EXPECT_EQ(entry.form, BuiltInFormRef(n));
        EXPECT_EQ(entry.builtInIndex, n);
        EXPECT_EQ(entry.icon, BuiltInForm(n)->icon);
        EXPECT_EQ(entry.name, EnglishString(BuiltInForm(n)->nameId));
    }

    // Without a forms folder only the built-in forms are left.
    ASSERT_TRUE(wallet_.DeleteItem(formsFolder_));
    EXPECT_EQ(ListForms(wallet_).size(), 43u);
    // Once the forms folder is gone, a card that was in it no longer counts as a form.
    EXPECT_FALSE(FormName(wallet_, IdAt(second)));
}

TEST_F(FormsStoreTest, OutOfMemoryLeavesFieldsOutButNeverBreaksTheCard) {
    const BuiltInFormDef& form = *BuiltInForm(0);
    bool sawPartialCard = false;
    for (std::size_t budget = 0;; ++budget) {
        std::unique_ptr<CardRecord> card;
        {
            AllocationBudget limit(budget);
            // The budget is lifted before the checks, so only NewCardFromForm runs under it; a
            // null result means not even the card could be made, and the next budget is tried.
            card = NewCardFromForm(wallet_, IdAt(folder_), BuiltInFormRef(0));
        }
        if (!card) continue;
        // What is there is a run of the form's fields in order, each whole.
        std::size_t next = 0;
        for (int i = 0; i < card->FieldCount(); ++i) {
            const CardField& field = *card->FieldAt(i);
            // Each field must match a later entry of the form by name, so fields keep the form's
            // order, may have gaps and never repeat.
            while (next < form.fields.size() &&
                   EnglishString(form.fields[next].nameId) != field.Name())
                ++next;
            ASSERT_LT(next, form.fields.size()) << "budget " << budget << " field " << i;
            ++next;
        }
        // A complete card ends the search; any shorter card made before it counts as partial.
        if (card->FieldCount() == static_cast<int>(form.fields.size())) break;
        sawPartialCard = true;
    }
    EXPECT_TRUE(sawPartialCard);
}

}  // namespace
}  // namespace ql
