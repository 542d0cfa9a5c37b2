/*
 * Imports a tab-separated file as cards. The whole file is read, decoded, parsed into a grid and
 * checked to be a card table; then TableImporter walks the card rows and asks about each one. The
 * folder is made only when the first row is imported, which opens a wallet batch that every later
 * card joins. Stop, reached on every way out of Run, ends that batch and tells the user the
 * outcome.
 */
#include "cards/table_import.h"

#include <memory>
#include <new>
#include <optional>

#include "base/file.h"
#include "base/ui_string.h"
#include "cards/exchange_strings.h"
#include "store/wallet.h"

namespace ql {
namespace {

constexpr int kPreviewColumns = 5;
constexpr int kImportAllFromCards = 10;
// With 10 or more card rows, the import-all question comes once, just before the fifth card.
constexpr int kImportAllAtCard = 4;  // the fifth card, counted from 0

std::optional<std::vector<uint8_t>> ReadTableFile(const std::u16string& path) {
    File file;
    if (file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None)
        return std::nullopt;
    const int64_t size = file.Size();
    // An empty file and one over 64 MiB are refused before anything is allocated, and the read
    // must deliver every byte.
    if (size <= 0 || size > kMaxTableFileSize) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.Read(bytes.data(), bytes.size()) != RECORD_OK) return std::nullopt;
    return bytes;
}

class TableImporter {
  public:
    TableImporter(Wallet& wallet, const TableGrid& grid, ExchangeQuestions& questions,
                  const Locale& locale)
        : wallet_(wallet), grid_(grid), questions_(questions), locale_(locale) {}

    TableImportResult Run() {
        result_.status = TABLE_DONE;
        const int cards = grid_.CardRows();
        bool importAll = false;
        for (int k = 0; k < cards; ++k) {
            // Card k is grid row k + 1, because row 0 is the header. With 12 card rows, rows 1-4
            // are asked one by one. At k = 4, a Yes imports rows 5-12 unasked, and a No keeps
            // asking row by row.
            if (!importAll && cards >= kImportAllFromCards && k == kImportAllAtCard) {
                const Answer all = questions_.Ask(UiString(IDS_TABLE_IMPORT_ALL), CAPTION_QUESTION,
                                                  BUTTONS_YES_NO_CANCEL, ICON_QUESTION);
                // Cancel still goes through Stop, so cards imported so far stay in the ended batch
                // and are reported.
                if (all == ANSWER_CANCEL) return Stop(TABLE_CANCELLED);
                importAll = all == ANSWER_YES;
            }
            const int row = k + 1;
            if (!importAll) {
                const Answer answer = questions_.Ask(TableRowQuestion(grid_, row), CAPTION_QUESTION,
                                                     BUTTONS_YES_NO_CANCEL, ICON_QUESTION);
                if (answer == ANSWER_CANCEL) return Stop(TABLE_CANCELLED);
                if (answer == ANSWER_NO) continue;
            }
            if (!SafeImportRow(row)) return Stop(TABLE_SAVE_FAILED);
        }
        return Stop(TABLE_DONE);
    }

  private:
    // Ends the batch of the imported cards. A batch that could not be written leaves none of
    // them in the wallet.
    TableImportResult Stop(TableImportStatus status) {
        if (inBatch_ && !wallet_.EndBatch()) {
            status = TABLE_SAVE_FAILED;
            result_.cards.clear();
            result_.folderIndex = -1;
        }
        inBatch_ = false;
        result_.status = status;
        // A cancel or a finish with no card imported shows no message. A save failure is told even
        // when no card was made.
        if (status == TABLE_SAVE_FAILED)
            questions_.Tell(UiString(IDS_TABLE_SAVE_FAILED), CAPTION_ERROR, ICON_STOP);
        else if (!result_.cards.empty())
            questions_.Tell(UiString(IDS_TABLE_IMPORTED), CAPTION_INFORMATION, ICON_INFORMATION);
        return result_;
    }

