/*
 * Tests the export dialog's choice lists and how the ticked choices become ExportOptions. The
 * items that can be exported depend on what is selected, and the file format follows from the
 * items. OptionsFromChoices combines the selection, the items, the two check boxes and the target
 * folder.
 */
#include "cards/export_choices.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

std::vector<int> Values(const std::vector<ExportChoice>& choices) {
    std::vector<int> values;
    for (const ExportChoice& c : choices) values.push_back(c.value);
    return values;
}

TEST(ExportChoicesTest, ItemsFollowTheSelection) {
    // Everything can always be exported. A selected folder adds that folder, and a selected card
    // adds the card and the card as a form.
    EXPECT_EQ(Values(ExportItemChoices(SELECTION_NONE)), (std::vector<int>{EXPORT_ALL}));
    EXPECT_EQ(Values(ExportItemChoices(SELECTION_FOLDER)),
              (std::vector<int>{EXPORT_ALL, EXPORT_FOLDER}));
    EXPECT_EQ(Values(ExportItemChoices(SELECTION_CARD)),
              (std::vector<int>{EXPORT_ALL, EXPORT_CARD, EXPORT_CARD_AS_FORM}));
    EXPECT_EQ(ExportItemChoices(SELECTION_CARD)[2].stringId, 22115);
}

TEST(ExportChoicesTest, TheFormsFormatOnlyForTheCardAsForm) {
    // Only the card-as-form item yields the forms file, which relabels the first box and hides the
    // attachments box.
    const ExportFormatChoice forms = FormatForItems(EXPORT_CARD_AS_FORM);
    EXPECT_EQ(forms.format.value, FORMAT_FORMS_FILE);
    EXPECT_EQ(forms.firstOptionLabel, 22135);
    EXPECT_FALSE(forms.showAttachments);
    for (int items : {EXPORT_ALL, EXPORT_FOLDER, EXPORT_CARD}) {
        const ExportFormatChoice text = FormatForItems(items);
        EXPECT_EQ(text.format.value, FORMAT_TEXT);
        EXPECT_EQ(text.firstOptionLabel, 22137);
        EXPECT_TRUE(text.showAttachments);
    }
}

// The same box means "passwords in clear" for a text file and "without data" for a forms file;
// a ticked box must never leak into the other meaning.
TEST(ExportChoicesTest, TheFirstBoxActsOnlyInItsOwnMeaning) {
    const ExportOptions forms =
        OptionsFromChoices(SELECTION_CARD, 4, EXPORT_CARD_AS_FORM, true, true, u"C:\\out");
    EXPECT_EQ(forms.format, FORMAT_FORMS_FILE);
    EXPECT_TRUE(forms.excludeData);
    EXPECT_FALSE(forms.includePasswords);
    EXPECT_FALSE(forms.includeAttachments);
    // The selected index passes through unchanged.
    EXPECT_EQ(forms.selected, 4);

    const ExportOptions text =
        OptionsFromChoices(SELECTION_FOLDER, 2, EXPORT_FOLDER, true, true, std::u16string(300, u'x'));
    EXPECT_EQ(text.format, FORMAT_TEXT);
    EXPECT_FALSE(text.excludeData);
    EXPECT_TRUE(text.includePasswords);
    EXPECT_TRUE(text.includeAttachments);
    // A 300-character folder is cut to 260 characters.
    EXPECT_EQ(text.folder.size(), 260u);
}

}  // namespace
}  // namespace ql
