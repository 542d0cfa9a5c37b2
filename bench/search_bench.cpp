// Wallet search speed: wallets of 1k, 10k and 100k cards made from the built-in forms, in a few
// folders, with values of every kind (names, numbers, dates, addresses, notes of varying length).
// Prints the time of two searches and how each compares with the least the job needs: reading
// the file once and decrypting every encrypted block of the cards once. "No hit" is a term that
// no card holds, so every field of every card is compared; "early" is a term that only the
// first few cards hold (in a name, a value and a note), so the search still reads every card.
//   search_bench [largest card count]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "store/builtin_forms.h"
#include "store/forms_store.h"
#include "store/wallet.h"
#include "store/wallet_layout.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

using bench::CpuSeconds;
using bench::SecondsSince;

constexpr int kRuns = 5;
constexpr std::u16string_view kPassword = u"bench password";
constexpr std::u16string_view kNoHitTerm = u"xylograph";
constexpr std::u16string_view kEarlyTerm = u"Marlowe";  // the first few cards only
constexpr int kEarlyCards = 5;

constexpr std::u16string_view kFolders[] = {u"Banking", u"Cards", u"Internet", u"Personal",
                                            u"Travel"};
constexpr std::u16string_view kFirstNames[] = {u"Anna",  u"Ben",   u"Carla", u"David", u"Elena",
                                               u"Frank", u"Grace", u"Henry", u"Irene", u"Jonas"};
constexpr std::u16string_view kLastNames[] = {u"Abbott", u"Baker",  u"Carver", u"Dalton",
                                              u"Ellis",  u"Fowler", u"Garcia", u"Hughes",
                                              u"Ingram", u"Jensen", u"Keller", u"Lindqvist"};
constexpr std::u16string_view kCompanies[] = {u"Northwind", u"Contoso",   u"Fabrikam",
                                              u"Tailspin",  u"Litware",   u"Woodgrove",
                                              u"Adatum",    u"Proseware", u"Lucerne"};
constexpr std::u16string_view kStreets[] = {u"Main Street",  u"Oak Avenue", u"Station Road",
                                            u"Harbour Lane", u"Elm Drive",  u"Church Hill"};
constexpr std::u16string_view kCities[] = {u"Springfield", u"Riverton",   u"Lakeside",
                                           u"Fairview",    u"Greenville", u"Bristol"};
constexpr std::u16string_view kWords[] = {
    u"renewal", u"call",     u"before", u"the",    u"end",       u"of",       u"month",
    u"branch",  u"closed",   u"on",     u"Sunday", u"ask",       u"for",      u"statement",
    u"online",  u"transfer", u"limit",  u"raised", u"card",      u"replaced", u"after",
    u"travel",  u"spare",    u"key",    u"with",   u"neighbour", u"receipt",  u"filed"};

// Deterministic values, so that every run builds the same wallets.
class ValueMaker {
  public:
    explicit ValueMaker(unsigned seed) : random_(seed) {}

    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    template <std::size_t N>
    std::u16string Pick(const std::u16string_view (&list)[N]) {
        return std::u16string(list[Below(int(N))]);
    }
    std::u16string Digits(int count) {
        std::u16string text;
        for (int i = 0; i < count; ++i) text.push_back(char16_t(u'0' + Below(10)));
        return text;
    }
    std::u16string Person() { return Pick(kFirstNames) + u" " + Pick(kLastNames); }
    std::u16string Phone() { return u"+1 (555) " + Digits(3) + u"-" + Digits(4); }
    std::u16string Email() {
        return ToLowerAscii(Pick(kFirstNames)) + u"." + ToLowerAscii(Pick(kLastNames)) +
               u"@example.com";
    }
    std::u16string Url() {
        return u"https://www." + ToLowerAscii(Pick(kCompanies)) + u".com/account";
    }
    std::u16string Address() {
        return Digits(1 + Below(3)) + u" " + Pick(kStreets) + u", " + Pick(kCities) + u" " +
               Digits(5);
    }
    // Notes run from a few words to a few thousand characters.
    std::u16string Note() {
        const int words = Chance(80) ? 3 + Below(30) : 100 + Below(400);
        std::u16string text = Pick(kWords);
        for (int i = 1; i < words; ++i) text += (Below(12) == 0 ? u".\r\n" : u" ") + Pick(kWords);
        return text;
    }
    SystemTime Date() { return MakeTime(1990 + Below(35), 1 + Below(12), 1 + Below(28)); }
    SystemTime Time() { return MakeTime(2024, 1, 1, Below(24), Below(60)); }
    SystemTime DateTime() {
        SystemTime t = Date();
        t.wHour = static_cast<uint16_t>(Below(24));
        t.wMinute = static_cast<uint16_t>(Below(60));
        return t;
    }

  private:
    static std::u16string ToLowerAscii(std::u16string text) {
        for (char16_t& c : text)
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        return text;
    }
    std::minstd_rand random_;
};

