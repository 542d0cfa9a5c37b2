// Every kind of change to a wallet, interrupted at every step by an I/O error, a full disk or a
// power loss: the wallet must open afterwards and hold exactly its state before the change or
// after it. Add a row to kChanges for every new way of writing to a wallet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/file_faults.h"
#include "base/random.h"
#include "store/item_id.h"
#include "store/journal.h"
#include "store/wallet.h"
#include "store/wallet_layout.h"
#include "wallet_builder.h"

namespace ql {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::u16string_view kOld = u"secret";
constexpr std::u16string_view kNew = u"n3w secret";

int IndexOf(const Wallet& w, std::u16string_view name) {
    for (int i = 0; i < w.ItemCount(); ++i) {
        if (w.ItemAt(i)->GetName() == name) return i;
    }
    return -1;
}

ItemId IdOf(const Wallet& w, std::u16string_view name) {
    const int i = IndexOf(w, name);
    return i < 0 ? ItemId{} : w.ItemAt(i)->Id();
}

// New items get the same id in every run: the generator starts from the same seed, and its
// memory of the last id it gave is first moved elsewhere.
void RepeatIds(const Wallet& w) {
    SharedRandom().Seed(1);
    (void)NewItemId(w.ClockRef());
    SharedRandom().Seed(2);
}

// Two folders and ten cards of about 8 KB each, so that cutting a card in the middle moves more
// than one 32 KB piece; two tombstones and two favourites.
void BuildWallet(const std::u16string& path, const Clock& clock) {
    Wallet w(clock);
    ASSERT_EQ(w.CreateWallet(path, true, kOld, u"a hint", true), CREATE_OK);
    ASSERT_EQ(w.OpenWallet(path, kOld, false), OPEN_OK);
    for (const char16_t* name : {u"Bank", u"Home"}) {
        auto folder = w.NewFolder({}, false);
        folder->SetName(name);
        ASSERT_GE(w.SaveFolder(*folder), 0);
    }
    for (int n = 0; n < 10; ++n) {
        auto card = w.NewCardRecord(IdOf(w, n % 2 ? u"Home" : u"Bank"));
        card->Header().SetName(u"Card " + std::u16string(1, char16_t(u'0' + n)));
        for (const char16_t* value : {u"one", u"two", u"three"}) {
            CardField* field = card->NewField(QLF_DEFAULT);
            field->SetName(u"Field");
            field->SetValue(value);
        }
        CardAttachment attachment;
        attachment.data.assign(8000, static_cast<uint8_t>(n));
        attachment.fileName = u"notes.txt";
        ASSERT_GE(card->AddAttachment(attachment), 0);
        ASSERT_GE(w.SaveCard(*card), 0);
    }
    ASSERT_TRUE(w.DeleteItem(IndexOf(w, u"Card 3")));
    ASSERT_TRUE(w.DeleteItem(IndexOf(w, u"Card 6")));
    ASSERT_TRUE(w.AddFavourite(IdOf(w, u"Card 1")));
    ASSERT_TRUE(w.AddFavourite(IdOf(w, u"Card 2")));
    ASSERT_EQ(w.CloseWallet(true), CLOSE_OK);
}

struct Change {
    const char* name;
    bool closes;                       // reaches the file when the wallet closes
    std::function<bool(Wallet&)> run;  // true when the wallet reports success
};

const Change kChanges[] = {
    {"new card", false,
     [](Wallet& w) {
         RepeatIds(w);
         auto card = w.NewCardRecord(IdOf(w, u"Home"));
         card->Header().SetName(u"New card");
         card->NewField(QLF_PIN)->SetValue(u"1234");
         return w.SaveCard(*card) >= 0;
     }},
    {"changed card", false,
     [](Wallet& w) {
         auto card = w.LoadCardAt(IndexOf(w, u"Card 4"));
         if (!card) return false;
         card->FieldAt(1)->SetValue(u"a longer value than before");
         return w.UpdateCard(*card) >= 0;
     }},
    {"changed folder", false,
     [](Wallet& w) {
         auto folder = w.CopyFolderHeader(IdOf(w, u"Bank"));
         const uint8_t icon[101] = {1, 2, 3};
         folder->SetCustomIcon(icon);
         return w.UpdateFolder(*folder) >= 0;
     }},
    {"rename", false, [](Wallet& w) { return w.RenameItem(IndexOf(w, u"Card 5"), u"Renamed"); }},
    {"move", false,
     [](Wallet& w) { return w.MoveItem(IndexOf(w, u"Card 2"), IndexOf(w, u"Home")); }},
    {"delete to tombstone", false, [](Wallet& w) { return w.DeleteItem(IndexOf(w, u"Card 4")); }},
    {"purge", false, [](Wallet& w) { return w.PurgeTombstones() == 2; }},
    {"sections on close", true,
     [](Wallet& w) {
         w.SetHint(u"another hint");
         (void)w.AddFavourite(IdOf(w, u"Card 7"));
         (void)w.SetSpecialFolder(1, u"Stars", 0xFFFFFFFF);
         return w.CloseWallet(true) == CLOSE_OK;
     }},
    {"batch of changes", false,
     [](Wallet& w) {
         RepeatIds(w);
         if (!w.BeginBatch()) return false;
         bool ok = true;
         for (const char16_t* name : {u"Batch 1", u"Batch 2"}) {
             auto card = w.NewCardRecord(IdOf(w, u"Bank"));
             card->Header().SetName(name);
             ok = w.SaveCard(*card) >= 0 && ok;
         }
         ok = w.RenameItem(IndexOf(w, u"Card 8"), u"Renamed in a batch") && ok;
         ok = w.DeleteItem(IndexOf(w, u"Card 0")) && ok;
         return w.EndBatch() && ok;
     }},
    {"password change", true,
     [](Wallet& w) { return w.ChangePassword(kOld, kNew) && w.CloseWallet(true) == CLOSE_OK; }},
};

// The information section draws two fresh random numbers on every write; nothing else in the
// file may differ between two runs of the same change.
Bytes Masked(Bytes bytes) {
    for (uint32_t at : {info_layout::kRandom1, info_layout::kRandom2}) {
        const std::size_t offset = file_layout::kInfoOffset + at;
        if (bytes.size() >= offset + 4) std::fill_n(bytes.begin() + offset, 4, 0);
    }
    return bytes;
}

Bytes IndexBytes(const Wallet& w) {
    Bytes bytes;
    for (int i = 0; i < w.ItemCount(); ++i) {
        const auto& record = w.ItemAt(i)->Bytes();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

class WalletCrashTest : public ::testing::Test {
  protected:
    TempDir dir_;
    FixedClock clock_{MakeTime(2024, 3, 15, 9, 30, 0)};
    std::u16string path_ = dir_.Path(u"My Wallet.ql5");
    Bytes base_;

    void SetUp() override {
        BuildWallet(path_, clock_);
        base_ = ReadFileBytes(path_);
    }

    std::unique_ptr<Wallet> OpenBase() {
        (void)RemoveFile(path_);  // a fresh file: ext4 flushes a truncated one on close
        WriteFileBytes(path_, base_);
        auto w = std::make_unique<Wallet>(clock_);
        EXPECT_EQ(w->OpenWallet(path_, kOld, false), OPEN_OK);
        return w;
    }

    // The file as the change leaves it when nothing goes wrong.
    Bytes After(const Change& change) {
        auto w = OpenBase();
        EXPECT_TRUE(change.run(*w));
        w.reset();
        return Masked(ReadFileBytes(path_));
    }

    // Opens the wallet as the next program would, as a reader or as the writer; its file then.
    Bytes Reopen(bool reader) {
        Wallet w(clock_);
        FileFaults quick;
        quick.SkipFlushes();
        ScopedFileFaults installed(quick);
        int code = w.OpenWallet(path_, kOld, reader);
        if (code == OPEN_WRONG_PASSWORD) code = w.OpenWallet(path_, kNew, reader);
        EXPECT_EQ(code, OPEN_OK);
        w.CloseWallet(false);
        EXPECT_FALSE(FileExists(JournalPath(path_)));
        return Masked(ReadFileBytes(path_));
    }
};

TEST_F(WalletCrashTest, AFaultAtAnyStepLeavesTheWalletBeforeOrAfterTheChange) {
    using Mode = FileFaults::Mode;
    for (const Change& change : kChanges) {
        const Bytes after = After(change);
        ASSERT_NE(after, Masked(base_)) << change.name;
        for (Mode mode : {Mode::FailOnce, Mode::FailFromThen, Mode::PowerLoss}) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(testing::Message() << change.name << ", mode "
                                                << static_cast<int>(mode) << ", operation " << k);
                std::unique_ptr<Wallet> w = OpenBase();
                const Bytes indexBefore = IndexBytes(*w);
                FileFaults faults(k, mode);
                faults.SkipFlushes();
                bool reported = false;
                {
                    ScopedFileFaults installed(faults);
                    reported = change.run(*w);
                    if (mode != Mode::FailOnce) w.reset();  // the process is gone
                }
                if (!faults.Fired()) {
                    EXPECT_TRUE(reported);
                    w.reset();
                    EXPECT_EQ(Masked(ReadFileBytes(path_)), after);
                    break;
                }
                if (mode != Mode::PowerLoss) {
                    EXPECT_FALSE(reported);
                }
                if (mode == Mode::FailOnce) {
                    // Reported and undone at once; an open wallet goes on as it was.
                    EXPECT_EQ(ReadFileBytes(path_), base_);
                    EXPECT_FALSE(FileExists(JournalPath(path_)));
                    if (!change.closes) {
                        EXPECT_EQ(IndexBytes(*w), indexBefore);
                        EXPECT_TRUE(change.run(*w));
                        w.reset();
                        EXPECT_EQ(Masked(ReadFileBytes(path_)), after);
                        continue;
                    }
                    w.reset();
                }
                const Bytes now = Reopen(/*reader=*/k % 2 == 1);
                if (mode == Mode::PowerLoss) {
                    EXPECT_TRUE(now == Masked(base_) || now == after);
                } else {
                    EXPECT_EQ(now, Masked(base_));
                }
            }
        }
    }
}

TEST_F(WalletCrashTest, AJournalLeftByADeletedWalletIsNotAppliedToANewOne) {
    // A crash in the middle of saving a card leaves the wallet and its journal; then the
    // wallet is deleted and a new one made under its name.
    {
        std::unique_ptr<Wallet> w = OpenBase();
        FileFaults faults(8, FileFaults::Mode::PowerLoss);
        ScopedFileFaults installed(faults);
        (void)kChanges[1].run(*w);
        w.reset();
        ASSERT_TRUE(faults.Fired());
    }
    ASSERT_TRUE(FileExists(JournalPath(path_)));
    ASSERT_TRUE(RemoveFile(path_));

    Wallet fresh(clock_);
    ASSERT_EQ(fresh.CreateWallet(path_, true, kOld, std::nullopt, true), CREATE_OK);
    const Bytes created = ReadFileBytes(path_);
    EXPECT_FALSE(FileExists(JournalPath(path_)));
    ASSERT_EQ(fresh.OpenWallet(path_, kOld, false), OPEN_OK);
    EXPECT_EQ(fresh.ItemCount(), 2);
    fresh.CloseWallet(false);
    EXPECT_EQ(ReadFileBytes(path_), created);
}

}  // namespace
}  // namespace ql
