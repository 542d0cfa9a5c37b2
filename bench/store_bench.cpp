// Wallet store speed: wallets of 1k, 10k and 100k cards with 12 fields each. Prints the time to
// open a wallet, to load every card, and how loading every card compares with the least the
// job needs: reading the file once and decrypting every encrypted block of the cards once.
//   store_bench [largest card count]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file.h"
#include "bench_support.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

using bench::CpuSeconds;
using bench::SecondsSince;

constexpr int kFieldsPerCard = 12;
constexpr int kRuns = 3;
constexpr std::u16string_view kPassword = u"bench password";

std::u16string Text(int seed, std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(char16_t(u'a' + (seed + i * 7) % 26));
    return text;
}

struct Generated {
    std::vector<std::size_t> blockSizes;  // bytes of every encrypted block of the cards
    int firstCard = 0;
    int cards = 0;
};

Generated Generate(const std::u16string& path, int cards) {
    Generated g;
    Wallet wallet;
    if (wallet.CreateWallet(path, true, kPassword, std::nullopt, false) != CREATE_OK ||
        wallet.OpenWallet(path, kPassword, false) != OPEN_OK) {
        std::fprintf(stderr, "cannot create %d\n", cards);
        std::exit(1);
    }
    auto folder = wallet.NewFolder({}, false);
    folder->SetName(u"Folder");
    const ItemId folderId = folder->Id();
    (void)wallet.SaveFolder(*folder);
    g.firstCard = wallet.ItemCount();
    // One batch: the journal flushes once for all the cards instead of once per card.
    if (!wallet.BeginBatch()) std::exit(1);
    for (int c = 0; c < cards; ++c) {
        auto card = wallet.NewCardRecord(folderId);
        card->Header().SetName(Text(c, 12));
        for (int f = 0; f < kFieldsPerCard; ++f) {
            CardField* field = card->NewField(f == 3 ? QLF_PIN : QLF_DEFAULT);
            field->SetName(Text(f, 6 + f % 5));
            field->SetValue(Text(c + f, 8 + (c + f) % 24));
            g.blockSizes.push_back(field->Name().size() * 2);
            g.blockSizes.push_back(field->Value().size() * 2);
        }
        if (wallet.SaveCard(*card) < 0) {
            std::fprintf(stderr, "cannot save card %d\n", c);
            std::exit(1);
        }
    }
    if (!wallet.EndBatch()) std::exit(1);
    g.cards = cards;
    (void)wallet.CloseWallet(true);
    return g;
}

void Run(const TempDir& dir, int cards) {
    const std::u16string path = dir.Path(u"bench" + std::u16string(1, u'0' + cards % 7) + u".ql5");
    double start = CpuSeconds();
    const Generated g = Generate(path, cards);
    const double generate = SecondsSince(start);

    // Each figure is the best of a few runs: the machine is shared.
    Wallet wallet;
    double open = 1e9, loadAll = 1e9, baseline = 1e9, search = 1e9;
    std::size_t fields = 0;
    int hits = 0;
    for (int run = 0; run < kRuns; ++run) {
        start = CpuSeconds();
        if (wallet.OpenWallet(path, kPassword, true) != OPEN_OK) {
            std::fprintf(stderr, "cannot open\n");
            std::exit(1);
        }
        open = std::min(open, SecondsSince(start));

        start = CpuSeconds();
        fields = 0;
        for (int i = g.firstCard; i < wallet.ItemCount(); ++i) {
            const auto card = wallet.LoadCardAt(i);
            if (!card) {
                std::fprintf(stderr, "card %d did not load\n", i);
                std::exit(1);
            }
            fields += static_cast<std::size_t>(card->FieldCount());
        }
        loadAll = std::min(loadAll, SecondsSince(start));
        baseline = std::min(baseline, bench::ReadAndDecrypt(path, g.blockSizes, *wallet.DataKey()));

        start = CpuSeconds();
        hits = wallet.SearchWallet(u"no such text", true, true);
        search = std::min(search, SecondsSince(start));
    }

    File file;
    (void)file.Open(path, FileAccess::Read, FileShare::ShareReadWrite, FileCreate::OpenExisting);
    std::printf(
        "%7d cards %8.1f MB | generate %7.3f s | open %7.3f s | load all %7.3f s (%zu fields) |"
        " read+decrypt %7.3f s | ratio %5.2f (goal < 3) | search %7.3f s (%d hits)\n",
        cards, file.Size() / 1e6, generate, open, loadAll, fields, baseline,
        baseline > 0 ? loadAll / baseline : 0.0, search, hits);
    (void)wallet.CloseWallet(false);
    file.Close();
    RemoveFile(path);
}

}  // namespace
}  // namespace ql

int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
    ql::TempDir dir;
    for (int cards : {1000, 10000, 100000})
        if (cards <= largest) ql::Run(dir, cards);
    return 0;
}
