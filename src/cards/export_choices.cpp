/*
 * Maps the tree's selection to the items the Export dialog offers, each items choice to its one
 * format and option labels, and the dialog's answers to ExportOptions; OptionsFromChoices takes
 * the format from FormatForItems rather than from the dialog.
 */
#include "cards/export_choices.h"

namespace ql {
namespace {

enum : int {
    IDS_ITEMS_WALLET = 22112,
    IDS_ITEMS_FOLDER = 22113,
    IDS_ITEMS_CARD = 22114,
    IDS_ITEMS_CARD_AS_FORM = 22115,
    IDS_FORMAT_TEXT = 22122,
    IDS_FORMAT_FORMS = 22123,
    IDS_OPTION_EXCLUDE_DATA = 22135,
    IDS_OPTION_PASSWORDS = 22137,
};

}  // namespace

std::vector<ExportChoice> ExportItemChoices(int selectionKind) {
    // The whole-wallet entry comes first in every list, and any other selection kind gets only
    // that entry.
    std::vector<ExportChoice> choices{{IDS_ITEMS_WALLET, EXPORT_ALL}};
    if (selectionKind == SELECTION_FOLDER) choices.push_back({IDS_ITEMS_FOLDER, EXPORT_FOLDER});
    if (selectionKind == SELECTION_CARD) {
        choices.push_back({IDS_ITEMS_CARD, EXPORT_CARD});
        choices.push_back({IDS_ITEMS_CARD_AS_FORM, EXPORT_CARD_AS_FORM});
    }
    return choices;
}

ExportFormatChoice FormatForItems(int items) {
    if (items == EXPORT_CARD_AS_FORM)
        return {{IDS_FORMAT_FORMS, FORMAT_FORMS_FILE}, IDS_OPTION_EXCLUDE_DATA, false};
    return {{IDS_FORMAT_TEXT, FORMAT_TEXT}, IDS_OPTION_PASSWORDS, true};
}

ExportOptions OptionsFromChoices(int selectionKind, int selected, int items, bool firstOption,
                                 bool attachments, const std::u16string& folder) {
    ExportOptions options;
    options.selectionKind = selectionKind;
    options.selected = selected;
    options.items = items;
    options.format = FormatForItems(items).format.value;
    // The folder is cut to its first 260 characters.
    options.folder = folder.substr(0, 260);
    // firstOption means exclude data for a forms file and passwords in clear for text; attachments
    // count only for text.
    if (options.format == FORMAT_FORMS_FILE) {
        options.excludeData = firstOption;
    } else {
        options.includePasswords = firstOption;
        options.includeAttachments = attachments;
    }
    return options;
}

}  // namespace ql
