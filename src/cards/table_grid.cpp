#include "cards/table_grid.h"

#include "base/ansi_text.h"
#include "base/text.h"

namespace ql {
namespace {

constexpr std::u16string_view kCardNameLabel = u"Card Name";
constexpr char16_t kQuote = u'"';

std::u16string Unquoted(std::u16string_view cell) {
    if (!cell.empty() && cell.back() == kQuote) cell.remove_suffix(1);
    if (!cell.empty() && cell.front() == kQuote) cell.remove_prefix(1);
    return std::u16string(cell);
}

// Reads the table cell by cell.
class CellReader {
  public:
    explicit CellReader(std::u16string_view text)
        : text_(text), rowEnd_(text.find(u'\r') != std::u16string_view::npos ? u'\r' : u'\n') {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    // The next cell; `rowEnded` tells whether a line end or the end of the text followed it.
    std::u16string Next(bool& rowEnded) {
        std::u16string cell;
        if (!ReadQuoted(cell)) cell = ReadPlain();
        rowEnded = AtEnd() || text_[pos_] != u'\t';
        if (!AtEnd()) ++pos_;  // the TAB or the line end
        if (rowEnded && rowEnd_ == u'\r' && !AtEnd() && text_[pos_] == u'\n') ++pos_;
        return cell;
    }

  private:
    bool EndsCell(std::size_t at) const {
        return at >= text_.size() || text_[at] == u'\t' || text_[at] == rowEnd_;
    }

    // A quoted cell as spreadsheet programs write it; false (nothing read) when the cell does
    // not begin with a quote or has no closing quote before a TAB, a line end or the end.
    bool ReadQuoted(std::u16string& cell) {
        if (AtEnd() || text_[pos_] != kQuote) return false;
        for (std::size_t from = pos_ + 1;;) {
            const std::size_t quote = text_.find(kQuote, from);
            if (quote == std::u16string_view::npos) return false;
            cell.append(text_.substr(from, quote - from));
            if (quote + 1 < text_.size() && text_[quote + 1] == kQuote) {
                cell += kQuote;
                from = quote + 2;
                continue;
            }
            if (!EndsCell(quote + 1)) {
                cell.clear();
                return false;
            }
            pos_ = quote + 1;
            return true;
        }
    }

    std::u16string ReadPlain() {
        std::size_t end = pos_;
        while (!EndsCell(end)) ++end;
        std::u16string cell = Unquoted(text_.substr(pos_, end - pos_));
        pos_ = end;
        return cell;
    }

    std::u16string_view text_;
    const char16_t rowEnd_;
    std::size_t pos_ = 0;
};

}  // namespace

std::u16string DecodeTableText(std::span<const uint8_t> bytes, uint32_t codePage) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string text((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8);
        return text;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) return Utf8ToUtf16(text.substr(3));
    return AnsiToUtf16(text, codePage);
}

TableGrid TableGrid::Parse(std::u16string_view text) {
    TableGrid grid;
    CellReader reader(text);
    std::vector<std::u16string> cells;
    // A TAB at the very end still opens one more (empty) cell.
    while (!reader.AtEnd() || !cells.empty()) {
        bool rowEnded = false;
        cells.push_back(reader.Next(rowEnded));
        if (!rowEnded) continue;
        if (grid.rows_.empty()) grid.columns_ = static_cast<int>(cells.size());
        if (static_cast<int>(cells.size()) > grid.columns_) cells.resize(grid.columns_);
        grid.rows_.push_back(std::move(cells));
        cells.clear();
    }
    return grid;
}

std::u16string_view TableGrid::Cell(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0) return {};
    const std::vector<std::u16string>& cells = rows_[row];
    return column < static_cast<int>(cells.size()) ? std::u16string_view(cells[column])
                                                   : std::u16string_view();
}

bool TableGrid::IsCardTable() const {
    return Rows() >= 2 && Columns() >= 2 && EqualsIgnoreAsciiCase(Cell(0, 0), kCardNameLabel);
}

int TableGrid::CardRows() const {
    if (Rows() < 2) return 0;
    return Cell(Rows() - 1, 0).empty() ? Rows() - 2 : Rows() - 1;
}

}  // namespace ql
