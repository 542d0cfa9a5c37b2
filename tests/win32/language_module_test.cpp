// Runs under Wine from the build folder, where the language modules are built.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/strings.h"

namespace ql {
namespace {

TEST(LanguageModule, EnglishModuleCarriesTheEnglishTable) {
    HMODULE module = LoadLibraryExW(L"kestrelqlpro5desktop.exe.0409.mui", nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << GetLastError();
    for (std::size_t i = 0; i < kEnglishStringsCount; ++i) {
        const wchar_t* text = nullptr;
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
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 20000, text, 64), 0);
}

}  // namespace
}  // namespace ql
