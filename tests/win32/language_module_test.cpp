// Runs under Wine from the build folder, where the language modules are built.
#include "shell/win32/language_module.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "base/ui_string.h"
#include "dialog_driver.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/language_chooser.h"
#include "shell/win32/ui_strings.h"

namespace ql {
namespace {

TEST(LanguageModule, EnglishModuleCarriesTheEnglishTable) {
    // Loads the English module as data only, so none of its code runs while LoadStringW still
    // reads its string tables.
    HMODULE module = LoadLibraryExW(L"kestrelqlpro5desktop.exe.0409.mui", nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << GetLastError();
    for (std::size_t i = 0; i < kEnglishStringsCount; ++i) {
        const wchar_t* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource's own read-only
        // text in text and returns its length. That text is not null-terminated, so the comparison
        // builds the string from pointer and length.
        const int length =
            LoadStringW(module, kEnglishStrings[i].id, reinterpret_cast<LPWSTR>(&text), 0);
        ASSERT_GT(length, 0) << kEnglishStrings[i].id;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text), length),
                  std::u16string(kEnglishStrings[i].text))
            << kEnglishStrings[i].id;
    }
    FreeLibrary(module);
}

TEST(LanguageModule, TheProgramItselfCarriesNoNumberedStrings) {
    // String 20000 in the executable would make it its own string module.
    wchar_t text[64];
    // GetModuleHandleW(nullptr) is the test executable itself. A zero return means it has no
    // string with that id.
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 20000, text, 64), 0);
}

}  // namespace
}  // namespace ql

// The chosen module, the chooser and the menu translation, in this process.

namespace ql::win32 {
namespace {

// A key of its own, so the tests neither read nor overwrite a stored language outside the tests.
// SetUp and TearDown delete its whole tree.
constexpr wchar_t kTestKey[] = L"SOFTWARE\\Kestrelwright\\Quiverleaf Pro 5 Language Test";

class LanguageTest : public ::testing::Test {
  protected:
    // Each test starts from empty app state and settings pointed at the test key. The key is
    // removed first so a preference stored by an earlier test cannot leak in.
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
        AppState() = MainWindowState{};
        AppState().instance = GetModuleHandleW(nullptr);
        AppSettings() = Settings{};
        AppSettings().keyPath = reinterpret_cast<const char16_t*>(kTestKey);
    }
    void TearDown() override {
        // The string module is freed before the state is reset, because resetting first would drop
        // the only handle to it.
        FreeStringModule(AppState());
        AppState() = MainWindowState{};
        AppSettings() = Settings{};
        RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    }
    // Reads back the LangPref the chooser stored. If the value is missing, RegGetValueW fails and
    // the initial 0 is returned.
    static DWORD StoredLanguage() {
        DWORD value = 0, size = sizeof(value);
        RegGetValueW(HKEY_CURRENT_USER, kTestKey, L"LangPref", RRF_RT_REG_DWORD, nullptr, &value,
                     &size);
        return value;
    }
};

// Widens the built-in English text unit by unit, for comparison with wchar_t results.
std::wstring English(int id) {
    const std::u16string_view text = EnglishString(id);
    return {text.begin(), text.end()};
}

struct ChooserView {
    std::vector<std::wstring> entries;
    int selected = -1;
    std::wstring version;
};

// Reads the chooser when it opens, selects `pick` (unless -1) and closes it with `button`.
DialogDriver::Handler ReadChooser(ChooserView& view, int pick, int button) {
    // Runs when the dialog driver sees the chooser open. view is captured by reference, so the
    // caller's ChooserView must outlive the dialog.
    return [&view, pick, button](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            // CB_GETLBTEXT copies into a 128-character buffer, which holds the language names
            // listed here.
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            view.entries.push_back(text);
        }
        view.selected = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
        view.version = ControlText(dialog, IDC_LANGUAGE_VERSION);
        // The selection was read above before pick is applied, so view.selected records what the
        // chooser preselected, not what the handler picks.
        if (pick >= 0) SendMessageW(list, CB_SETCURSEL, pick, 0);
        // Posting rather than sending lets the chooser's own loop handle the button after this
        // handler has returned.
        PostMessageW(dialog, WM_COMMAND, button, 0);
    };
}

TEST_F(LanguageTest, ChooserListsBothModulesAndPreselectsEnglish) {
    ChooserView view;
    DialogDriver driver(ReadChooser(view, -1, IDOK));
    // With preset 0, English, the second of the two entries, is preselected. OK returns 1033 and
    // stores it.
    EXPECT_EQ(RunLanguageChooser(nullptr, 0), 1033);
    EXPECT_EQ(view.entries,
              (std::vector<std::wstring>{L"Deutsch (Deutschland)", L"English (United States)"}));
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(view.version, L"Version 5.07");
    EXPECT_EQ(StoredLanguage(), 1033u);
}

TEST_F(LanguageTest, ChooserTakesThePresetOrTheUsersPick) {
    const struct {
        uint16_t preset;
        int pick;
        int button;
        int selected;
        uint16_t chosen;
    } cases[] = {
        {0x407, -1, IDOK, 0, 0x407},
        {0, 0, IDCANCEL, 1, 0x407},  // closing the window takes the selection too
        {0x40C, -1, IDOK, 1, 1033},  // no French module: English
    };
    // Second case: English is preselected, entry 0 is picked, and the dialog is cancelled, yet
    // 0x407 is returned and stored. Third case: with no module for 0x40C, entry 1 (English) is
    // preselected and 1033 results.
    for (const auto& c : cases) {
        ChooserView view;
        DialogDriver driver(ReadChooser(view, c.pick, c.button));
        EXPECT_EQ(RunLanguageChooser(nullptr, c.preset), c.chosen) << c.preset;
        EXPECT_EQ(view.selected, c.selected) << c.preset;
        EXPECT_EQ(StoredLanguage(), c.chosen);
    }
}

