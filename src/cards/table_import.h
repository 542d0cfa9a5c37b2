// The table import: a tab-separated table whose first row holds "Card Name" and field names
// becomes one card per row, in a new top-level folder, each after the user said Yes.
#pragma once

#include <string>
#include <vector>

#include "base/locale.h"
#include "cards/exchange_questions.h"
#include "cards/table_grid.h"

namespace ql {

class Wallet;

enum TableImportStatus : int {
    TABLE_DONE = 0,        // every card row was answered (imported or skipped)
    TABLE_UNREADABLE = 1,  // missing, unreadable or empty file (string 22070)
    TABLE_BAD_LAYOUT = 2,  // not a card table (string 22071)
    TABLE_CANCELLED = 3,   // the user answered Cancel
    // The folder or a card could not be saved; the import stopped. When the wallet could not
    // write them (a full disk), none of the cards is in it.
    TABLE_SAVE_FAILED = 4,
};

struct TableImportResult {
    TableImportStatus status = TABLE_UNREADABLE;
    int folderIndex = -1;    // the new folder, when any card was imported
    std::vector<int> cards;  // indices of the new cards, in row order
};

// Icons of what the import makes.
inline constexpr uint32_t kImportFolderIcon = 72;
inline constexpr uint32_t kImportCardIcon = 50;
// Files larger than this are not read.
inline constexpr int64_t kMaxTableFileSize = 64 * 1024 * 1024;

// The question for one card row: string 22072, then the label and cell of the first five
// columns, then string 22073 when there are more.
std::u16string TableRowQuestion(const TableGrid& grid, int row);

// Imports the table file at `path` into the wallet, asking about each card (Yes imports, No
// skips, Cancel stops); from the fifth card of a file of at least ten cards the user may once
// choose to import all the rest without being asked. Failures and the final count are told.
// The new folder and its cards are one batch that reaches the disk when the import ends.
TableImportResult ImportTable(Wallet& wallet, const std::u16string& path,
                              ExchangeQuestions& questions, const Locale& locale = UserLocale());

}  // namespace ql
