// Exporting a card as a custom forms file, importing one into the forms folder, and the preview
// of a forms file named on the command line. The dialogs that gather the options come first;
// these flows do the rest and talk to the user through ExchangeQuestions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/locale.h"
#include "base/time.h"
#include "cards/exchange_questions.h"
#include "cards/forms_file.h"

namespace ql {

class CardRecord;
class Wallet;

// What the "Export forms" dialog and the Export dialog chose.
struct FormExportOptions {
    std::u16string folder;  // created when missing; empty: the current folder
    bool excludeData = false;
    std::u16string author;       // at most 63 characters travel
    std::u16string description;  // at most 127 characters travel
};

// "name_DDMMYYYY.qlx" with the name made safe for the file system.
std::u16string FormsFileName(std::u16string_view cardName, const SystemTime& date);

// Writes card `index` as a forms file, replacing a file of the same name, and tells the user
// whether it worked (string 22020, or 23017 on any failure). The file's path, or empty.
std::u16string ExportForm(Wallet& wallet, int index, const FormExportOptions& options,
                          ExchangeQuestions& questions);

// The text that describes a forms file: the name (cut to 28 characters and "..."), description,
// author and date, each only when present; with `asQuestion` it starts with string 22025.
std::u16string FormDescriptionText(std::u16string_view name, const FormsFileHeader& header,
                                   bool asQuestion, const Locale& locale = UserLocale());

enum FormImportStatus : int {
    FORM_IMPORTED = 0,
    FORM_DECLINED = 1,         // the user answered No
    FORM_UNREADABLE = 2,       // missing, not a forms file, or a damaged card record
    FORM_NO_FORMS_FOLDER = 3,  // the wallet has no forms folder
    FORM_NOT_SAVED = 4,        // the wallet refused the card
};

struct FormImport {
    FormImportStatus status = FORM_UNREADABLE;
    int index = -1;  // the new card's index in the wallet
};

// Reads a forms file, asks whether to add it and on Yes saves it as a new card in the wallet's
// forms folder. A file that cannot be read is refused without a message.
FormImport ImportFormsFile(Wallet& wallet, const std::u16string& path, ExchangeQuestions& questions,
                           const Locale& locale = UserLocale());

// The preview of a forms file: its description text and, when it has fields, a dashed line and
// the first 15 field names ("..." after them when there are more). None when it cannot be read.
std::optional<std::u16string> FormsFilePreview(const std::u16string& path,
                                               const Locale& locale = UserLocale());

}  // namespace ql