TEST_F(LanguageTest, StartUpLoadsThePreferredModuleElseEnglish) {
    const struct {
        uint32_t version, langPref;
        const wchar_t* language;  // string 20000 of the module loaded
    } cases[] = {{507, 0x407, L"Deutsch"}, {507, 0x40C, L"English"}, {507, 1033, L"English"}};
    for (const auto& c : cases) {
        Settings settings;
        settings.version = c.version;
        settings.langPref = c.langPref;
        // No DialogDriver answers a chooser in this test, so at version 507 each stored preference
        // must load a module without showing the chooser.
        ASSERT_TRUE(ChooseStringModule(AppState(), settings));
        // String 20000 names the language of the loaded module. The 0x40C case gets English
        // because there is no module for it.
        EXPECT_EQ(std::wstring(LoadUiString(20000)), c.language);
        EXPECT_NE(AppState().resourceModule, nullptr);
        FreeStringModule(AppState());
        // FreeStringModule clears stringModule, so the next case starts with no module loaded.
        EXPECT_EQ(AppState().stringModule, nullptr);
    }
}

TEST_F(LanguageTest, TheCoresStringsFollowTheModuleAndStayEnglishForWhatItLacks) {
    Settings settings;
    settings.version = 507;
    settings.langPref = 0x407;
    ASSERT_TRUE(ChooseStringModule(AppState(), settings));
    EXPECT_EQ(UiString(20500), u"Quiverleaf Pro - Fehler");
    const HMODULE german = AppState().stringModule;
    // The executable carries no numbered strings (see the earlier test), so UiString must fall
    // back to the built-in English table for 20500.
    AppState().stringModule = GetModuleHandleW(nullptr);  // a module without numbered strings
    EXPECT_EQ(UiString(20500), EnglishString(20500));
    // Restores the German handle so that TearDown frees the module that was loaded, not the
    // executable.
    AppState().stringModule = german;
}

TEST_F(LanguageTest, StartUpAsksWhenThisVersionStoredNoPreference) {
    ChooserView view;
    DialogDriver driver(ReadChooser(view, 0, IDOK));
    Settings settings;
    // Version 506 makes ChooseStringModule show the chooser even though langPref is 1033. Picking
    // entry 0 writes 0x407 back into settings.
    settings.version = 506;
    settings.langPref = 1033;
    ASSERT_TRUE(ChooseStringModule(AppState(), settings));
    EXPECT_EQ(settings.langPref, 0x407u);
    // A German text for 20715 confirms that the module was loaded after the pick.
    EXPECT_EQ(std::wstring(LoadUiString(20715)), L"\u00D6ffnen");
}

TEST_F(LanguageTest, TenLoadedStringsStayValidAtOnce) {
    Settings settings;
    settings.version = 507;
    settings.langPref = 1033;
    ASSERT_TRUE(ChooseStringModule(AppState(), settings));
    const int ids[10] = {20000, 20001, 20500, 20503, 20504, 20706, 20707, 20708, 20709, 20710};
    const wchar_t* texts[10];
    // All ten pointers are taken before any is read, so LoadUiString must keep at least ten
    // results alive at once.
    for (int i = 0; i < 10; ++i) texts[i] = LoadUiString(ids[i]);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::wstring(texts[i]), English(ids[i]));
    // Ten buffers used in turn put this eleventh load on the first buffer, which is why texts[0]
    // reads empty next.
    EXPECT_EQ(std::wstring(LoadUiString(1)), L"");  // a missing id; reuses the oldest buffer
    EXPECT_EQ(std::wstring(texts[0]), L"");
}

std::wstring MenuText(HMENU menu, UINT item, UINT by) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, item, text, 128, by);
    return text;
}

TEST_F(LanguageTest, MenusAreTranslatedUnlessTheLanguageIsEnglish) {
    Settings settings;
    settings.version = 507;
    settings.langPref = 0x407;
    ASSERT_TRUE(ChooseStringModule(AppState(), settings));
    for (uint32_t language : {0x407u, 1033u}) {
        HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
        // For 0x407, TranslateMenu replaces item texts from the loaded module. For 1033 the
        // resource texts are expected to stay as they are.
        TranslateMenu(menu, nullptr, language);
        const bool german = language == 0x407;
        EXPECT_EQ(MenuText(menu, 0, MF_BYPOSITION), L"&File");  // not in the table
        EXPECT_EQ(MenuText(menu, 1, MF_BYPOSITION), german ? L"&Bearbeiten" : L"&Edit");
        EXPECT_EQ(MenuText(menu, IDM_NEW_CARD, MF_BYCOMMAND),
                  german ? L"&Neue Karte" : L"New &Card");
        EXPECT_EQ(MenuText(menu, IDM_OPEN, MF_BYCOMMAND), german ? L"&\u00D6ffnen" : L"&Open...");
        EXPECT_EQ(MenuText(menu, IDM_SYNC_NOW, MF_BYCOMMAND), L"&Synchronize Now");
        DestroyMenu(menu);
    }
}

}  // namespace
}  // namespace ql::win32
