/*
 * Finds the module that supplies the numbered UI strings and translates menus and toolbar texts
 * through it. ChooseStringModule prefers the program's own resources. Otherwise it loads the first
 * language module that loads as a data file, running the chooser first when settings call for a
 * choice; FreeStringModule undoes this. TranslateMenu walks a menu and its sub-menus, maps each
 * item's English text to a string id, and writes the translated text to the item and to the
 * toolbar button with the same command id.
 */
#include "shell/win32/language_module.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "shell/language.h"
#include "shell/menu_text.h"
#include "shell/win32/language_chooser.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

// Caps how many items are translated on each menu level.
constexpr int kMaxMenuItems = 256;

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A two-character buffer is enough: LoadStringW returns the number of characters copied, which is
// above 0 only when the string exists and is not empty.
bool HoldsNumberedStrings(HMODULE module) {
    wchar_t text[2];
    return LoadStringW(module, kFirstNumberedString, text, 2) > 0;
}

void TranslateItem(HMENU menu, int position, HWND toolbar) {
    wchar_t text[kMaxMenuText + 1] = {};
    // Items without text, such as separators, give 0 and are skipped.
    if (GetMenuStringW(menu, position, text, kMaxMenuText + 1, MF_BYPOSITION) <= 0) return;
    const int id = LookUpMenuText(reinterpret_cast<const char16_t*>(text));
    // An id of 0 means the English text is not in the lookup table, so the item keeps its text.
    if (id == 0) return;
    const wchar_t* translated = LoadUiString(id);
    // An empty translation keeps the English text.
    if (translated[0] == L'\0') return;
    // The leading & makes the first character the access key; label has to stay alive through both
    // calls that point into it.
    std::wstring label = L"&" + std::wstring(translated);
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING;
    item.dwTypeData = label.data();
    SetMenuItemInfoW(menu, position, TRUE, &item);
    if (toolbar) {
        TBBUTTONINFOW button{};
        button.cbSize = sizeof(button);
        button.dwMask = TBIF_TEXT;
        button.pszText = label.data();
        // The button is addressed by command id, so a menu item with no matching button leaves the
        // toolbar unchanged.
        SendMessageW(toolbar, TB_SETBUTTONINFOW, GetMenuItemID(menu, position),
                     reinterpret_cast<LPARAM>(&button));
    }
}

}  // namespace

bool ChooseStringModule(MainWindowState& state, Settings& settings) {
    if (HoldsNumberedStrings(state.instance)) {
        // Only stringModule is set here. resourceModule stays as it was, so FreeStringModule has
        // no module of the program's own to free.
        state.stringModule = state.instance;
        UseStringModuleForCore(true);
        return true;
    }
    if (NeedsLanguageChoice(settings)) {
        settings.langPref = RunLanguageChooser(nullptr, static_cast<uint16_t>(settings.langPref));
    }
    // Candidates are tried in order; the first one that loads becomes both the resource module and
    // the string module.
    for (uint16_t language : LanguageModuleCandidates(settings.langPref)) {
        HMODULE module =
            LoadLibraryExW(Wide(LanguageModuleName(language)), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (module) {
            state.resourceModule = state.stringModule = module;
            UseStringModuleForCore(true);
            return true;
        }
    }
    return false;
}

void FreeStringModule(MainWindowState& state) {
    UseStringModuleForCore(false);
    if (state.resourceModule) FreeLibrary(state.resourceModule);
    // stringModule is cleared only when it pointed at the module that was just freed.
    if (state.stringModule == state.resourceModule) state.stringModule = nullptr;
    state.resourceModule = nullptr;
}

std::vector<uint16_t> ListLanguageModules() {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found;
    const std::u16string pattern = ProgramFolder() + u"\\*.mui";
    HANDLE search = FindFirstFileW(Wide(pattern), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(reinterpret_cast<const char16_t*>(found.cFileName));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end());  // the file system's order is not the user's
    return LanguagesOfModules(names);
}

void TranslateMenu(HMENU menu, HWND toolbar, uint32_t langPref) {
    // With English as the preferred language, menus keep the texts they were built with.
    if (!menu || langPref == kEnglishLanguageId) return;
    const int count = std::min(GetMenuItemCount(menu), kMaxMenuItems);
    for (int i = 0; i < count; ++i) {
        // Sub-menus are translated first, then the item that opens them, so the popup's own label
        // is translated as well.
        if (HMENU sub = GetSubMenu(menu, i)) TranslateMenu(sub, toolbar, langPref);
        TranslateItem(menu, i, toolbar);
    }
}

}  // namespace ql::win32
