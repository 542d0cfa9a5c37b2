// A tab-separated table as the table import reads it, also as spreadsheet programs save it
// ("Unicode text"): cells are separated by TAB; rows end at CR (an LF right after the CR belongs
// to the line end), or at LF in a file that holds no CR at all. Text after the last line end is
// a row of its own. The first row fixes the number of columns; a cell that a row lacks reads as
// empty and cells beyond the last column are ignored.
//
// A cell that begins with a double quote and has a closing quote right before a TAB, a line
// end or the end of the text is a quoted cell: what lies between the quotes is its text, TABs
// and line breaks included, with each doubled quote read as one. Any other cell runs to the
// next TAB or line end, and one double quote at its end and one at its start are dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// The text of a table file: UTF-16 little-endian after the byte-order mark FF FE, UTF-8 after
// the byte-order mark EF BB BF, otherwise the whole file as ANSI text of the code page.
std::u16string DecodeTableText(std::span<const uint8_t> bytes, uint32_t codePage);

class TableGrid {
  public:
    static TableGrid Parse(std::u16string_view text);

    int Rows() const { return static_cast<int>(rows_.size()); }
    int Columns() const { return columns_; }
    // Empty outside the grid.
    std::u16string_view Cell(int row, int column) const;

    // Whether this is a card table: at least 2 rows and 2 columns, and the first cell is
    // "Card Name" in any case.
    bool IsCardTable() const;
    // The rows that stand for cards: every row after the header, less the last when its first
    // cell is empty.
    int CardRows() const;

  private:
    std::vector<std::vector<std::u16string>> rows_;
    int columns_ = 0;
};

}  // namespace ql
