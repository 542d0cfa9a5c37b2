// Runs under Wine: the application opening and creating wallets in this process, driven through
// its dialogs, from the command line to what it leaves in the registry.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/strings.h"
#include "base/text.h"
#include "dialog_driver.h"
#include "resource.h"
#include "settings_registry.h"
#include "shell/wallet_open.h"
#include "shell/win32/app.h"
#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

// Runs the application in this process with a given command line and answers its dialogs through a
// DialogDriver. Each test then checks the dialog captions and message boxes it recorded, a
// snapshot of the main window, the registry values written at shutdown and the wallet file itself.
// LookAtMainWindow copies the caption, every tree path, the selection, the focus and the state of
// the second top-level menu into a Shown value while a wallet is open, because the window is gone
// once Run returns. The fixture resets registry keys and shared globals around each test and keeps
// a single driver, whose onClose handler saves the main window's caption as it closes.
std::wstring W(std::u16string_view text) { return {text.begin(), text.end()}; }
// Gives the English text of a string id, widened for comparison with what the windows showed.
std::wstring English(int id) { return W(EnglishString(id)); }

// Every node below `node` and its siblings as "Parent/Child", depth first.
void CollectNodes(HWND tree, HTREEITEM node, const std::wstring& prefix,
                  std::vector<std::wstring>& paths) {
    // Loops over siblings and recurses into each first child, so a parent's path always comes
    // before its children's.
    for (; node; node = TreeView_GetNextSibling(tree, node)) {
        // Labels longer than 255 characters would be cut by this buffer.
        wchar_t text[256] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        paths.push_back(prefix + text);
        // The prefix passed down is this node's full path plus a slash, so a grandchild reads as
        // "Banks/Online/Child".
        CollectNodes(tree, TreeView_GetChild(tree, node), paths.back() + L"/", paths);
    }
}

// How the main window looked once the wallet was shown.
struct Shown {
    std::wstring caption;
    std::vector<std::wstring> tree;
    std::wstring selected;
    // Both focus flags are kept because the test expects the find box to hold focus when one
    // exists, and the tree otherwise.
    bool treeHasFocus = false;
    bool findBoxHasFocus = false;
    bool editMenuEnabled = false;
};

Shown LookAtMainWindow() {
    const MainWindowState& state = AppState();
    Shown shown;
    shown.caption = WindowText(state.mainWindow);
    CollectNodes(state.tree, TreeView_GetRoot(state.tree), L"", shown.tree);
    // Left empty when the tree has no selection.
    if (HTREEITEM selected = TreeView_GetSelection(state.tree)) {
        wchar_t text[256] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = selected;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(state.tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        shown.selected = text;
    }
    shown.treeHasFocus = GetFocus() == state.tree;
    // Checked for null first, so a missing find box reads as not focused.
    shown.findBoxHasFocus = state.findBox && GetFocus() == state.findBox;
    shown.editMenuEnabled =
        (GetMenuState(GetMenu(state.mainWindow), 1, MF_BYPOSITION) & MF_GRAYED) == 0;
    return shown;
}

class WalletFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reset();
        // Run after Reset, so the earlier run is stored onto clean keys.
        StoreAnEarlierRun();
    }
    void TearDown() override {
        // The driver is released before the globals are reset.
        driver_.reset();
        Reset();
    }
    static void Reset() {
        RemoveApplicationKeys();
        AppState() = MainWindowState{};
        AppSettings() = Settings{};
    }

    // Archive/, Banks/Online/ and Banks/Visa, locked with "2468".
    std::u16string MakeWallet(std::u16string_view name) {
        const std::u16string path = dir_.Path(name);
        Wallet wallet;
        EXPECT_EQ(wallet.CreateWallet(path, true, u"2468", u"even digits", false), CREATE_OK);
        EXPECT_EQ(wallet.OpenWallet(path, u"2468", false), OPEN_OK);
        const auto addFolder = [&](std::u16string_view folderName, const ItemId& parent) {
            auto folder = wallet.NewFolder(parent, false);
            folder->SetName(folderName);
            // SaveFolder returns an item index, and the item's Id is what NewFolder and
            // NewCardRecord take as a parent.
            return wallet.ItemAt(wallet.SaveFolder(*folder))->Id();
        };
        // Folders are made in the order Banks, Online, Archive; the first test expects Archive to
        // be listed first.
        const ItemId banks = addFolder(u"Banks", {});
        addFolder(u"Online", banks);
        addFolder(u"Archive", {});
        auto card = wallet.NewCardRecord(banks);
        card->Header().SetName(u"Visa");
        EXPECT_GE(wallet.SaveCard(*card), 0);
        EXPECT_EQ(wallet.CloseWallet(true), CLOSE_OK);
        return path;
    }

    DialogDriver& NewDriver(DialogDriver::Handler onDialog) {
        driver_.reset();  // one driver at a time: the hooks are the thread's
        driver_ = std::make_unique<DialogDriver>(std::move(onDialog));
        // Only the main window's caption is kept, which shows whether a wallet was still named in
        // it as it closed.
        driver_->onClose = [this](HWND window) {
            if (window == AppState().mainWindow) closedCaption_ = WindowText(window);
        };
        return *driver_;
    }

    // Once a wallet is open, looks at the main window and exits.
    void LookWhenShownThenExit() {
        // Waits for any open wallet, then takes the snapshot before Exit is posted, while the
        // window still exists.
        driver_->AddStepWhen([] { return AppWallet().IsOpen(); },
                             [this] {
                                 shown_ = LookAtMainWindow();
                                 PostMessageW(AppState().mainWindow, WM_COMMAND, IDM_EXIT, 0);
                             });
    }

    static int Run(const std::u16string& argument = {}) {
        const std::wstring commandLine =
            L"kestrelqlpro5desktop.exe" + (argument.empty() ? L"" : L" \"" + W(argument) + L"\"");
        return RunApplication(GetModuleHandleW(nullptr), commandLine.c_str());
    }

    // Recognises the Open dialog by its caption alone, compared with UI string 25001.
    static bool IsOpenDialog(HWND dialog) { return WindowText(dialog) == LoadUiString(25001); }

    // Cancels the Open dialog and ends the run.
    static void CancelOpenAndExit(HWND dialog) {
        // Both messages go to this thread's queue, so Cancel is handled before Exit.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(AppState().mainWindow, WM_COMMAND, IDM_EXIT, 0);
    }

    TempDir dir_;
    std::unique_ptr<DialogDriver> driver_;
    Shown shown_;
    std::wstring closedCaption_;
};

