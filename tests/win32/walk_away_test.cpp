// Runs under Wine: the whole application with its own message loop, driven as a user would: the
// recent files after opening two wallets, the Security dialog storing a period, and a wallet
// closed by itself once its period has passed on a tick count the test moves.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/text.h"
#include "dialog_driver.h"
#include "resource.h"
#include "settings_registry.h"
#include "shell/inactivity.h"
#include "shell/recent_files.h"
#include "shell/win32/app.h"
#include "shell/win32/app_state.h"
#include "shell/win32/auto_close.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

// Runs the whole application on this thread through RunApplication, while a DialogDriver reacts to
// each dialog it opens and runs the steps each test queues. Each test makes small wallets in a
// temporary directory. It then queues steps that type the password, post commands or move a manual
// tick count, runs until a step leads to Exit, and checks what it recorded. SetUp and TearDown
// wipe the application's registry keys and reset the shared AppState and AppSettings globals, so
// one test's recent files or settings never reach another. SetUp also points the inactivity clock
// at ticks_, so time passes only when a step advances it. W widens UTF-16 text element by element
// for comparison with Win32 strings.
std::wstring W(std::u16string_view text) { return {text.begin(), text.end()}; }

class WalkAwayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears leftovers first, so StoreAnEarlierRun writes onto empty keys.
        Reset();
        StoreAnEarlierRun();
        // From here on the inactivity code reads ticks_, which moves only through AdvanceMs in a
        // step.
        SetInactivityTicks(&ticks_);
    }
    void TearDown() override {
        driver_.reset();
        // Unhooked before the fixture's ticks_ member is destroyed, so the inactivity code never
        // reads a dead object.
        SetInactivityTicks(nullptr);
        Reset();
    }
    static void Reset() {
        RemoveApplicationKeys();
        // Fresh value-initialised globals replace whatever the last run left in the process-wide
        // state.
        AppState() = MainWindowState{};
        AppSettings() = Settings{};
    }

    // One card, locked with "2468", closing after `minutes` without use.
    std::u16string MakeWallet(std::u16string_view name, uint32_t minutes = 0) {
        const std::u16string path = dir_.Path(name);
        Wallet wallet;
        EXPECT_EQ(wallet.CreateWallet(path, true, u"2468", u"even digits", false), CREATE_OK);
        // The wallet has to be open to take a card, so it is opened right after creation.
        EXPECT_EQ(wallet.OpenWallet(path, u"2468", false), OPEN_OK);
        auto card = wallet.NewCardRecord({});
        card->Header().SetName(u"Visa");
        EXPECT_GE(wallet.SaveCard(*card), 0);
        // Set after the card is saved; the recent-files test passes 0 through the default
        // argument.
        wallet.SetAutoCloseMinutes(minutes);
        // Closing here leaves the file free for the application to open during Run.
        EXPECT_EQ(wallet.CloseWallet(true), CLOSE_OK);
        return path;
    }

    // The password pads are answered with the right password; `onDialog` sees the rest.
    DialogDriver& NewDriver(DialogDriver::Handler onDialog = nullptr) {
        // Releasing the old driver first keeps only one alive at a time.
        driver_.reset();
        driver_ = std::make_unique<DialogDriver>([this, onDialog](HWND dialog) {
            // A dialog with IDC_PIN_OK is taken as the password pad and only remembered; the step
            // queued by TypePassword fills it in later.
            if (GetDlgItem(dialog, IDC_PIN_OK)) {
                pad_ = dialog;
            } else if (onDialog) {
                onDialog(dialog);
            }
        });
        return *driver_;
    }

    // Waits for the password pad and types the password ("Pass.AutoOK" takes it at once).
    void TypePassword() {
        driver_->AddStepWhen([this] { return pad_ != nullptr; },
                             [this] {
                                 SetDlgItemTextW(pad_, IDC_PASSWORD, L"2468");
                                 // Cleared so the next TypePassword step waits for a new pad
                                 // instead of typing into this one again.
                                 pad_ = nullptr;
                             });
    }

    static bool IsShown(const std::u16string& path) {
        // Checks the path as well as IsOpen, so a step waiting for one wallet does not fire while
        // the other is shown.
        return AppWallet().IsOpen() && AppWallet().WalletPath() == path;
    }

    static void PostCommand(int command) {
        // Posted rather than sent, so the command runs from the application's loop after the
        // current step returns.
        PostMessageW(AppState().mainWindow, WM_COMMAND, command, 0);
    }

    // Sent at once with the auto-close timer id, so the inactivity check runs now against ticks_
    // and not on a real timer.
    static void Tick() { SendMessageW(AppState().mainWindow, WM_TIMER, TIMER_AUTO_CLOSE, 0); }

    static std::wstring FileMenuText(int command) {
        wchar_t text[128] = {};
        // A command the menu lacks leaves the zeroed buffer untouched, which is how an absent
        // third entry reads as an empty string.
        GetMenuStringW(GetMenu(AppState().mainWindow), static_cast<UINT>(command), text, 128,
                       MF_BYCOMMAND);
        return text;
    }

    static int Run(const std::u16string& argument) {
        // The argument is quoted so a directory with spaces stays one argument.
        const std::wstring commandLine = L"kestrelqlpro5desktop.exe \"" + W(argument) + L"\"";
        return RunApplication(GetModuleHandleW(nullptr), commandLine.c_str());
    }

    TempDir dir_;
    ManualTicks ticks_;
    HWND pad_ = nullptr;
    std::unique_ptr<DialogDriver> driver_;
};

