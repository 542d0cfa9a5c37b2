// The synchronisation settings window (dialog 155): enabling, the folder and the policy.
#pragma once

#include <windows.h>

namespace ql::win32 {

// Shows the window over `owner`; true after OK, when the settings hold the choice. When the
// device library is missing, synchronisation is switched off at once, even if the user cancels.
bool ShowSyncSettingsDialog(HWND owner);

}  // namespace ql::win32
