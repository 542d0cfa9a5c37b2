// The settings window's decisions: which policy a stored value shows, what confirming stores.
#include <gtest/gtest.h>

#include "sync/sync_settings.h"

namespace ql {
namespace {

// Stored 0, 1 and 2 keep their positions, and any larger value, up to the largest uint32_t, shows
// position 2.
TEST(SyncSettings, AStoredPolicyShowsThePolicyTheMergeApplies) {
    const std::pair<uint32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {0xFFFFFFFF, 2}};
    for (const auto& [stored, position] : cases) EXPECT_EQ(PolicyListPosition(stored), position) << stored;
}

// Confirming clears syncOnConnect and syncShowStatus and cuts a 300-character folder to 259. The
// last value becomes syncConflicts, and -1 stores 0.
TEST(SyncSettings, ConfirmingStoresTheChoice) {
    Settings settings;
    settings.syncOnConnect = settings.syncShowStatus = 1;
    settings.syncConflicts = 7;
    ApplySyncSettings(settings, {true, true, std::u16string(300, u'x'), 1});
    EXPECT_EQ(settings.syncEnabled, 1u);
    EXPECT_EQ(settings.syncConflicts, 1u);
    EXPECT_EQ(settings.syncFolder.size(), 259u);
    EXPECT_EQ(settings.syncOnConnect + settings.syncShowStatus, 0u);

    ApplySyncSettings(settings, {false, true, u"C:\\Sync", -1});  // no device library
    EXPECT_EQ(settings.syncEnabled, 0u);
    EXPECT_EQ(settings.syncConflicts, 0u);
    EXPECT_EQ(settings.syncFolder, u"C:\\Sync");
}

}  // namespace
}  // namespace ql
