// The merge of two copies of one wallet: each scenario changes the copies on set days, merges
// them on day 20 and looks at the desktop copy; the device copy must stay as it was.
#include <algorithm>
#include <optional>

#include "merge_fixture.h"
#include "store/byte_order.h"

namespace ql {
namespace {

// Live means the item is in the merged index and is not a tombstone. Deleted means it is there as
// a tombstone. Absent means no index entry carries the item's id, which Find reports as null.
enum class State { Live, Deleted, Absent };

// One expectation about one item of the merged desktop index. An empty name checks only the state.
struct Expect {
    Item item;
    State state;
    std::u16string_view name = {};
};

// One parameterised case: the steps each copy gets after Build, the policy handed to the merge,
// the changedCount the merge must report, and what the merged desktop copy must hold. Optional
// fields left empty skip their checks.
struct Scenario {
    const char* name;
    // False builds the day-1 wallet without stamping a synchronisation on day 2.
    bool synced = true;
    int32_t policy = CONFLICT_KEEP_LATEST;
    std::vector<Step> desktop = {};
    std::vector<Step> device = {};
    // Compared with request.changedCount after the first merge; unnamed scenarios expect 1.
    int count = 1;
    std::vector<Expect> items = {};
    // Checked with IsSubsequence, so other stages may be reported between and around these.
    std::vector<int> stages = {};  // these stages are reported, in this order
    // Further looks at the merged desktop wallet, when set.
    std::u16string_view hint = {};
    // Optional so that any stored minute value can be asked for, and an unset one skips the check.
    std::optional<uint32_t> autoClose = {};
    // An empty vector still checks that the wallet has no favourites; nullopt skips the check.
    std::optional<std::vector<Item>> favourites = {};
    std::vector<Item> lastItems = {};  // the end of its index
};

// GoogleTest calls this to print a parameter in failure messages, so a failure shows the scenario
// name instead of the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Stage sequences of the decisions.
const std::vector<int> kCardKept = {14, 15, 16, 22, 23};
// kCardKept and this list share the opening 14, 15, 16 and the closing 22, 23 and differ only
// between them; kCardTakenAsNewer below lacks 16.
const std::vector<int> kCardTakenByPolicy = {14, 15, 16, 17, 18, 22, 23};
const std::vector<int> kCardTakenAsNewer = {14, 15, 19, 20, 21, 22, 23};

// Each entry runs once through MergesAsTheRulesSay. Build stamps the last synchronisation on day 2
// and the merge runs on day 20, so steps on days 5 and 6 fall after the stamp. Unnamed fields keep
// the defaults: synced, CONFLICT_KEEP_LATEST, count 1.
const Scenario kScenarios[] = {
    {.name = "UntouchedCopiesCountTheEqualInformationSections",
     .items = {{A, State::Live, u"A"}, {G, State::Live, u"G"}}},
    {.name = "ALaterDesktopInformationSectionAloneIsNoChange",
     .desktop = {{Op::Hint, A, Day(5), u"desktop hint"}},
     .count = 0,
     .hint = u"desktop hint"},
    {.name = "ALaterDeviceInformationSectionIsTaken",
     .device = {{Op::Hint, A, Day(5), u"device hint"}},
     .hint = u"device hint"},
    {.name = "ALaterDeviceSettingsSectionIsTaken",
     .device = {{Op::AutoClose, A, Day(5)}},
     .count = 2,
     .autoClose = 7},

    // A card changed on both sides, the device's change the later.
    {.name = "ConflictUnderReplaceOnDeviceKeepsTheDesktopVersion",
     .policy = CONFLICT_REPLACE_ON_DEVICE,
     .desktop = {{Op::Rename, A, Day(5), u"A desktop"}},
     .device = {{Op::Rename, A, Day(6), u"A device"}},
     .count = 2,
     .items = {{A, State::Live, u"A desktop"}},
     .stages = kCardKept},
    {.name = "ConflictUnderReplaceOnComputerTakesTheDeviceVersion",
     .policy = CONFLICT_REPLACE_ON_COMPUTER,
     .desktop = {{Op::Rename, A, Day(5), u"A desktop"}},
     .device = {{Op::Rename, A, Day(6), u"A device"}},
     .count = 2,
     .items = {{A, State::Live, u"A device"}},
     .stages = kCardTakenByPolicy},
    {.name = "ConflictUnderKeepLatestTakesTheLaterDeviceVersion",
     .desktop = {{Op::Update, A, Day(5), u"A desktop"}},
     .device = {{Op::Update, A, Day(6), u"A device"}},
     .count = 2,
     .items = {{A, State::Live, u"A device"}},
     .stages = {14, 15, 16, 19, 20, 21, 22, 23}},
    {.name = "AnUnknownPolicyActsAsKeepLatest",
     .policy = 7,
     .desktop = {{Op::Rename, A, Day(5), u"A desktop"}},
     .device = {{Op::Rename, A, Day(6), u"A device"}},
     .count = 2,
     .items = {{A, State::Live, u"A device"}}},
    // The desktop's change the later.
    {.name = "ConflictUnderKeepLatestKeepsTheLaterDesktopVersionAndCountsNothing",
     .desktop = {{Op::Rename, A, Day(6), u"A desktop"}},
     .device = {{Op::Rename, A, Day(5), u"A device"}},
     .items = {{A, State::Live, u"A desktop"}},
     .stages = {14, 15, 16, 19, 22, 23}},
    {.name = "ConflictUnderReplaceOnComputerTakesEvenAnOlderDeviceVersion",
     .policy = CONFLICT_REPLACE_ON_COMPUTER,
     .desktop = {{Op::Rename, A, Day(6), u"A desktop"}},
     .device = {{Op::Rename, A, Day(5), u"A device"}},
     .count = 2,
     .items = {{A, State::Live, u"A device"}}},

    {.name = "ADeviceChangeOlderThanTheDesktopsChangeIsNotTaken",
     .desktop = {{Op::Rename, A, Day(3), u"A desktop"}, {Op::StampSync, A, Day(4)}},
     .device = {{Op::Rename, A, Day(2, 18), u"A device"}},
     .count = 0,
     .items = {{A, State::Live, u"A desktop"}},
     .stages = {14, 15, 19, 22, 23}},
    {.name = "ANeverSynchronisedPairHasNoConflictsOnlyTheNewerRule",
     .synced = false,
     .policy = CONFLICT_REPLACE_ON_DEVICE,
     .desktop = {{Op::Rename, A, Day(5), u"A desktop"}},
     .device = {{Op::Rename, A, Day(6), u"A device"}},
     .count = 2,
     .items = {{A, State::Live, u"A device"}},
     .stages = kCardTakenAsNewer},
    {.name = "ADeviceChangeTimeOfYearZeroIsNoChange",
     .device = {{Op::Rename, A, Day(0), u"A device"}},
     .items = {{A, State::Live, u"A"}}},
    {.name = "ADesktopChangeTimeOfYearZeroIsNeverReplaced",
     .desktop = {{Op::Rename, A, Day(0), u"A desktop"}},
     .device = {{Op::Rename, A, Day(6), u"A device"}},
     .items = {{A, State::Live, u"A desktop"}}},

    {.name = "ADeviceTombstoneCountsEvenForAnItemTheDesktopNeverHad",
     .device = {{Op::NewCard, X, Day(4)}, {Op::Delete, X, Day(5)}},
     .count = 2,
     .items = {{X, State::Absent}}},
    {.name = "ADeviceTombstoneCutsTheItemAndItsFavourite",
     .desktop = {{Op::Favourite, B, Day(6)}},  // the desktop's settings stay the later
     .device = {{Op::Delete, A, Day(5)}},
     .count = 2,
     .items = {{A, State::Absent}, {B, State::Live, u"B"}},
     .favourites = std::vector<Item>{B}},
    {.name = "ACardDeletedOnTheDesktopStaysDeleted",
     .desktop = {{Op::Delete, B, Day(5)}},
     .device = {{Op::Rename, B, Day(6), u"B device"}},
     .items = {{B, State::Deleted}},
     .stages = {14, 15, 24, 25}},
    {.name = "AFolderDeletedOnTheDesktopComesBackWithALaterDeviceChange",
     .desktop = {{Op::Delete, G, Day(5)}},
     .device = {{Op::Rename, G, Day(6), u"G device"}},
     .count = 2,
     .items = {{G, State::Live, u"G device"}},
     .stages = {26, 27, 28, 29, 30, 33, 34, 35, 36}},
    {.name = "AFolderDeletedOnTheDesktopStaysDeletedUnderReplaceOnDevice",
     .policy = CONFLICT_REPLACE_ON_DEVICE,
     .desktop = {{Op::Delete, G, Day(5)}},
     .device = {{Op::Rename, G, Day(6), u"G device"}},
     .count = 2,
     .items = {{G, State::Deleted}},
     .stages = {26, 27, 28, 29, 30, 35, 36}},
    {.name = "AFolderDeletedOnTheDesktopAfterTheDeviceChangeStaysDeleted",
     .desktop = {{Op::Delete, G, Day(6)}},
     .device = {{Op::Rename, G, Day(5), u"G device"}},
     .items = {{G, State::Deleted}}},

    {.name = "ItemsNewOnTheDeviceAreAppendedInTheDeviceOrder",
     .desktop = {{Op::NewCard, Z, Day(5)}},
     .device = {{Op::NewFolder, N, Day(4)},
                {Op::NewCard, X, Day(4), {}, N},
                {Op::NewCard, Y, Day(5)},
                {Op::Update, X, Day(6), u"X"}},  // X moves behind Y
     .count = 4,
     .items = {{Z, State::Live, u"Z"}, {X, State::Live, u"X"}},
     .stages = {51, 55, 56, 57, 58, 51, 52, 53, 54, 51, 52, 53, 54},
     .lastItems = {N, Y, X}},
};

// Whether `part` occurs in `whole` in order, not necessarily side by side.
bool IsSubsequence(const std::vector<int>& part, const std::vector<int>& whole) {
    // Worked case: part {14, 19} in whole {14, 15, 19} finds 14 at index 0 and goes on from 1,
    // then finds 19 at index 2, so the result is true. Part {19, 14} is false because the search
    // for 14 starts after the 19. An empty part is true.
    auto at = whole.begin();
    for (int stage : part) {
        at = std::find(at, whole.end(), stage);
        if (at == whole.end()) return false;
        // Stepping past the match means a stage repeated in part needs as many occurrences in
        // whole, as with the three 51s of the last scenario.
        ++at;
    }
    return true;
}

// GoogleTest builds a fresh fixture for each scenario, so each one gets its own temporary folder,
// copies and ids_.
class MergeScenarioTest : public MergeFixture, public ::testing::TestWithParam<Scenario> {
  protected:
    // Matches by the id that Apply stored in ids_ when the item was made. The pointer points into
    // items and is valid only while that vector lives.
    const ItemState* Find(const std::vector<ItemState>& items, Item item) const {
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const ItemState& s) { return s.id == ids_[item]; });
        return it == items.end() ? nullptr : &*it;
    }

