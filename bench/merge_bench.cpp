// Merge speed: two copies of a wallet of 10k items (100 folders, the rest cards with 8 fields),
// synchronised once, then 10% of the cards changed and 1% deleted on each side. Prints the time
// of the merge and its ratio to opening both copies and loading every card once, the least a
// merge that compares every card must do.
//   merge_bench [item count]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/random.h"
#include "store/wallet.h"
#include "sync/merge.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

// Processor time of this thread (user and system), so that other programs count less.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr int kFolders = 100;
constexpr int kFieldsPerCard = 8;
constexpr int kRuns = 3;

[[noreturn]] void Die(const char* what) {
    std::fprintf(stderr, "merge_bench: %s\n", what);
    std::exit(1);
}

std::u16string Text(int seed, std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(char16_t(u'a' + (seed + i * 7) % 26));
    return text;
}

// The wallet on day 1, stamped as synchronised on day 2. The ids of its cards.
std::vector<ItemId> Generate(const std::u16string& path, int items) {
    FixedClock clock(MakeTime(2024, 3, 1, 12));
    Wallet wallet(clock);
    if (wallet.CreateWallet(path, false, std::nullopt, std::nullopt, false) != CREATE_OK ||
        wallet.OpenWallet(path, std::nullopt, false) != OPEN_OK)
        Die("cannot create the wallet");
    std::vector<ItemId> folders, cards;
    for (int f = 0; f < kFolders; ++f) {
        auto folder = wallet.NewFolder({}, false);
        folder->SetName(Text(f, 10));
        if (wallet.SaveFolder(*folder) < 0) Die("cannot save a folder");
        folders.push_back(folder->Id());
    }
    for (int c = 0; c < items - kFolders; ++c) {
        auto card = wallet.NewCardRecord(folders[c % kFolders]);
        card->Header().SetName(Text(c, 12));
        for (int f = 0; f < kFieldsPerCard; ++f) {
            CardField* field = card->NewField(f == 3 ? QLF_PIN : QLF_DEFAULT);
            field->SetName(Text(f, 6 + f % 5));
            field->SetValue(Text(c + f, 8 + (c + f) % 24));
        }
        if (wallet.SaveCard(*card) < 0) Die("cannot save a card");
        cards.push_back(card->Header().Id());
    }
    clock.Set(MakeTime(2024, 3, 2, 12));
    wallet.StampSyncTime();
    if (wallet.CloseWallet(true) != CLOSE_OK) Die("cannot close the wallet");
    return cards;
}

// Changes 10% of the cards and deletes 1% on `day`, picked by `seed`.
void ChangeCopy(const std::u16string& path, const std::vector<ItemId>& cards, int day, int seed) {
    FixedClock clock(MakeTime(2024, 3, day, 12));
    Wallet wallet(clock);
    if (wallet.OpenWallet(path, std::nullopt, false) != OPEN_OK) Die("cannot open a copy");
    Random random(seed);
    const auto pick = [&] { return cards[(random.Next() * 32768 + random.Next()) % cards.size()]; };
    if (!wallet.BeginBatch()) Die("cannot begin a batch");
    for (std::size_t n = 0; n < cards.size() / 10; ++n) {
        auto card = wallet.LoadCard(pick());
        if (!card) continue;  // deleted or picked twice and already moved: both fine
        card->FieldAt(0)->SetValue(Text(seed + int(n), 20));
        (void)card->Header().SetName(Text(seed + int(n), 14));
        if (wallet.UpdateCard(*card) < 0) Die("cannot change a card");
    }
    if (!wallet.EndBatch()) Die("cannot write the changes");
    for (std::size_t n = 0; n < cards.size() / 100; ++n)
        (void)wallet.DeleteItem(wallet.IndexOfId(pick()));
    if (wallet.CloseWallet(true) != CLOSE_OK) Die("cannot close a copy");
}

// Opening both copies as the merge does and loading every card of both once.
double OpenAndLoadAll(const std::u16string& desktop, const std::u16string& device) {
    const double start = Now();
    for (const std::u16string* path : {&desktop, &device}) {
        Wallet wallet;
        wallet.SetSyncMode(true);
        if (wallet.OpenWallet(*path, std::nullopt, true) != OPEN_OK) Die("cannot open a copy");
        for (int i = 0; i < wallet.ItemCount(); ++i)
            if (wallet.ItemAt(i)->Kind() == ITEM_CARD && !wallet.ItemAt(i)->IsDeleted() &&
                !wallet.LoadCardAt(i))
                Die("a card did not load");
    }
    return Now() - start;
}

void Run(const TempDir& dir, int items) {
    const std::u16string desktop = dir.Path(u"desktop.ql5"), device = dir.Path(u"device.ql5");
    const std::u16string work = dir.Path(u"work.ql5");
    const std::vector<ItemId> cards = Generate(desktop, items);
    std::filesystem::copy_file(desktop, device);
    ChangeCopy(desktop, cards, 5, 101);
    ChangeCopy(device, cards, 6, 202);

    double baseline = 1e9, merge = 1e9;
    int count = 0;
    for (int run = 0; run < kRuns; ++run) {
        baseline = std::min(baseline, OpenAndLoadAll(desktop, device));
        std::filesystem::copy_file(desktop, work,
                                   std::filesystem::copy_options::overwrite_existing);
        MergeRequest request;
        request.desktopPath = work;
        request.devicePath = device;
        request.policy = CONFLICT_KEEP_LATEST;
        FixedClock clock(MakeTime(2024, 3, 20, 12));
        const double start = Now();
        if (MergeWallets(request, clock) != MERGE_DONE) Die("the merge failed");
        merge = std::min(merge, Now() - start);
        count = request.changedCount;
    }
    std::printf(
        "%6d items %6.1f MB | open both and load every card %7.3f s | merge %7.3f s "
        "(%d changes) | ratio %5.2f (goal < 3)\n",
        items, double(std::filesystem::file_size(desktop)) / 1e6, baseline, merge, count,
        merge / baseline);
}

}  // namespace
}  // namespace ql

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 10000;
    ql::TempDir dir;
    ql::Run(dir, std::max(items, 2 * ql::kFolders));
    return 0;
}
