// Runs under Wine: whole runs of the application in this process, from the command line to
// the settings it leaves in the registry. The settings key and the file types are removed
// before and after each test.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/strings.h"
#include "dialog_driver.h"
#include "resource.h"
#include "settings_registry.h"
#include "shell/settings.h"
#include "shell/win32/app.h"
#include "shell/win32/app_state.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/ui_strings.h"
#include "store/wallet.h"
#include "cards/forms_exchange.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

std::wstring English(int id) {
    // Copies each UTF-16 unit of the English string into a wstring.
    const std::u16string_view text = EnglishString(id);
    return {text.begin(), text.end()};
}

class StartUpTest : public ::testing::Test {
  protected:
    // AppState and AppSettings are process-wide. SetUp and TearDown reset both and remove the
    // registry keys, so every run starts as on a machine without the application's settings.
    void SetUp() override {
        RemoveApplicationKeys();
        AppState() = MainWindowState{};
        AppSettings() = Settings{};
    }
    void TearDown() override {
        // Clearing QL_AUTOCLOSE_MS keeps one test's timed end from cutting short the runs of later
        // tests.
        SetEnvironmentVariableW(L"QL_AUTOCLOSE_MS", nullptr);
        RemoveApplicationKeys();
        AppState() = MainWindowState{};
        AppSettings() = Settings{};
    }

    static WINDOWPLACEMENT StoredPlacement() {
        DWORD size = 0;
        const WINDOWPLACEMENT placement = win32::StoredPlacement(size);
        // 44 is sizeof(WINDOWPLACEMENT): three UINT fields, two POINTs and a RECT, that is 12 + 16
        // + 16 bytes.
        EXPECT_EQ(size, 44u);
        return placement;
    }

    // An earlier run that leaves no wallet to open: the Open dialog comes up.
    static void StoreAnEarlierRunWithoutWallet() {
        StoreAnEarlierRun();
        StoreDword(L"OpenLast", 0);
    }

    // Answers the chooser with its preselection, cancels the Open dialog and then exits;
    // remembers how the main window looked when it closed.
    int Run(const wchar_t* commandLine = L"kestrelqlpro5desktop.exe") {
        driver_ = std::make_unique<DialogDriver>([this](HWND dialog) {
            // The language chooser is recognised by its list control, and the Open dialog by its
            // title.
            if (GetDlgItem(dialog, IDC_LANGUAGE_LIST)) {
                languageChosen_ = true;
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            } else if (WindowText(dialog) == LoadUiString(25001)) {
                // Both commands are posted, so they are handled after this callback returns. The
                // Open dialog is cancelled first, and the exit then reaches the main window.
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                PostMessageW(AppState().mainWindow, WM_COMMAND, IDM_EXIT, 0);
            }
        });
        // A wallet that opens (the sample wallet on a first run) ends the run once shown.
        driver_->AddStepWhen([] { return AppWallet().IsOpen(); },
                             [] { PostMessageW(AppState().mainWindow, WM_COMMAND, IDM_EXIT, 0); });
        // onClose is called for closing windows, and only the main window is read. Menu position 1
        // is the second top-level menu, which the tests expect to be Edit.
        driver_->onClose = [this](HWND window) {
            if (window != AppState().mainWindow) return;
            closedCaption_ = WindowText(window);
            GetWindowRect(window, &closedRect_);
            editMenuGrayed_ = (GetMenuState(GetMenu(window), 1, MF_BYPOSITION) & MF_GRAYED) != 0;
            wchar_t text[64] = {};
            GetMenuStringW(GetMenu(window), 1, text, 64, MF_BYPOSITION);
            editMenuText_ = text;
        };
        return RunApplication(GetModuleHandleW(nullptr), commandLine);
    }

    std::unique_ptr<DialogDriver> driver_;
    bool languageChosen_ = false;
    std::wstring closedCaption_;
    RECT closedRect_{};
    bool editMenuGrayed_ = false;
    std::wstring editMenuText_;
};

