// The language module: which one start-up loads, and the translation of menus and toolbar
// buttons into its language.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "shell/settings.h"
#include "shell/win32/app_state.h"

namespace ql::win32 {

// Picks the string module: the program itself when it holds string 20000, else the module of
// the preferred language (asking the user first when no preference is stored), else English.
// False when no module loads.
[[nodiscard]] bool ChooseStringModule(MainWindowState& state, Settings& settings);

// Frees the loaded module; numbered strings come from nowhere afterwards.
void FreeStringModule(MainWindowState& state);

// The language ids of the modules beside the program, in file-name order.
std::vector<uint16_t> ListLanguageModules();

// Replaces the English item texts of a menu and its sub-menus by the module's translations;
// with a toolbar, the buttons of the translated commands get the texts too. Nothing changes
// when the preferred language is English (United States).
void TranslateMenu(HMENU menu, HWND toolbar, uint32_t langPref);

}  // namespace ql::win32
