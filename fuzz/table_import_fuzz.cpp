// Feeds arbitrary bytes to the table import as a table file: decoding, the grid, the layout
// check and the questions must cope with any text. Every card is declined, so the wallet never
// changes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/locale.h"
#include "cards/table_import.h"
#include "store/wallet.h"

namespace {

std::u16string TempPath(const char* name) {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string(name) + "_" + std::to_string(::getpid()));
    return path.u16string();
}

// Answers no to every question and drops every message, so the import declines each card.
class Declining : public ql::ExchangeQuestions {
  public:
    ql::Answer Ask(std::u16string_view, int, ql::QuestionButtons, ql::MessageIcon) override {
        return ql::ANSWER_NO;
    }
    void Tell(std::u16string_view, int, ql::MessageIcon) override {}
};

ql::Wallet& TargetWallet() {
    static ql::Wallet wallet;
    // Runs once per process: a stale wallet with the same process id is removed, then a new one is
    // created and opened.
    static const bool opened = [] {
        const std::u16string path = TempPath("table_import_fuzz_wallet.ql5");
        std::filesystem::remove(std::filesystem::path(path));
        return wallet.CreateWallet(path, false, std::nullopt, std::nullopt, false) ==
                   ql::CREATE_OK &&
               wallet.OpenWallet(path, std::nullopt, false) == ql::OPEN_OK;
    }();
    if (!opened) std::abort();
    return wallet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace ql;
    static const std::u16string input = TempPath("table_import_fuzz_input.txt");
    static const FixedLocale locale;

    // The grid is built straight from the bytes, decoded with the locale's ANSI code page, before
    // any file is written.
    const TableGrid grid = TableGrid::Parse(DecodeTableText({data, size}, locale.AnsiCodePage()));
    // The card row count may not be negative and, when the grid has rows, must be less than the
    // row count.
    if (grid.CardRows() < 0 || (grid.Rows() > 0 && grid.CardRows() >= grid.Rows())) std::abort();
    // Questions are built for at most the first 64 rows, which bounds the time one input can take.
    for (int row = 0; row < grid.Rows() && row < 64; ++row) (void)TableRowQuestion(grid, row);

    {
        std::ofstream out(std::filesystem::path(input), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Wallet& wallet = TargetWallet();
    // The item count before the import is what a fully declined import must leave unchanged.
    const int before = wallet.ItemCount();
    Declining no;
    const TableImportResult result = ImportTable(wallet, input, no, locale);
    // Any card returned or item added, though every answer was no, aborts.
    if (!result.cards.empty() || wallet.ItemCount() != before) std::abort();
    return 0;
}
