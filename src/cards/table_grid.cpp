#include "cards/table_grid.h"

#include "base/ansi_text.h"
#include "base/text.h"

namespace ql {
namespace {

constexpr std::u16string_view kCardNameLabel = u"Card Name";

std::u16string Unquoted(std::u16string_view cell) {
    if (!cell.empty() && cell.back() == u'"') cell.remove_suffix(1);
    if (!cell.empty() && cell.front() == u'"') cell.remove_prefix(1);
    return std::u16string(cell);
}

std::vector<std::u16string> SplitRow(std::u16string_view line) {
    std::vector<std::u16string> cells;
    for (;;) {
        const std::size_t tab = line.find(u'\t');
        cells.push_back(Unquoted(line.substr(0, tab)));
        if (tab == std::u16string_view::npos) return cells;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

std::u16string DecodeTableText(std::span<const uint8_t> bytes, uint32_t codePage) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string text((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8);
        return text;
    }
    return AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       codePage);
}

TableGrid TableGrid::Parse(std::u16string_view text) {
    TableGrid grid;
    while (!text.empty()) {
        const std::size_t cr = text.find(u'\r');
        const std::u16string_view line = text.substr(0, cr);
        if (cr == std::u16string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(cr + 1);
            if (!text.empty() && text.front() == u'\n') text.remove_prefix(1);
        }
        std::vector<std::u16string> cells = SplitRow(line);
        if (grid.rows_.empty()) grid.columns_ = static_cast<int>(cells.size());
        if (static_cast<int>(cells.size()) > grid.columns_) cells.resize(grid.columns_);
        grid.rows_.push_back(std::move(cells));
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