    // The folder and its cards are one batch, which reaches the disk when the import ends.
    bool MakeFolder() {
        if (!wallet_.BeginBatch()) return false;
        // inBatch_ is set before the folder is made, so Stop still ends the batch when making the
        // folder fails.
        inBatch_ = true;
        auto folder = wallet_.NewFolder(ItemId{}, false);
        if (!folder) return false;
        const std::u16string today =
            locale_.Format(wallet_.ClockRef().Now(), locale_.ShortDatePattern());
        (void)folder->SetName(std::u16string(UiString(IDS_IMPORTED_FOLDER)) + u" " + today);
        folder->SetIcon(kImportFolderIcon);
        result_.folderIndex = wallet_.SaveFolder(*folder);
        return result_.folderIndex >= 0;
    }

    bool SafeImportRow(int row) {
        try {
            // Running out of memory while building a card counts as a failed save and stops the
            // import.
            return ImportRow(row);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    bool ImportRow(int row) {
        // Because the folder is made here, a table whose rows are all answered No leaves no folder
        // behind.
        if (result_.folderIndex < 0 && !MakeFolder()) return false;
        auto card = wallet_.NewCardRecord(wallet_.ItemAt(result_.folderIndex)->Id());
        if (!card) return false;
        (void)card->Header().SetName(grid_.Cell(row, 0));
        card->Header().SetIcon(kImportCardIcon);
        // Each column after the first becomes a QLF_MOBILE1 field named by its header cell, empty
        // cells included. A row shorter than the header gives empty values.
        for (int column = 1; column < grid_.Columns(); ++column) {
            CardField* field = card->NewField(QLF_MOBILE1);
            if (!field) break;  // the card is full
            field->SetName(grid_.Cell(0, column));
            field->SetValue(grid_.Cell(row, column));
        }
        const int index = wallet_.SaveCard(*card);
        if (index < 0) return false;
        result_.cards.push_back(index);
        return true;
    }

    Wallet& wallet_;
    const TableGrid& grid_;
    ExchangeQuestions& questions_;
    const Locale& locale_;
    TableImportResult result_;
    bool inBatch_ = false;
};

}  // namespace

std::u16string TableRowQuestion(const TableGrid& grid, int row) {
    std::u16string text(UiString(IDS_TABLE_CARD_QUESTION));
    text += u"\n\n";
    for (int column = 0; column < grid.Columns() && column < kPreviewColumns; ++column) {
        // Column 0 is labelled by the program's own string, not by the header cell. A table of 7
        // columns shows 5 lines and then the more-columns text.
        text += column == 0 ? UiString(IDS_CARD_NAME_LABEL) : grid.Cell(0, column);
        text += u": ";
        text += grid.Cell(row, column);
        text += u'\n';
    }
    if (grid.Columns() > kPreviewColumns) text += UiString(IDS_TABLE_MORE_COLUMNS);
    return text;
}

TableImportResult ImportTable(Wallet& wallet, const std::u16string& path,
                              ExchangeQuestions& questions, const Locale& locale) {
    TableImportResult result;
    try {
        const std::optional<std::vector<uint8_t>> bytes = ReadTableFile(path);
        if (!bytes) {
            questions.Tell(UiString(IDS_TABLE_UNREADABLE), CAPTION_ERROR, ICON_STOP);
            return result;
        }
        const std::u16string text = DecodeTableText(*bytes, locale.AnsiCodePage());
        // A file holding only the FF FE byte-order mark decodes to empty text and is reported as
        // unreadable.
        if (text.empty()) {
            questions.Tell(UiString(IDS_TABLE_UNREADABLE), CAPTION_ERROR, ICON_STOP);
            return result;
        }
        const TableGrid grid = TableGrid::Parse(text);
        if (!grid.IsCardTable()) {
            questions.Tell(UiString(IDS_TABLE_LAYOUT), CAPTION_ERROR, ICON_STOP);
            // Only this failure sets a status; the other early returns keep the default
            // TABLE_UNREADABLE and folder index -1.
            result.status = TABLE_BAD_LAYOUT;
            return result;
        }
        return TableImporter(wallet, grid, questions, locale).Run();
    } catch (const std::bad_alloc&) {
        questions.Tell(UiString(IDS_TABLE_UNREADABLE), CAPTION_ERROR, ICON_STOP);
        return result;
    }
}

}  // namespace ql