TEST_F(WalletFlowTest, AWalletOnTheCommandLineOpensWithItsPasswordAndFillsTheTree) {
    const std::u16string path = MakeWallet(u"Household.ql5");
    HWND pad = nullptr;
    DialogDriver& driver = NewDriver([&pad](HWND dialog) {
        // Only the pad is remembered; the queued steps type into it.
        if (GetDlgItem(dialog, IDC_PIN_OK)) pad = dialog;
    });
    driver.AddStepWhen([&pad] { return pad != nullptr; },
                       [&pad] {
                           // A wrong password followed by an explicit OK click comes first.
                           SetDlgItemTextW(pad, IDC_PASSWORD, L"1111");
                           Click(pad, IDC_PIN_OK);
                       });
    // "Pass.AutoOK" is on by default: the right password is taken without OK.
    driver.AddStep([&pad] { SetDlgItemTextW(pad, IDC_PASSWORD, L"2468"); });
    LookWhenShownThenExit();

    EXPECT_EQ(Run(path), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    ASSERT_EQ(driver.dialogCaptions.size(), 2u);
    // The pad's title is string 26003 plus the file name without its extension: Household.ql5
    // gives " (Household)".
    EXPECT_EQ(driver.dialogCaptions[0], English(26003) + L" (Household)");
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, English(27006));
    EXPECT_EQ(shown_.caption, L"Household - Quiverleaf Pro 2005");
    // Archive comes first although it was made last, and the My Forms root follows the wallet's
    // own items.
    EXPECT_EQ(shown_.tree, (std::vector<std::wstring>{L"Archive", L"Banks", L"Banks/Online",
                                                      L"Banks/Visa", L"My Forms"}));
    EXPECT_EQ(shown_.selected, L"Archive");
    // The tree was focused and its first node selected, then the focus moved to the find box.
    EXPECT_TRUE(AppState().findBox ? shown_.findBoxHasFocus : shown_.treeHasFocus);
    EXPECT_TRUE(shown_.editMenuEnabled);

    // What shutdown leaves: the run counted, the wallet remembered, the version and placement.
    EXPECT_EQ(StoredDword(L"Count"), 2u);
    EXPECT_EQ(StoredSetting(L"MRU"), W(path));
    EXPECT_EQ(StoredDword(L"Version"), 507u);
    DWORD size = 0;
    // The stored placement's own length field and the size of the stored value must both be 44.
    EXPECT_EQ(StoredPlacement(size).length, 44u);
    EXPECT_EQ(size, 44u);
    // The wallet was closed properly and is free again.
    Wallet reopened;
    EXPECT_EQ(reopened.OpenWallet(path, u"2468", false), OPEN_OK);
    EXPECT_EQ(reopened.ItemCount(), 5);
}