TEST_F(StartUpTest, AFirstRunAsksTheLanguageWelcomesOpensTheSampleAndLeavesItsSettings) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(languageChosen_);
    ASSERT_EQ(driver_->messageBoxes.size(), 1u);
    EXPECT_EQ(driver_->messageBoxes[0].text, English(20580));
    EXPECT_EQ(driver_->messageBoxes[0].caption, English(20001));
    EXPECT_EQ(driver_->dialogCaptions.size(), 2u);  // no Open dialog, no password
    EXPECT_EQ(closedCaption_, L"My Sample Wallet - Quiverleaf Pro 2005");
    EXPECT_FALSE(editMenuGrayed_);
    EXPECT_EQ(editMenuText_, L"&Edit");
    EXPECT_FALSE(driver_->safetyNetUsed);

    // A first run stores a Count of 1, and each later run raises it by one, as the next test
    // shows.
    EXPECT_EQ(StoredDword(L"Count"), 1u);
    EXPECT_EQ(StoredDword(L"Version"), 507u);
    EXPECT_EQ(StoredDword(L"LangPref"), 1033u);
    EXPECT_EQ(StoredDword(L"Setup"), 6u);
    const WINDOWPLACEMENT placement = StoredPlacement();
    EXPECT_EQ(placement.length, 44u);
    // With no stored placement the window takes its default place, left 100 and right 500, so 400
    // wide. The length test below expects the same default.
    EXPECT_EQ(placement.rcNormalPosition.left, 100);
    EXPECT_EQ(placement.rcNormalPosition.right, 500);
    const std::u16string program = ProgramFolder();
    // The most recent file is the sample wallet in the program folder's Samples subfolder.
    EXPECT_EQ(StoredString(HKEY_CURRENT_USER, Wide(kSettingsKeyPath), L"MRU"),
              Wide(program.c_str()) + std::wstring(L"\\Samples\\My Sample Wallet.ql5"));
    EXPECT_EQ(StoredString(HKEY_CLASSES_ROOT, L".ql5", nullptr), L"QuiverleafPro5Document");
    EXPECT_EQ(StoredString(HKEY_CLASSES_ROOT, L".qlx", nullptr), L"QuiverleafPro5Form");
}

TEST_F(StartUpTest, ALaterRunOpensWhereTheWindowWasAndCountsOnce) {
    StoreAnEarlierRunWithoutWallet();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {150, 120, 650, 520};
    StorePlacement(placement);
    // The stored placement (150,120)-(650,520) reappears as the window's rectangle when it closes,
    // and Count moves from 1 to 2.
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(languageChosen_);
    EXPECT_TRUE(driver_->messageBoxes.empty());
    EXPECT_EQ(closedRect_.left, 150);
    EXPECT_EQ(closedRect_.top, 120);
    EXPECT_EQ(closedRect_.right, 650);
    EXPECT_EQ(closedRect_.bottom, 520);
    EXPECT_EQ(StoredDword(L"Count"), 2u);
}

TEST_F(StartUpTest, AGermanRunHasGermanMenusAndStrings) {
    StoreAnEarlierRunWithoutWallet();
    // A stored LangPref of 0x407 gives the German Edit menu and Open dialog title checked below.
    StoreDword(L"LangPref", 0x407);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(editMenuText_, L"&Bearbeiten");
    EXPECT_EQ(driver_->dialogCaptions.back(), L"Brieftasche \u00F6ffnen");
}

TEST_F(StartUpTest, APlacementOfAnotherLengthIsIgnored) {
    StoreAnEarlierRunWithoutWallet();
    WINDOWPLACEMENT placement{};
    // A length field of 40 instead of 44 makes the stored record ignored. The window comes up at
    // 100,100 and is 400 by 400, as on a first run.
    placement.length = 40;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {150, 120, 650, 520};
    StorePlacement(placement);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(closedRect_.left, 100);
    EXPECT_EQ(closedRect_.top, 100);
    EXPECT_EQ(closedRect_.right - closedRect_.left, 400);
    EXPECT_EQ(closedRect_.bottom - closedRect_.top, 400);
}

TEST_F(StartUpTest, AFormFileEndsTheRunWithoutAWindowAndWithoutSaving) {
    StoreAnEarlierRun();
    EXPECT_EQ(Run(L"kestrelqlpro5desktop.exe \"C:\\My Forms\\Cars.QLX\""), 0);
    // The missing file is told as unreadable.
    ASSERT_EQ(driver_->messageBoxes.size(), 1u);
    EXPECT_EQ(driver_->messageBoxes[0].text, English(22064));
    EXPECT_EQ(driver_->dialogCaptions.size(), 1u);
    EXPECT_EQ(AppState().mainWindow, nullptr);
    // formFileArg keeps the path without its surrounding quotes. Count stays at the 1 set by
    // StoreAnEarlierRun, since this run saves nothing.
    EXPECT_EQ(std::wstring(AppState().formFileArg), L"C:\\My Forms\\Cars.QLX");
    EXPECT_EQ(StoredDword(L"Count"), 1u);
}

// Answers every question with Yes.
class YesToAll : public ExchangeQuestions {
  public:
    // Every question gets yes and every notice is dropped, so the export runs without opening any
    // window.
    Answer Ask(std::u16string_view, int, QuestionButtons, MessageIcon) override { return ANSWER_YES; }
    void Tell(std::u16string_view, int, MessageIcon) override {}
};

