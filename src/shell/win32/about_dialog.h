// The About box (template 101, icon 200) with its version line and the credits (template 153).
#pragma once

#include <windows.h>

namespace ql::win32 {

void ShowAbout(HWND owner);

}  // namespace ql::win32