TEST_F(WalletFlowTest, ANewWalletIsCreatedWithItsPasswordAndOpened) {
    StoreDword(L"OpenLast", 0);  // the run starts in the Open dialog
    const std::u16string path = dir_.Path(u"Fresh.ql5");
    DialogDriver& driver = NewDriver([&path](HWND dialog) {
        if (IsOpenDialog(dialog)) {
            // The new path goes into pendingPath, the Open dialog is cancelled, and a create
            // action is posted for that path.
            CopyBounded(reinterpret_cast<char16_t*>(AppState().pendingPath), kMaxPath, path);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(AppState().mainWindow, WM_WALLET_FILE_ACTION, WALLET_ACTION_CREATE, 0);
        } else if (GetDlgItem(dialog, IDC_CONFIRM)) {
            SetDlgItemTextW(dialog, IDC_PASSWORD, L"abc");
            SetDlgItemTextW(dialog, IDC_CONFIRM, L"abc");
            SetDlgItemTextW(dialog, IDC_HINT, L"first letters");
            // MAKEWPARAM with BN_CLICKED is the same notification a real click on the button would
            // send.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_OK_BUTTON, BN_CLICKED), 0);
        } else if (GetDlgItem(dialog, IDC_PIN_OK)) {
            SetDlgItemTextW(dialog, IDC_PASSWORD, L"abc");  // right: taken at once
        }
    });
    LookWhenShownThenExit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    // Exactly three dialogs in this order: Open, the new-password dialog, then the pad titled with
    // the new file's name.
    EXPECT_EQ(driver.dialogCaptions, (std::vector<std::wstring>{English(25001), English(26000),
                                                                English(26003) + L" (Fresh)"}));
    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_EQ(shown_.caption, L"Fresh - Quiverleaf Pro 2005");
    // A new wallet shows only two roots, both named from English strings.
    EXPECT_EQ(shown_.tree, (std::vector<std::wstring>{English(20510), English(20203)}));
    EXPECT_EQ(StoredSetting(L"MRU"), W(path));

    Wallet created;
    // A password one letter off is refused, so the typed "abc" is what was stored.
    EXPECT_EQ(created.OpenWallet(path, u"abd", false), OPEN_WRONG_PASSWORD);
    ASSERT_EQ(created.OpenWallet(path, u"abc", false), OPEN_OK);
    EXPECT_EQ(created.GetHint(), u"first letters");
}

TEST_F(WalletFlowTest, AWalletThatCannotBeOpenedIsReportedAndTheOpenDialogFollows) {
    const std::u16string junk = dir_.Path(u"Junk.ql5");
    // 200 bytes of 'Z', which the probe must reject as not a wallet.
    std::ofstream(std::filesystem::path(junk), std::ios::binary) << std::string(200, 'Z');
    // A wallet without a password that ends inside its last item header.
    const std::u16string cut = dir_.Path(u"Cut.ql5");
    ASSERT_EQ(Wallet().CreateWallet(cut, false, std::nullopt, std::nullopt, true), CREATE_OK);
    // Shortened by 4 bytes from its real size.
    std::filesystem::resize_file(std::filesystem::path(cut),
                                 std::filesystem::file_size(std::filesystem::path(cut)) - 4);
    const struct {
        std::u16string path;
        std::u16string message;
    } cases[] = {
        {junk, ProbeFailureMessage(u"Junk", OPEN_NOT_A_WALLET, EnglishString)},
        {cut, OpenFailureMessage(u"Cut", OPEN_DAMAGED_ITEM, EnglishString)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        // SetUp runs again for every case, so each run starts from clean keys and globals;
        // NewDriver replaces the previous case's driver.
        SetUp();
        DialogDriver& driver = NewDriver([](HWND dialog) {
            // After the failure the Open dialog follows; cancelling it and posting Exit ends the
            // run.
            if (IsOpenDialog(dialog)) CancelOpenAndExit(dialog);
        });
        EXPECT_EQ(Run(c.path), 0);
        EXPECT_FALSE(driver.safetyNetUsed);
        ASSERT_EQ(driver.messageBoxes.size(), 1u);
        EXPECT_EQ(driver.messageBoxes[0].text, W(c.message));
        EXPECT_EQ(driver.messageBoxes[0].caption, English(20500));
        // The Open dialog is the last dialog shown, after the failure box.
        EXPECT_EQ(driver.dialogCaptions.back(), English(25001));
        // The caption at close names no wallet, so nothing was left open.
        EXPECT_EQ(closedCaption_, L"Quiverleaf Pro 2005");
        // A path that failed to open is not written to the recent list.
        EXPECT_NE(StoredSetting(L"MRU"), W(c.path));
    }
}

}  // namespace
}  // namespace ql::win32
