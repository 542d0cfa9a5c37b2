// Runs under Wine: converting a legacy wallet with the user, answered through its boxes and the
// PIN pad in this process.
#include "legacy/win32/legacy_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialog_driver.h"
#include "english_strings.h"
#include "legacy/code_page.h"
#include "legacy/legacy_convert.h"
#include "legacy/legacy_result.h"
#include "legacy/legacy_writer.h"
#include "resource.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

TEST(LegacyConversionWithUser, AsksConvertsAndTellsHowItWent) {
    EnglishStrings strings;
    ASSERT_TRUE(strings.Loaded());
    const struct {
        int answer;               // to the offer and every later box
        const wchar_t* password;  // typed into the PIN pad
        bool converted;
        int pads;     // PIN pads shown
        int message;  // the string the last box starts with; 0 for none after the offer
    } cases[] = {
        {IDYES, L"old secret", true, 1, 22019},
        {IDYES, L"not it", false, 1, 22014},
        {IDNO, L"old secret", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TempDir dir;
        const std::u16string legacy = dir.Path(u"Home.wal");
        test::LegacyWalletWriter("old secret")
            .Folder({.number = 1, .name = u"Bills"})
            .WriteTo(legacy);
        int pads = 0;
        DialogDriver driver([&pads, &c](HWND dialog) {
            if (!GetDlgItem(dialog, IDC_PIN_OK)) return;
            ++pads;
            SetDlgItemTextW(dialog, IDC_PASSWORD, c.password);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_PIN_OK, BN_CLICKED), 0);
        });
        driver.messageBoxAnswer = c.answer;
        std::u16string newPath;
        EXPECT_EQ(ConvertLegacyWalletWithUser(nullptr, legacy, newPath), c.converted);
        EXPECT_EQ(pads, c.pads);
        EXPECT_FALSE(driver.safetyNetUsed);
        ASSERT_FALSE(driver.messageBoxes.empty());
        EXPECT_EQ(driver.messageBoxes[0].text, Ui(22012));
        if (c.message) {
            ASSERT_EQ(driver.messageBoxes.size(), 2u);
            EXPECT_EQ(driver.messageBoxes[1].text.rfind(Ui(c.message).substr(0, 20), 0), 0u)
                << std::filesystem::path(driver.messageBoxes[1].text);
        }
        const std::u16string converted = dir.Path(u"Home.ql5");
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(converted)), c.converted);
        if (c.converted) {
            EXPECT_EQ(newPath, converted);
            Wallet wallet;
            EXPECT_EQ(wallet.OpenWallet(converted, u"old secret", false), OPEN_OK);
        }
    }
}

// Windows converts a password in any system code page the old program may have run under: a
// Cyrillic and a Greek one convert with their code page, and not with Windows-1252.
TEST(LegacyConversionCodePage, CyrillicAndGreekPasswordsConvertInTheirCodePage) {
    const struct {
        unsigned codePage;
        const char* bytes;  // the password as the old program hashed it
        std::u16string_view password;
    } cases[] = {
        {1251, "\xEF\xE0\xF0\xEE\xEB\xFC", u"\u043F\u0430\u0440\u043E\u043B\u044C"},
        {1253, "\xEA\xF9\xE4\xE9\xEA\xFC\xF2", u"\u03BA\u03C9\u03B4\u03B9\u03BA\u03CC\u03C2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const AnsiCodePage codePage(c.codePage);
        std::string bytes;
        ASSERT_TRUE(codePage.FromUtf16(c.password, bytes));
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(codePage.ToUtf16(c.bytes), c.password);
        EXPECT_FALSE(AnsiCodePage(1252).FromUtf16(c.password, bytes));

        TempDir dir;
        const std::u16string legacy = dir.Path(u"Home.wal");
        test::LegacyWalletWriter(c.bytes).Folder({.number = 1, .name = u"Bills"}).WriteTo(legacy);
        std::u16string newPath;
        LegacyConversionSetup setup;
        EXPECT_EQ(ConvertLegacyWallet(legacy, c.password, newPath, setup), LEGACY_WRONG_PASSWORD);
        setup.codePage = &codePage;
        ASSERT_EQ(ConvertLegacyWallet(legacy, c.password, newPath, setup), LEGACY_CONVERTED);
        Wallet wallet;
        EXPECT_EQ(wallet.OpenWallet(newPath, c.password, true), OPEN_OK);
    }
}

}  // namespace
}  // namespace ql::win32
