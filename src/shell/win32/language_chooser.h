// The language chooser: lists the language modules beside the program and stores the choice.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ql::win32 {

// Shows the chooser (nothing when no module is there: English) and returns the chosen language
// id, which is also stored as "LangPref" under the settings key. `preset` is selected first
// when its module is listed.
uint16_t RunLanguageChooser(HWND owner, uint16_t preset);

}  // namespace ql::win32
