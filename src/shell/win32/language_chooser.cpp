/*
 * Shows the language dialog over the language modules found beside the program and stores the
 * chosen id in the registry. RunLanguageChooser fills a Chooser on its stack and passes its
 * address as the dialog parameter. WM_INITDIALOG keeps that pointer in DWLP_USER so later messages
 * can find it. OnClose writes the chosen id into the Chooser before ending the dialog, and
 * RunLanguageChooser reads it after the modal DialogBoxParamW call returns.
 */
#include "shell/win32/language_chooser.h"

#include <string>
#include <vector>

#include "base/version.h"
#include "base/win32/registry_win32.h"
#include "resource.h"
#include "shell/language.h"
#include "shell/win32/app_state.h"
#include "shell/win32/language_module.h"

namespace ql::win32 {
namespace {

// chosen starts as English, so a dialog that fails to show still yields English.
struct Chooser {
    std::vector<uint16_t> languages;
    uint16_t preset = 0;
    uint16_t chosen = kEnglishLanguageId;
};

std::wstring LocaleText(uint16_t language, LCTYPE what) {
    wchar_t text[128] = {};
    GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), what, text, 128);
    return text;
}

// Builds the entry from the native language name and native country name of the locale, joined by
// LanguageEntryText.
std::wstring EntryText(uint16_t language) {
    const std::wstring name = LocaleText(language, LOCALE_SNATIVELANGNAME);
    const std::wstring country = LocaleText(language, LOCALE_SNATIVECTRYNAME);
    const std::u16string text =
        LanguageEntryText(reinterpret_cast<const char16_t*>(name.c_str()),
                          reinterpret_cast<const char16_t*>(country.c_str()));
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

void OnInitDialog(HWND dialog, Chooser& chooser) {
    // ChooserProc reads this pointer for every later message; messages that arrive before
    // WM_INITDIALOG find it null and are not handled.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&chooser));
    const std::string number = kVersionText;
    // Each byte becomes one wide character, which keeps the text intact only for ASCII.
    const std::wstring version = L"Version " + std::wstring(number.begin(), number.end());
    SetDlgItemTextW(dialog, IDC_LANGUAGE_VERSION, version.c_str());
    HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
    for (uint16_t language : chooser.languages) {
        const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(EntryText(language).c_str()));
        // The language id travels with the entry as its item data, so OnClose reads the id
        // directly instead of mapping a list position back to a language.
        SendMessageW(list, CB_SETITEMDATA, index, language);
    }
    // When the preset matches no listed module, nothing is selected, and OnClose then returns
    // English.
    if (const auto selected = PreselectedLanguage(chooser.languages, chooser.preset)) {
        SendMessageW(list, CB_SETCURSEL, *selected, 0);
    }
    SetForegroundWindow(dialog);  // at a first start nothing else of the program is on screen
}

// OK and closing the window both take the selected entry.
void OnClose(HWND dialog, Chooser& chooser) {
    HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
    const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // CB_ERR means no entry is selected, which gives English.
    chooser.chosen = index == CB_ERR
                         ? kEnglishLanguageId
                         : static_cast<uint16_t>(SendMessageW(list, CB_GETITEMDATA, index, 0));
    // OK and Cancel both end the dialog with IDOK; RunLanguageChooser uses the Chooser, not the
    // dialog's result.
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<Chooser*>(lParam));
        return TRUE;
    }
    auto* chooser = reinterpret_cast<Chooser*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (chooser && message == WM_COMMAND &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        OnClose(dialog, *chooser);
        return TRUE;
    }
    return FALSE;
}

void StoreLanguage(uint16_t language) {
    const Settings& settings = AppSettings();
    // With no settings key path, the choice is returned but not stored.
    if (settings.keyPath.empty()) return;
    SystemRegistry registry;
    if (auto key = registry.CreateKey(RegistryRoot::CurrentUser, settings.keyPath)) {
        key->WriteDword(u"LangPref", language);
    }
}

}  // namespace

uint16_t RunLanguageChooser(HWND owner, uint16_t preset) {
    Chooser chooser;
    chooser.languages = ListLanguageModules();
    // With no modules found, there is nothing to choose from, so no dialog is shown.
    if (chooser.languages.empty()) return kEnglishLanguageId;
    chooser.preset = preset;
    DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_LANGUAGE), owner, ChooserProc,
                    reinterpret_cast<LPARAM>(&chooser));
    // A chosen id of 0 is returned without being stored.
    if (chooser.chosen != 0) StoreLanguage(chooser.chosen);
    return chooser.chosen;
}

}  // namespace ql::win32
