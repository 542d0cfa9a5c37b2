// What the rollback journal costs when a card is saved, in a wallet of 10k cards with 12 fields
// each. A changed card is saved by cutting its old record out (everything after it moves down,
// and the journal first keeps a copy of all of that) and appending the new one; a new card is
// only appended. Saves of a card near the start, in the middle and at the end of the file, and
// of a new card, each three ways: with the journal off (nothing is flushed), flushed without a
// journal (what durability alone costs) and with the journal. Wall-clock time, since flushes
// wait for the disk; the median of several saves.
//   journal_bench [cards]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

constexpr int kFieldsPerCard = 12;
constexpr int kSaves = 9;
constexpr std::u16string_view kPassword = u"bench password";

std::u16string Text(int seed, std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(char16_t(u'a' + (seed + i * 7) % 26));
    return text;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "journal_bench: %s\n", what);
    std::exit(1);
}

std::unique_ptr<CardRecord> MakeCard(Wallet& wallet, const ItemId& folder, int c) {
    auto card = wallet.NewCardRecord(folder);
    card->Header().SetName(Text(c, 12));
    for (int f = 0; f < kFieldsPerCard; ++f) {
        CardField* field = card->NewField(f == 3 ? QLF_PIN : QLF_DEFAULT);
        field->SetName(Text(f, 6 + f % 5));
        field->SetValue(Text(c + f, 8 + (c + f) % 24));
    }
    return card;
}

// Builds the wallet without the journal: the file is the same, and it is quicker.
void Generate(const std::u16string& path, int cards) {
    Wallet wallet;
    if (wallet.CreateWallet(path, true, kPassword, std::nullopt, false) != CREATE_OK ||
        wallet.OpenWallet(path, kPassword, false) != OPEN_OK)
        Fail("cannot create the wallet");
    wallet.SetJournalEnabled(false);
    auto folder = wallet.NewFolder({}, false);
    folder->SetName(u"Folder");
    if (wallet.SaveFolder(*folder) < 0) Fail("cannot save the folder");
    for (int c = 0; c < cards; ++c) {
        if (wallet.SaveCard(*MakeCard(wallet, folder->Id(), c)) < 0) Fail("cannot save a card");
    }
    (void)wallet.CloseWallet(true);
}

enum class Way { Off, FlushOnly, Journal };

// Times one save the given way. Flushing only goes through a second handle (fsync flushes the
// file, whichever handle asks).
template <typename Save>
double TimedSave(Wallet& wallet, Way way, Save save) {
    wallet.SetJournalEnabled(way == Way::Journal);
    File flusher;
    if (way == Way::FlushOnly &&
        flusher.Open(wallet.WalletPath(), FileAccess::Read, FileShare::ShareReadWrite,
                     FileCreate::OpenExisting) != FileOpenError::None)
        Fail("cannot open a second handle");
    const auto start = std::chrono::steady_clock::now();
    if (!save()) Fail("cannot save a card");
    if (way == Way::FlushOnly && !flusher.Flush()) Fail("cannot flush");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Saves the card at `position` in file order (the forms folder and the folder come first),
// changed, kSaves times; the card that moves up into that position is the next one saved.
// Milliseconds per save.
double SaveChanged(Wallet& wallet, std::size_t position, Way way) {
    std::vector<double> times;
    for (int run = 0; run < kSaves; ++run) {
        const RecordTable& records = wallet.Records();
        const std::size_t at = std::min(position, records.Count() - 1);
        auto card = wallet.LoadCard(records.At(at).id);
        if (!card) Fail("cannot load a card");
        card->FieldAt(0)->SetValue(Text(run, 20));
        times.push_back(TimedSave(wallet, way, [&] { return wallet.UpdateCard(*card) >= 0; }));
    }
    return Median(times);
}

// New cards, `perBatch` of them in one batch; milliseconds per card.
double SaveNew(Wallet& wallet, int perBatch, Way way) {
    std::vector<double> times;
    const ItemId folder = wallet.Records().At(1).id;
    for (int run = 0; run < kSaves; ++run) {
        std::vector<std::unique_ptr<CardRecord>> cards;
        for (int n = 0; n < perBatch; ++n) cards.push_back(MakeCard(wallet, folder, run + n));
        const double ms = TimedSave(wallet, way, [&] {
            if (perBatch > 1 && !wallet.BeginBatch()) return false;
            bool saved = true;
            for (auto& card : cards) saved = wallet.SaveCard(*card) >= 0 && saved;
            return (perBatch == 1 || wallet.EndBatch()) && saved;
        });
        times.push_back(ms / perBatch);
    }
    return Median(times);
}

void Run(int cards) {
    TempDir dir;
    const std::u16string path = dir.Path(u"bench.ql5");
    Generate(path, cards);
    Wallet wallet;
    if (wallet.OpenWallet(path, kPassword, false) != OPEN_OK) Fail("cannot open the wallet");
    const double megabytes = static_cast<double>(wallet.Records().End()) / 1e6;
    std::printf("%d cards, %.1f MB; milliseconds per save, median of %d\n", cards, megabytes,
                kSaves);
    std::printf("%-38s %12s %12s %12s\n", "save", "journal off", "flush only", "journal");
    struct Row {
        const char* name;
        std::size_t position;  // 0: new cards
        int perBatch;
    };
    const std::size_t count = wallet.Records().Count();
    const Row rows[] = {{"changed card near the start", 2, 1},
                        {"changed card in the middle", count / 2, 1},
                        {"changed card at the end", count, 1},
                        {"new card", 0, 1},
                        {"new card, 100 in one batch (each)", 0, 100}};
    for (const Row& row : rows) {
        double ms[3] = {};
        for (const Way way : {Way::Off, Way::FlushOnly, Way::Journal}) {
            ms[static_cast<int>(way)] = row.position ? SaveChanged(wallet, row.position, way)
                                                     : SaveNew(wallet, row.perBatch, way);
        }
        std::printf("%-38s %12.2f %12.2f %12.2f\n", row.name, ms[0], ms[1], ms[2]);
    }
    (void)wallet.CloseWallet(false);
}

}  // namespace
}  // namespace ql

int main(int argc, char** argv) {
    ql::Run(argc > 1 ? std::atoi(argv[1]) : 10000);
    return 0;
}