// A value for a field, chosen by its type and, for text fields, by the words of its name.
void FillField(CardField& field, ValueMaker& make) {
    const std::u16string& name = field.Name();
    const auto named = [&](std::u16string_view word) {
        return name.find(word) != std::u16string::npos;
    };
    switch (field.Type()) {
        case QLF_DATE:
            field.SetDateTime(make.Date());
            return;
        case QLF_TIME:
            field.SetDateTime(make.Time());
            return;
        case QLF_DATETIME:
            field.SetDateTime(make.DateTime());
            return;
        case QLF_TEL:
            field.SetValue(make.Phone());
            return;
        case QLF_EMAIL:
            field.SetValue(make.Email());
            return;
        case QLF_URL:
            field.SetValue(make.Url());
            return;
        case QLF_PIN:
            field.SetValue(make.Digits(4 + make.Below(5)));
            return;
        default:
            break;
    }
    if (named(u"Note") || named(u"Comment"))
        field.SetValue(make.Note());
    else if (named(u"Address") || named(u"Street"))
        field.SetValue(make.Address());
    else if (named(u"Number") || named(u"Code") || named(u"ID"))
        field.SetValue(make.Digits(6 + make.Below(12)));
    else if (named(u"Name") || named(u"Holder") || named(u"Contact"))
        field.SetValue(make.Person());
    else
        field.SetValue(make.Pick(kCompanies) + u" " + make.Pick(kWords));
}

// The first few cards hold the early term: in the name, in a value, in a note.
void PlantEarlyTerm(CardRecord& card, int c) {
    if (c == 0) (void)card.Header().SetName(u"Savings at " + std::u16string(kEarlyTerm) + u" Bank");
    if (c == 2 && card.FieldCount() > 0) card.FieldAt(0)->SetValue(u"Mrs MARLOWE");
    if (c == 4) {
        CardField* note = card.NewField(QLF_DEFAULT);
        note->SetName(u"Notes");
        note->SetValue(u"met at the marlowe office, call back");
    }
}

// Every encrypted block of a card: its name area, field names, values and selection lists.
void AddBlockSizes(const CardRecord& card, std::vector<std::size_t>& sizes) {
    sizes.push_back(item_layout::kNameSize);
    for (int f = 0; f < card.FieldCount(); ++f) {
        const CardField& field = *card.FieldAt(f);
        sizes.push_back(field.Name().size() * 2);
        if (!field.Value().empty()) sizes.push_back(field.Value().size() * 2);
        if (!field.Entries().empty()) sizes.push_back(field.ListText().size() * 2);
    }
}

[[noreturn]] void Fail(const char* what, int n) {
    std::fprintf(stderr, "%s %d\n", what, n);
    std::exit(1);
}

std::vector<std::size_t> Generate(const std::u16string& path, int cards) {
    Wallet wallet;
    if (wallet.CreateWallet(path, true, kPassword, std::nullopt, false) != CREATE_OK ||
        wallet.OpenWallet(path, kPassword, false) != OPEN_OK)
        Fail("cannot create a wallet of", cards);
    std::vector<ItemId> folders;
    for (std::u16string_view name : kFolders) {
        auto folder = wallet.NewFolder({}, false);
        (void)folder->SetName(name);
        folders.push_back(folder->Id());
        if (wallet.SaveFolder(*folder) < 0) Fail("cannot save folder", int(folders.size()));
    }

    ValueMaker make(20240315);
    std::vector<std::size_t> blockSizes;
    for (int c = 0; c < cards; ++c) {
        const int form = make.Below(BuiltInFormCount());
        auto card = NewCardFromForm(wallet, folders[std::size_t(make.Below(int(folders.size())))],
                                    BuiltInFormRef(std::uint32_t(form)));
        if (!card) Fail("cannot make a card from form", form);
        (void)card->Header().SetName(make.Pick(kCompanies) + u" " + make.Pick(kLastNames));
        for (int f = 0; f < card->FieldCount(); ++f)
            if (make.Chance(70)) FillField(*card->FieldAt(f), make);
        if (c < kEarlyCards) PlantEarlyTerm(*card, c);
        AddBlockSizes(*card, blockSizes);
        if (wallet.SaveCard(*card) < 0) Fail("cannot save card", c);
    }
    (void)wallet.CloseWallet(true);
    return blockSizes;
}

double FileMegabytes(const std::u16string& path) {
    File file;
    if (file.Open(path, FileAccess::Read, FileShare::ShareReadWrite, FileCreate::OpenExisting) !=
        FileOpenError::None)
        return 0;
    return double(file.Size()) / 1e6;
}

struct Timing {
    double seconds = 1e9;
    int hits = 0;
};

void TimeSearch(Wallet& wallet, std::u16string_view term, Timing& timing) {
    const double start = CpuSeconds();
    timing.hits = wallet.SearchWallet(term, true, true);
    timing.seconds = std::min(timing.seconds, SecondsSince(start));
}

void Run(const TempDir& dir, int cards) {
    const std::u16string path = dir.Path(u"search" + std::u16string(1, u'0' + cards % 7) + u".ql5");
    const std::vector<std::size_t> blockSizes = Generate(path, cards);

    Wallet wallet;
    if (wallet.OpenWallet(path, kPassword, true) != OPEN_OK)
        Fail("cannot open the wallet of", cards);
    // Each figure is the best of a few runs: the machine is shared.
    double baseline = 1e9;
    Timing noHit, early;
    for (int run = 0; run < kRuns; ++run) {
        baseline = std::min(baseline, bench::ReadAndDecrypt(path, blockSizes, *wallet.DataKey()));
        TimeSearch(wallet, kNoHitTerm, noHit);
        TimeSearch(wallet, kEarlyTerm, early);
    }
    const auto ratio = [&](const Timing& t) { return baseline > 0 ? t.seconds / baseline : 0.0; };
    std::printf(
        "%7d cards %7.1f MB | read+decrypt %7.3f s | no hit %7.3f s ratio %5.2f (%d hits) |"
        " early %7.3f s ratio %5.2f (%d hits) | goal: ratios < 2\n",
        cards, FileMegabytes(path), baseline, noHit.seconds, ratio(noHit), noHit.hits,
        early.seconds, ratio(early), early.hits);
    (void)wallet.CloseWallet(false);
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