    void ExpectItems(const Scenario& s, const std::vector<ItemState>& merged) const {
        for (const Expect& expect : s.items) {
            // The item prints as its enum value: A as 2, because F is 0 and G is 1.
            SCOPED_TRACE(testing::Message() << "item " << int(expect.item));
            const ItemState* found = Find(merged, expect.item);
            if (expect.state == State::Absent) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            // ASSERT rather than EXPECT, because the lines below dereference found. On failure it
            // returns only from this helper.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->deleted, expect.state == State::Deleted);
            if (!expect.name.empty()) {
                EXPECT_EQ(found->name, expect.name);
            }
        }
        // Guards the index arithmetic below. With lastItems {N, Y, X} and a merged index of 12
        // entries, it compares positions 9, 10 and 11.
        ASSERT_GE(merged.size(), s.lastItems.size());
        for (std::size_t k = 0; k < s.lastItems.size(); ++k)
            EXPECT_EQ(merged[merged.size() - s.lastItems.size() + k].id, ids_[s.lastItems[k]]);
    }

    // Reads the desktop copy with the password after the first merge; the second merge on day 21
    // comes later.
    void ExpectSections(const Scenario& s) const {
        Wallet wallet;
        ASSERT_EQ(wallet.OpenWallet(desktop_, kPassword, true), OPEN_OK);
        // Every scenario expects the merge to stamp its own clock time, Day(20), as the last
        // synchronisation.
        EXPECT_EQ(wallet.LastSyncTime(), Day(20));
        if (!s.hint.empty()) {
            EXPECT_EQ(wallet.GetHint(), std::u16string(s.hint));
        }
        if (s.autoClose) {
            EXPECT_EQ(wallet.AutoCloseMinutes(), *s.autoClose);
        }
        // Favourites are compared in FavouriteAt order, so the order matters as well as the
        // members.
        if (s.favourites) {
            std::vector<ItemId> expected;
            for (Item item : *s.favourites) expected.push_back(ids_[item]);
            std::vector<ItemId> actual;
            for (int k = 0; k < wallet.FavouriteCount(); ++k)
                actual.push_back(wallet.FavouriteAt(k));
            EXPECT_EQ(actual, expected);
        }
    }

