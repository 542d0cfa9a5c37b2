// The hidden service commands typed in the find box ("::reset", "::syncdate", "::sync",
// "::language", "::lines", "::cleanwallet"), each on the settings in memory or the open wallet.
#pragma once

#include <windows.h>

#include "shell/find_text.h"

namespace ql::win32 {

void RunHiddenCommand(HWND mainWindow, FindAction action);

}  // namespace ql::win32
