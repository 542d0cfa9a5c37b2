/*
 * Runs the forms exchange flows on top of the forms file format: ExportForm loads a card, names
 * the file after it and writes it through WriteFormFile; ImportFormsFile reads a file, asks with
 * FormDescriptionText and saves the card into the forms folder; FormsFilePreview peeks at a file
 * without a wallet. Running out of memory inside a flow is caught and ends it as a failure.
 */
#include "cards/forms_exchange.h"

#include <new>

#include "base/file.h"
#include "base/ui_string.h"
#include "cards/exchange_strings.h"
#include "cards/field_display.h"
#include "store/wallet.h"

namespace ql {
namespace {

constexpr std::size_t kShownNameLength = 28;
constexpr int kPreviewFieldNames = 15;

// A label, a blank and a value, on a line of its own.
void AddLine(std::u16string& text, int label, std::u16string_view value) {
    text += UiString(label);
    text += u' ';
    text += value;
    text += u'\n';
}

// Others may read the file while it is open; any open error counts as failure.
bool OpenForReading(File& file, const std::u16string& path) {
    return file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) ==
           FileOpenError::None;
}

// Writes the forms file; false on any failure, which leaves no file behind: a part of a form
// must not pass for one.
bool WriteFormFile(const CardRecord& card, const std::u16string& path,
                   const FormExportOptions& options, const Clock& clock) {
    File file;
    // CreateAlways replaces a file of the same name; when opening fails nothing has been written.
    if (file.Open(path, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::CreateAlways) !=
        FileOpenError::None)
        return false;
    const bool written = WriteFormsFile(card, file, options.excludeData, options.author,
                                        options.description, clock) == FORMS_WRITE_OK;
    file.Close();
    // The file is removed only after Close, and a failed removal still leaves the answer false.
    if (!written) (void)RemoveFile(path);
    return written;
}

}  // namespace

std::u16string FormsFileName(std::u16string_view cardName, const SystemTime& date) {
    return DatedFileName(cardName, date, u".qlx");
}

std::u16string ExportForm(Wallet& wallet, int index, const FormExportOptions& options,
                          ExchangeQuestions& questions) {
    const ItemHeader* item = wallet.ItemAt(index);
    // An index past the items or a non-card item returns empty without telling the user.
    if (!item || item->Kind() != ITEM_CARD) return {};
    std::u16string path;
    try {
        // A card that cannot be loaded leaves path empty, which is then reported as a failure.
        if (const std::unique_ptr<CardRecord> card = wallet.LoadCardAt(index)) {
            const std::u16string fileName =
                FormsFileName(card->Header().GetName(), wallet.ClockRef().Now());
            // Whether the folder was created is not checked here; opening the file fails instead
            // when it is missing.
            if (!options.folder.empty()) (void)CreateFolder(options.folder);
            path = options.folder.empty() ? fileName : JoinPath(options.folder, fileName);
            // Clearing path makes the failure message appear and empty be returned.
            if (!WriteFormFile(*card, path, options, wallet.ClockRef())) path.clear();
        }
    } catch (const std::bad_alloc&) {
        path.clear();
    }
    if (path.empty())
        questions.Tell(UiString(IDS_FORM_EXPORT_FAILED), CAPTION_ERROR, ICON_INFORMATION);
    else
        questions.Tell(UiString(IDS_FORM_EXPORTED), CAPTION_FORM_EXPORTED, ICON_INFORMATION);
    return path;
}

std::u16string FormDescriptionText(std::u16string_view name, const FormsFileHeader& header,
                                   bool asQuestion, const Locale& locale) {
    std::u16string text;
    if (asQuestion) {
        text += UiString(IDS_FORM_IMPORT_QUESTION);
        text += u"\n\n";
    }
    if (!name.empty()) {
        // A 30-character name is shown as its first 28 characters plus ..., while one of exactly
        // 28 is shown whole.
        std::u16string shown(name.substr(0, kShownNameLength));
        if (name.size() > kShownNameLength) shown += u"...";
        AddLine(text, IDS_FORM_NAME, shown);
    }
    if (const std::u16string description = header.Description(); !description.empty())
        AddLine(text, IDS_FORM_DESCRIPTION, description);
    if (const std::u16string author = header.Author(); !author.empty())
        AddLine(text, IDS_FORM_AUTHOR, author);
    // The date line is always added, even when the header has no name, description or author.
    text += UiString(IDS_FORM_DATE);
    text += u' ';
    text += FormatDate(header.Written(), locale);
    return text;
}

FormImport ImportFormsFile(Wallet& wallet, const std::u16string& path, ExchangeQuestions& questions,
                           const Locale& locale) {
    FormImport result;
    try {
        File file;
        auto card = std::make_unique<CardRecord>();
        FormsFileHeader header;
        // An unreadable file keeps the default FORM_UNREADABLE status and asks nothing.
        if (!OpenForReading(file, path) || !ReadFormsFile(*card, file, header, wallet))
            return result;
        const std::u16string text =
            FormDescriptionText(card->Header().GetName(), header, true, locale);
        if (questions.Ask(text, CAPTION_QUESTION, BUTTONS_YES_NO, ICON_QUESTION) != ANSWER_YES) {
            result.status = FORM_DECLINED;
            return result;
        }
        // The forms folder is looked up only after Yes, so a wallet without one still shows the
        // question first.
        const ItemHeader* formsFolder = wallet.FormsFolder();
        if (!formsFolder) {
            result.status = FORM_NO_FORMS_FOLDER;
            return result;
        }
        (void)card->Header().SetParent(formsFolder->Id());
        // A negative index from SaveCard means the wallet refused the card.
        result.index = wallet.SaveCard(*card);
        result.status = result.index >= 0 ? FORM_IMPORTED : FORM_NOT_SAVED;
    } catch (const std::bad_alloc&) {
        result.status = FORM_NOT_SAVED;
    }
    return result;
}

std::optional<std::u16string> FormsFilePreview(const std::u16string& path, const Locale& locale) {
    try {
        File file;
        CardRecord card;
        FormsFileHeader header;
        std::u16string name;
        if (!OpenForReading(file, path) || !PeekFormsFile(card, file, header, name))
            return std::nullopt;
        std::u16string text = FormDescriptionText(name, header, false, locale);
        // Field names end with CRLF, while FormDescriptionText ends its lines with a plain
        // newline.
        if (card.FieldCount() > 0) {
            text += u"\r\n--------------------\r\n";
            for (int i = 0; i < card.FieldCount() && i < kPreviewFieldNames; ++i) {
                text += card.FieldAt(i)->Name();
                text += u"\r\n";
            }
            // With 20 fields, the first 15 names are listed and ... follows; with exactly 15 there
            // is none.
            if (card.FieldCount() > kPreviewFieldNames) text += u"...";
        }
        return text;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace ql