    // Counts the tombstones in the device copy as Snapshot reads it. This is the count the second
    // merge of the same device copy must report.
    int DeviceTombstones() const {
        int count = 0;
        for (const ItemState& item : Snapshot(device_)) count += item.deleted ? 1 : 0;
        return count;
    }
};

// The order matters: Build makes both copies, each copy gets its steps, and the device bytes are
// read before merging, so the merge can be shown to leave the device file byte for byte as it was.
TEST_P(MergeScenarioTest, MergesAsTheRulesSay) {
    const Scenario& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(Build(s.synced));
    ASSERT_NO_FATAL_FAILURE(Change(desktop_, s.desktop));
    ASSERT_NO_FATAL_FAILURE(Change(device_, s.device));
    const auto deviceBytes = ReadBytes(device_);

    MergeRequest request;
    request.policy = s.policy;
    // Preset to -1, so a merge that never writes the count fails the check even where 0 is
    // expected.
    request.changedCount = -1;
    ASSERT_EQ(Merge(request), MERGE_DONE);
    EXPECT_EQ(request.changedCount, s.count);
    EXPECT_EQ(request.failure, MERGE_NO_FAILURE);
    EXPECT_EQ(ReadBytes(device_), deviceBytes);

    const std::vector<ItemState> merged = Snapshot(desktop_);
    ExpectItems(s, merged);
    ExpectSections(s);

    const std::vector<int> stages = Stages();
    // Sequence numbers must run 0, 1, 2 and so on across all reports, with no gap or repeat.
    for (std::size_t k = 0; k < reports_.size(); ++k) EXPECT_EQ(reports_[k].first, int(k));
    // Every run must open with these stages and close with the eight in end, 255 last. The
    // scenario's own stages are looked for anywhere in the whole sequence.
    const std::vector<int> start = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<int> end = {59, 60, 61, 62, 63, 64, 65, 255};
    // Keeps the iterator stages.end() minus end.size() from going before the start.
    ASSERT_GE(stages.size(), start.size() + end.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), stages.begin()));
    EXPECT_TRUE(std::equal(end.begin(), end.end(), stages.end() - end.size()));
    EXPECT_TRUE(IsSubsequence(s.stages, stages));

    // Merging the same device copy again changes no item; only its tombstones count again.
    // (Under REPLACE_ON_DEVICE the driver copies the result to the device first.)
    if (s.policy == CONFLICT_REPLACE_ON_DEVICE) return;
    MergeRequest again;
    again.policy = s.policy;
    // Merge clears reports_ first. The fresh request keeps the default count, and day 21 keeps
    // this run's clock apart from the first.
    ASSERT_EQ(Merge(again, Day(21)), MERGE_DONE);
    // operator== is defaulted, so ids, kinds, tombstone flags, modified times and names must all
    // be unchanged.
    EXPECT_EQ(Snapshot(desktop_), merged);
    EXPECT_EQ(again.changedCount, DeviceTombstones());
}

// GoogleTest accepts only letters, digits and underscores in test names, and each must be unique;
// every scenario name meets this.
INSTANTIATE_TEST_SUITE_P(Scenarios, MergeScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ql
