// The decisions of the synchronisation settings window, apart from its controls.
#pragma once

#include <cstdint>
#include <string>

#include "shell/settings.h"

namespace ql {

inline constexpr int kSyncPolicyCount = 3;
inline constexpr std::size_t kMaxSyncFolder = 259;

// The list position that shows a stored policy: the policy the merge applies, which for a value
// outside 0-2 is "Keep latest changes".
int PolicyListPosition(uint32_t storedPolicy);

// What the user chose in the window.
struct SyncSettingsChoice {
    bool boxEnabled = false;  // the device library exists
    bool boxChecked = false;
    std::u16string folder;
    int policyPosition = -1;  // -1: nothing selected
};

// Confirming the window: the folder (at most 259 characters), enabling only when the library
// exists, the policy of the list position (0 when none); the two values nothing acts on become 0.
void ApplySyncSettings(Settings& settings, const SyncSettingsChoice& choice);

}  // namespace ql
