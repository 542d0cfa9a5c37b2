/*
 * Maps between the stored conflict policy and the settings window's list, and writes a confirmed
 * choice into the settings.
 */
#include "sync/sync_settings.h"

#include "sync/merge.h"

namespace ql {

int PolicyListPosition(uint32_t storedPolicy) {
    // Stored values 0 to 2 show as themselves; any other value shows as CONFLICT_KEEP_LATEST.
    return storedPolicy < kSyncPolicyCount ? static_cast<int>(storedPolicy) : CONFLICT_KEEP_LATEST;
}

void ApplySyncSettings(Settings& settings, const SyncSettingsChoice& choice) {
    settings.syncOnConnect = 0;
    settings.syncShowStatus = 0;
    settings.syncFolder = choice.folder.substr(0, kMaxSyncFolder);
    settings.syncEnabled = choice.boxEnabled && choice.boxChecked ? 1 : 0;
    settings.syncConflicts =
        choice.policyPosition >= 0 && choice.policyPosition < kSyncPolicyCount
            ? static_cast<uint32_t>(choice.policyPosition)
            : 0;
}

}  // namespace ql
