// What the Export dialog offers: the items it can export for the tree's selection, and the one
// output format and the meaning of the option boxes for each items choice.
#pragma once

#include <vector>

#include "cards/text_export.h"

namespace ql {

struct ExportChoice {
    int stringId = 0;  // the entry's text
    int value = 0;     // ExportItems or ExportFormat
};

// The whole wallet always; the folder when a folder is selected; the card and the card as a
// custom form when a card is selected.
std::vector<ExportChoice> ExportItemChoices(int selectionKind);

struct ExportFormatChoice {
    ExportChoice format;       // the only output format for the items choice
    int firstOptionLabel = 0;  // box 1204: "exclude data" or "passwords in clear"
    bool showAttachments = true;  // box 1205
};
ExportFormatChoice FormatForItems(int items);

// The options the dialog's choices stand for; the forms format clears the text-only options
// and the text format the forms-only one, so a hidden box never acts.
ExportOptions OptionsFromChoices(int selectionKind, int selected, int items, bool firstOption,
                                 bool attachments, const std::u16string& folder);

}  // namespace ql