// A form file shows what it holds, and a damaged one an error; neither opens a window.
TEST_F(StartUpTest, AFormFileShowsItsPreviewAndADamagedOneAnError) {
    TempDir dir;
    Wallet wallet;
    const std::u16string walletPath = dir.Path(u"forms.ql5");
    // The source wallet has password "2468". It holds one card named "Car" with two default
    // fields, "Plate" and "Insurer", which is exported with author "Ada" into the temporary
    // folder.
    ASSERT_EQ(wallet.CreateWallet(walletPath, true, u"2468", std::nullopt, false), CREATE_OK);
    ASSERT_EQ(wallet.OpenWallet(walletPath, u"2468", false), OPEN_OK);
    auto card = wallet.NewCardRecord(ItemId{});
    card->Header().SetName(u"Car");
    card->NewField(QLF_DEFAULT)->SetName(u"Plate");
    card->NewField(QLF_DEFAULT)->SetName(u"Insurer");
    FormExportOptions options;
    options.folder = dir.Root().u16string();
    options.author = u"Ada";
    YesToAll yes;
    const std::u16string form = ExportForm(wallet, wallet.SaveCard(*card), options, yes);
    ASSERT_FALSE(form.empty());
    wallet.CloseWallet(true);

    StoreAnEarlierRun();
    EXPECT_EQ(Run((L"kestrelqlpro5desktop.exe \"" + std::wstring(form.begin(), form.end()) + L"\"").c_str()), 0);
    EXPECT_EQ(AppState().mainWindow, nullptr);
    ASSERT_EQ(driver_->messageBoxes.size(), 1u);
    EXPECT_EQ(driver_->messageBoxes[0].caption, English(20001));
    const std::wstring& text = driver_->messageBoxes[0].text;
    EXPECT_NE(text.find(L"Car"), std::wstring::npos);
    EXPECT_NE(text.find(L"Ada"), std::wstring::npos);
    // The preview lists the field names one per CRLF-terminated line under a row of twenty dashes.
    EXPECT_NE(text.find(L"\r\n--------------------\r\nPlate\r\nInsurer\r\n"), std::wstring::npos);

    // The same file cut short inside its card record.
    const std::filesystem::path damaged = dir.Root() / "damaged.qlx";
    std::filesystem::copy_file(std::filesystem::path(form), damaged);
    std::filesystem::resize_file(damaged, 500);
    driver_.reset();  // one driver at a time
    // Calling SetUp again resets the shared state and registry keys between the two runs of this
    // test.
    SetUp();
    StoreAnEarlierRun();
    EXPECT_EQ(Run((L"kestrelqlpro5desktop.exe \"" + damaged.wstring() + L"\"").c_str()), 0);
    EXPECT_EQ(AppState().mainWindow, nullptr);
    ASSERT_EQ(driver_->messageBoxes.size(), 1u);
    EXPECT_EQ(driver_->messageBoxes[0].text, English(22064));
}

TEST_F(StartUpTest, AWalletOnTheCommandLineIsOpenedWhenItExists) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring existing = std::wstring(folder) + L"ql-startup-test.ql5";
    DeleteFileW(existing.c_str());
    // The wallet is created without a password, so the run can open it without asking.
    ASSERT_EQ(Wallet().CreateWallet(reinterpret_cast<const char16_t*>(existing.c_str()), false,
                                    std::nullopt, std::nullopt, false),
              CREATE_OK);
    const struct {
        std::wstring path;
        bool opens;
    } cases[] = {{existing, true}, {std::wstring(folder) + L"ql-missing.ql5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        // Each case starts over. SetUp clears everything and StoreAnEarlierRun sets Count to 1, so
        // every run should leave 2.
        SetUp();
        StoreAnEarlierRun();
        // A wallet without a password opens without a dialog; the run ends by itself.
        SetEnvironmentVariableW(L"QL_AUTOCLOSE_MS", L"300");
        DialogDriver driver;
        // The driver only records and answers nothing, so QL_AUTOCLOSE_MS is what ends each run.
        driver.answerMessageBoxes = false;
        EXPECT_EQ(
            RunApplication(GetModuleHandleW(nullptr), (L"app.exe \"" + c.path + L"\"").c_str()), 0);
        // pendingPath holds the path only when the wallet exists. A missing one leaves it empty
        // and brings up the Open dialog instead.
        EXPECT_EQ(std::wstring(AppState().pendingPath), c.opens ? c.path : L"");
        EXPECT_EQ(driver.dialogCaptions.empty(), c.opens);  // else the Open dialog
        EXPECT_FALSE(driver.safetyNetUsed);
        EXPECT_EQ(StoredDword(L"Count"), 2u);
    }
    DeleteFileW(existing.c_str());
}

TEST_F(StartUpTest, AnUnattendedFirstRunEndsByItself) {
    // With nothing answered, the 200 ms QL_AUTOCLOSE_MS ends the run. The stored LangPref still
    // matches the first test, where the chooser is answered with its preselection.
    SetEnvironmentVariableW(L"QL_AUTOCLOSE_MS", L"200");
    DialogDriver driver;  // records only: the chooser and the message box are left open
    driver.answerMessageBoxes = false;
    EXPECT_EQ(RunApplication(GetModuleHandleW(nullptr), L"app.exe"), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(driver.dialogCaptions.size(), 2u);  // chooser, welcome; the sample needs none
    EXPECT_EQ(StoredDword(L"Count"), 1u);
    EXPECT_EQ(StoredDword(L"LangPref"), 1033u);
}

}  // namespace
}  // namespace ql::win32
