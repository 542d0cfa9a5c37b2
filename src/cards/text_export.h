// The text export: one card, a folder with everything below it, or the whole wallet in tree
// order, written as a UTF-16 text file (byte-order mark, CR LF line ends), optionally with
// password values in clear and with the attachments saved as files beside it.
//
// The export goes into the folder "<output folder>/<wallet name>", created when missing; the
// text file is "<name>_DDMMYYYY.txt" there, named after the card, the folder or the wallet.
#pragma once

#include <string>

#include "base/locale.h"
#include "cards/exchange_questions.h"

namespace ql {

class Wallet;

// What the tree's selection is when the Export command starts.
enum ExportSelection : int {
    SELECTION_NONE = 0,
    SELECTION_CARD = 1,
    SELECTION_FOLDER = 2,  // any other item
};

// What to export.
enum ExportItems : int {
    EXPORT_ALL = 0,
    EXPORT_FOLDER = 1,
    EXPORT_CARD = 2,
    EXPORT_CARD_AS_FORM = 3,
};

enum ExportFormat : int {
    FORMAT_TEXT = 0,
    FORMAT_FORMS_FILE = 2,
};

// Filled by the Export dialog; one record per export.
struct ExportOptions {
    int selectionKind = SELECTION_NONE;
    int items = EXPORT_ALL;
    int format = FORMAT_TEXT;
    std::u16string folder;  // the output folder, at most 260 characters
    bool includePasswords = false;
    bool includeAttachments = false;
    bool excludeData = false;  // forms export only
    int selected = -1;         // the selected item's index (folder and card exports)
};

struct TextExportResult {
    std::u16string path;  // the text file; empty when nothing was written
    int cards = 0;        // card blocks written
    int attachments = 0;  // attachment files saved whole
};

// Writes the text file (and the attachment files) for options.items 0, 1 or 2. Nothing is
// written when the selection does not fit the items or the text file cannot be created; a text
// file that cannot be written whole is removed again (attachment files likewise, one by one); a
// card that cannot be loaded is left out. The time of the export is the wallet's clock's.
TextExportResult WriteTextExport(Wallet& wallet, const ExportOptions& options,
                                 const Locale& locale = UserLocale());

// WriteTextExport, then on success offers to open the text file (strings 22146 and 22147).
// The text file's path, or empty.
std::u16string ExportText(Wallet& wallet, const ExportOptions& options,
                          ExchangeQuestions& questions, const Locale& locale = UserLocale());

}  // namespace ql
