// Small builders for wallet tests: a wallet file in a temporary folder on a fixed clock, and
// helpers that add folders and cards and read the file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/time.h"
#include "store/byte_order.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql {

// Reads the whole file as bytes; a missing file gives an empty vector, since the stream fails at
// once and the iterator starts at its end.
inline std::vector<uint8_t> ReadFileBytes(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's contents, truncating anything longer from before.
inline void WriteFileBytes(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Fixture for wallet tests: each test gets its own temporary folder, a clock fixed at one moment,
// and a Wallet bound to that clock.
class WalletTest : public ::testing::Test {
  protected:
    static constexpr std::u16string_view kPassword = u"secret";

    TempDir dir_;
    FixedClock clock_{MakeTime(2024, 3, 15, 9, 30, 0)};
    // Declared after dir_, so dir_ is constructed before its Path is called here; wallet_ likewise
    // comes after clock_.
    std::u16string path_ = dir_.Path(u"test.ql5");
    Wallet wallet_{clock_};

    void CreateAndOpen(bool sampleFolder = false) {
        ASSERT_EQ(wallet_.CreateWallet(path_, true, kPassword, u"a hint", sampleFolder), CREATE_OK);
        ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    }
    // Closes and opens the same file again, so the wallet's state afterwards comes from what was
    // written to it.
    void Reopen(bool readOnly = false) {
        ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
        ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, readOnly), OPEN_OK);
    }
    std::vector<uint8_t> FileBytes() const { return ReadFileBytes(path_); }

    // Gives an empty ItemId for an index with no item, so an index of -1 makes AddFolder and
    // AddCard use the empty id as the parent.
    ItemId IdAt(int i) const {
        const ItemHeader* item = wallet_.ItemAt(i);
        return item ? item->Id() : ItemId{};
    }

    int AddFolder(std::u16string_view name, int parentIndex = -1) {
        auto folder = wallet_.NewFolder(IdAt(parentIndex), false);
        folder->SetName(name);
        // Returns the index that SaveFolder reports for the new folder.
        return wallet_.SaveFolder(*folder);
    }

    // A card with text fields named "Field n" holding the given values.
    int AddCard(std::u16string_view name, int folderIndex,
                const std::vector<std::u16string>& values = {}) {
        auto card = wallet_.NewCardRecord(IdAt(folderIndex));
        card->Header().SetName(name);
        for (std::size_t n = 0; n < values.size(); ++n) {
            CardField* field = card->NewField(QLF_DEFAULT);
            // Only the last digit of n is used, so names repeat from the eleventh field on.
            field->SetName(u"Field " + std::u16string(1, char16_t(u'0' + n % 10)));
            field->SetValue(values[n]);
        }
        return wallet_.SaveCard(*card);
    }
};

}  // namespace ql
