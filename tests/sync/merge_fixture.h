// Two copies of one wallet for merge tests: the wallet both start from, changes made to either
// copy on a clock the test sets, the merge itself on a set clock, and a look at the result.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/time.h"
#include "store/wallet.h"
#include "sync/merge.h"
#include "test_support/temp_dir.h"

namespace ql {

// The items of the starting wallet (F, G, A, B, C) and the items a test adds (N, X, Y, Z).
enum Item { F, G, A, B, C, N, X, Y, Z, kItemCount };
inline constexpr std::array<std::u16string_view, kItemCount> kItemNames = {
    u"F", u"G", u"A", u"B", u"C", u"N", u"X", u"Y", u"Z"};

inline std::vector<uint8_t> ReadBytes(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::u16string& path, const std::vector<uint8_t>& bytes,
                       std::size_t offset = 0) {
    std::fstream out(std::filesystem::path(path), std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(offset));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Noon of a day in March 2024; day 0 is a time of year 0.
inline SystemTime Day(int day, int hour = 12) {
    return day == 0 ? SystemTime{} : MakeTime(2024, 3, day, hour);
}

// One change to one copy.
enum class Op {
    Rename,     // item gets `text` as its name
    Update,     // card gets one more field and moves to the end of the file
    Delete,     // item becomes a tombstone
    NewFolder,  // item is made at the top level
    NewCard,    // item is made in `parent`
    Hint,       // the information section changes
    AutoClose,  // the settings section changes
    Favourite,  // item becomes a favourite
    StampSync,  // the copy is stamped as synchronised
    Password,   // the password changes
};

struct Step {
    Op op;
    Item item = A;
    SystemTime when = Day(5);
    std::u16string_view text = {};
    Item parent = F;
};

// An index entry as the merged wallet holds it.
struct ItemState {
    ItemId id;
    ItemKind kind = ITEM_NONE;
    bool deleted = false;
    SystemTime modified;
    std::u16string name;
    friend bool operator==(const ItemState&, const ItemState&) = default;
};

class MergeFixture {
  protected:
    static constexpr std::u16string_view kPassword = u"secret";

    TempDir dir_;
    std::u16string desktop_ = dir_.Path(u"desktop.ql5");
    std::u16string device_ = dir_.Path(u"device.ql5");
    std::array<ItemId, kItemCount> ids_{};
    std::vector<std::pair<int, int>> reports_;  // sequence and stage of every progress report
    std::function<void(int stage)> onStage_;    // called with every report when set

    // The wallet made on day 1: folders F and G (empty), cards A, B and C in F, A a favourite;
    // `synced` stamps its last synchronisation on day 2. The device gets a copy of the file.
    void Build(bool synced = true) {
        FixedClock clock(Day(1));
        Wallet wallet(clock);
        ASSERT_EQ(wallet.CreateWallet(desktop_, true, kPassword, u"hint", false), CREATE_OK);
        ASSERT_EQ(wallet.OpenWallet(desktop_, kPassword, false), OPEN_OK);
        for (Item item : {F, G}) Apply(wallet, {Op::NewFolder, item});
        for (Item item : {A, B, C}) Apply(wallet, {Op::NewCard, item});
        ASSERT_TRUE(wallet.AddFavourite(ids_[A]));
        if (synced) {
            clock.Set(Day(2));
            wallet.StampSyncTime();
        }
        ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
        std::filesystem::copy_file(desktop_, device_);
    }

    // Makes each change to the copy at `path` on a clock set to the step's time.
    void Change(const std::u16string& path, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            FixedClock clock(step.when);
            Wallet wallet(clock);
            ASSERT_EQ(wallet.OpenWallet(path, kPassword, false), OPEN_OK);
            Apply(wallet, step);
            ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
        }
    }

    void Apply(Wallet& wallet, const Step& step) {
        const int index = wallet.IndexOfId(ids_[step.item]);
        switch (step.op) {
            case Op::Rename:
                ASSERT_TRUE(wallet.RenameItem(index, step.text));
                break;
            case Op::Update: {
                auto card = wallet.LoadCardAt(index);
                ASSERT_NE(card, nullptr);
                card->NewField(QLF_DEFAULT)->SetValue(u"more");
                ASSERT_TRUE(card->Header().SetName(step.text));
                ASSERT_GE(wallet.UpdateCard(*card), 0);
                break;
            }
            case Op::Delete:
                ASSERT_TRUE(wallet.DeleteItem(index));
                break;
            case Op::NewFolder: {
                auto folder = wallet.NewFolder({}, false);
                folder->SetName(kItemNames[step.item]);
                ids_[step.item] = folder->Id();
                ASSERT_GE(wallet.SaveFolder(*folder), 0);
                break;
            }
            case Op::NewCard: {
                auto card = wallet.NewCardRecord(ids_[step.parent]);
                card->Header().SetName(kItemNames[step.item]);
                card->NewField(QLF_DEFAULT)->SetValue(kItemNames[step.item]);
                ids_[step.item] = card->Header().Id();
                ASSERT_GE(wallet.SaveCard(*card), 0);
                break;
            }
            case Op::Hint:
                wallet.SetHint(step.text);
                break;
            case Op::AutoClose:
                wallet.SetAutoCloseMinutes(7);
                break;
            case Op::Favourite:
                ASSERT_TRUE(wallet.AddFavourite(ids_[step.item]));
                break;
            case Op::StampSync:
                wallet.StampSyncTime();
                break;
            case Op::Password:
                ASSERT_TRUE(wallet.ChangePassword(kPassword, u"another"));
                break;
        }
    }

    // Runs the merge on a clock set to `when`, recording its progress reports.
    int Merge(MergeRequest& request, SystemTime when = Day(20)) {
        request.desktopPath = desktop_;
        request.devicePath = device_;
        request.progress = [this](int sequence, int stage) {
            reports_.emplace_back(sequence, stage);
            if (onStage_) onStage_(stage);
        };
        reports_.clear();
        FixedClock clock(when);
        return MergeWallets(request, clock);
    }

    std::vector<int> Stages() const {
        std::vector<int> stages;
        for (const auto& [sequence, stage] : reports_) stages.push_back(stage);
        return stages;
    }

    // The index of a copy as sync mode reads it: tombstones included.
    static std::vector<ItemState> Snapshot(const std::u16string& path) {
        Wallet wallet;
        wallet.SetSyncMode(true);
        std::vector<ItemState> items;
        EXPECT_EQ(wallet.OpenWallet(path, std::nullopt, true), OPEN_OK);
        for (int i = 0; i < wallet.ItemCount(); ++i) {
            const ItemHeader& item = *wallet.ItemAt(i);
            items.push_back(
                {item.Id(), item.Kind(), item.IsDeleted(), item.Modified(), item.GetName()});
        }
        return items;
    }
};

}  // namespace ql
