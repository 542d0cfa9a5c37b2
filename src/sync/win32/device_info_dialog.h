// The device information window (dialog 156): what the connected device reports of itself.
#pragma once

#include <windows.h>

namespace ql::win32 {

void ShowDeviceInfoDialog(HWND owner);

}  // namespace ql::win32