TEST_F(WalkAwayTest, OpeningTwoWalletsListsThemMostRecentFirstAndAnEntryReopensItsWallet) {
    const std::u16string first = MakeWallet(u"First.ql5");
    const std::u16string second = MakeWallet(u"Second.ql5");
    DialogDriver& driver = NewDriver();
    std::wstring menuAfterTwo[3];
    TypePassword();
    // Once the first wallet shows, the second path goes into pendingPath and an open action is
    // posted, which opens it without the Open dialog.
    driver.AddStepWhen([&] { return IsShown(first); },
                       [&] {
                           // Bounded by kMaxPath, the size of the pendingPath buffer it writes
                           // into.
                           CopyBounded(reinterpret_cast<char16_t*>(AppState().pendingPath),
                                       kMaxPath, second);
                           PostMessageW(AppState().mainWindow, WM_WALLET_FILE_ACTION,
                                        WALLET_ACTION_OPEN, 0);
                       });
    TypePassword();
    driver.AddStepWhen([&] { return IsShown(second); },
                       [&] {
                           // Taken while the second wallet is shown: slot 0 should be the second,
                           // slot 1 the first, and slot 2 absent.
                           for (int k = 0; k < 3; ++k) menuAfterTwo[k] = FileMenuText(IDM_RECENT_FIRST + k);
                           PostCommand(IDM_RECENT_FIRST);  // the open wallet: nothing happens
                           PostCommand(IDM_RECENT_FIRST + 2);  // no such entry: nothing either
                           // Entry 1 is the first wallet, so the third TypePassword step answers
                           // its pad.
                           PostCommand(IDM_RECENT_FIRST + 1);
                       });
    TypePassword();
    driver.AddStepWhen([&] { return IsShown(first); }, [] { PostCommand(IDM_EXIT); });

    EXPECT_EQ(Run(first), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(menuAfterTwo[0], W(RecentMenuText(0, second)));
    EXPECT_EQ(menuAfterTwo[1], W(RecentMenuText(1, first)));
    EXPECT_EQ(menuAfterTwo[2], L"");
    // The order is first, second, first again, so after exit MRU1 holds the first wallet even
    // though the menu snapshot showed the second on top.
    EXPECT_EQ(StoredSetting(L"MRU1"), W(first));
    EXPECT_EQ(StoredSetting(L"MRU2"), W(second));
    EXPECT_EQ(StoredSetting(L"MRU3"), L"");
}

TEST_F(WalkAwayTest, TheSecurityDialogStoresTheChosenPeriodAndKeepsOneNotListed) {
    const std::u16string path = MakeWallet(u"Secure.ql5", 15);
    // -2 means never read; CB_GETCURSEL returns -1 when nothing is selected.
    int selectedAtOpen[2] = {-2, -2};
    int opened = 0;
    DialogDriver& driver = NewDriver([&](HWND dialog) {
        const HWND combo = GetDlgItem(dialog, IDC_AUTO_CLOSE_PERIOD);
        if (!combo) return;
        selectedAtOpen[opened] = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        // Post-increment: on the first call 0 == 1 fails and opened becomes 1; on the second call
        // 1 == 1 holds, so only the second dialog changes the selection before OK.
        if (opened++ == 1) SendMessageW(combo, CB_SETCURSEL, 4, 0);  // 30 minutes
        PostMessageW(dialog, WM_COMMAND, IDC_OK_BUTTON, 0);
    });
    uint32_t afterFirst = 0;
    TypePassword();
    driver.AddStepWhen([&] { return IsShown(path); }, [] { PostCommand(IDM_SECURITY); });
    driver.AddStepWhen([&] { return opened == 1; }, [&] {
        // Read between the two dialogs, to show that OK with nothing selected kept the 15 minutes.
        afterFirst = AppWallet().AutoCloseMinutes();
        PostCommand(IDM_SECURITY);
    });
    driver.AddStepWhen([&] { return opened == 2; }, [] { PostCommand(IDM_EXIT); });

    EXPECT_EQ(Run(path), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(selectedAtOpen[0], -1);  // 15 is not listed: nothing selected, and OK keeps it
    EXPECT_EQ(afterFirst, 15u);
    // The second dialog also opened with nothing selected, so the period was still 15 before index
    // 4 was picked.
    EXPECT_EQ(selectedAtOpen[1], -1);
    Wallet reopened;
    ASSERT_EQ(reopened.OpenWallet(path, u"2468", true), OPEN_OK);
    // 30 is what the file now holds, from the item at index 4 chosen in the second dialog.
    EXPECT_EQ(reopened.AutoCloseMinutes(), 30u);
}

TEST_F(WalkAwayTest, TheWalletClosesOnceItsPeriodPassedWithoutAnyAction) {
    // A one-minute period, so 60000 ms without an action is the limit.
    const std::u16string path = MakeWallet(u"Idle.ql5", 1);
    DialogDriver& driver = NewDriver();
    bool openAfter59s = false, openAfterAction = false;
    TypePassword();
    driver.AddStepWhen([&] { return IsShown(path); }, [&] {
        // 59000 ms is one second short of the minute, so this tick must leave the wallet open.
        ticks_.AdvanceMs(59000);
        Tick();
        openAfter59s = AppWallet().IsOpen();
        PostCommand(IDM_EXPAND_ALL);  // an action: the minute starts again
    });
    driver.AddStep([&] {
        // This is 89 s after opening but only 30 s after the action, so the wallet stays open only
        // because the action restarted the minute.
        ticks_.AdvanceMs(30000);
        Tick();
        openAfterAction = AppWallet().IsOpen();
    });
    driver.AddStep([&] {
        // 90 s since the action, past the minute: the tick closes the wallet and ends the run.
        ticks_.AdvanceMs(60000);
        Tick();  // posts Exit
    });

    EXPECT_EQ(Run(path), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_TRUE(openAfter59s);
    EXPECT_TRUE(openAfterAction);
    Wallet reopened;
    EXPECT_EQ(reopened.OpenWallet(path, u"2468", false), OPEN_OK);  // closed properly
}

}  // namespace
}  // namespace ql::win32
