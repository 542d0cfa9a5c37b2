// A merge interrupted at any write by an I/O error, a full disk or a power loss: the desktop
// wallet must open afterwards, and every item in it must be as it was before the merge or as a
// whole merge leaves it. The device copy is never touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "base/file_faults.h"
#include "merge_fixture.h"

namespace ql {
namespace {

class MergeCrashTest : public MergeFixture, public ::testing::Test {
  protected:
    using States = std::map<ItemId, ItemState>;

    // A fresh file with exactly these bytes.
    static void Restore(const std::u16string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::remove(std::filesystem::path(path));
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static States ById(const std::vector<ItemState>& items) {
        States states;
        for (const ItemState& item : items) states.emplace(item.id, item);
        return states;
    }

    // Every item of `now` matches its state before or after; an item missing from `now` is
    // missing from one of the two as well.
    static void ExpectEachItemBeforeOrAfter(const States& now, const States& before,
                                            const States& after) {
        for (const auto& [id, state] : now) {
            const auto b = before.find(id);
            const auto a = after.find(id);
            EXPECT_TRUE((b != before.end() && b->second == state) ||
                        (a != after.end() && a->second == state))
                << "item " << std::string(state.name.begin(), state.name.end());
        }
        for (const States* side : {&before, &after}) {
            for (const auto& [id, state] : *side) {
                const bool elsewhere = (side == &before ? after : before).count(id) != 0;
                EXPECT_TRUE(now.count(id) || !elsewhere)
                    << "item " << std::string(state.name.begin(), state.name.end()) << " lost";
            }
        }
    }
};

TEST_F(MergeCrashTest, AFaultAtAnyWriteLeavesEveryItemBeforeOrAfterTheMerge) {
    using Mode = FileFaults::Mode;
    ASSERT_NO_FATAL_FAILURE(Build());
    // Something for every kind of write: a device tombstone, replacements of a card and a
    // folder, and items new on the device.
    ASSERT_NO_FATAL_FAILURE(Change(device_, {{Op::Delete, B, Day(5)},
                                             {Op::Update, A, Day(6), u"A device"},
                                             {Op::Rename, G, Day(6), u"G device"},
                                             {Op::NewFolder, X, Day(6)},
                                             {Op::NewCard, Y, Day(7), {}, X}}));
    ASSERT_NO_FATAL_FAILURE(Change(desktop_, {{Op::Rename, C, Day(4), u"C desktop"}}));
    const auto desktopBytes = ReadBytes(desktop_);
    const auto deviceBytes = ReadBytes(device_);
    const States before = ById(Snapshot(desktop_));

    MergeRequest clean;
    ASSERT_EQ(Merge(clean), MERGE_DONE);
    const States after = ById(Snapshot(desktop_));
    ASSERT_NE(after, before);

    for (Mode mode : {Mode::FailOnce, Mode::FailFromThen, Mode::PowerLoss}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << static_cast<int>(mode) << ", write " << k);
            Restore(desktop_, desktopBytes);
            Restore(device_, deviceBytes);
            FileFaults faults(k, mode);
            faults.SkipFlushes();
            MergeRequest request;
            int result = 0;
            {
                ScopedFileFaults installed(faults);
                result = Merge(request);
            }
            EXPECT_EQ(ReadBytes(device_), deviceBytes);
            const States now = ById(Snapshot(desktop_));  // opens, rolling back a journal
            if (!faults.Fired()) {
                EXPECT_EQ(result, MERGE_DONE);
                EXPECT_EQ(now, after);
                EXPECT_GT(k, 20) << "the merge should write to the desktop wallet many times";
                break;
            }
            if (mode != Mode::PowerLoss) EXPECT_EQ(result, MERGE_FAILED);
            ExpectEachItemBeforeOrAfter(now, before, after);
        }
    }
}

}  // namespace
}  // namespace ql
