// Runs under Wine: the main window's commands, posted as WM_COMMAND as another process would,
// with their dialogs answered by the dialog driver and the wallet read back from its file.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/strings.h"
#include "card_window_ids.h"
#include "cards/win32/card_window.h"
#include "dialog_driver.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/item_commands.h"
#include "shell/win32/main_window.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/tree_order.h"
#include "store/wallet.h"
#include "store/wallet_tree.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

// Widens char16_t text unit by unit into a wstring.
std::wstring W(std::u16string_view text) { return {text.begin(), text.end()}; }
std::wstring English(int id) { return W(EnglishString(id)); }

class MainCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppState() = MainWindowState{};
        // The tree clipboard outlives each test. Clearing it keeps a Cut or Copy from an earlier
        // test out of this test's Paste.
        TreeClipboard().Clear();
        INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        MainWindowState& state = AppState();
        state.instance = GetModuleHandleW(nullptr);
        // The commands look their texts up in the English module, so captions and messages can be
        // compared with EnglishString.
        state.stringModule = LoadLibraryExW(L"kestrelqlpro5desktop.exe.0409.mui", nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(state.stringModule, nullptr);
        ASSERT_TRUE(RegisterMainWindowClass(state.instance));
        state.mainWindow = CreateMainWindow(state.instance);
        ASSERT_NE(state.mainWindow, nullptr);
        state.tree = CreateWalletTree(state.mainWindow, state.instance, false);
        // MakeWallet writes and closes the file with its own Wallet. AppWallet then opens that
        // file, and FillWalletTree builds the nodes that Select searches.
        MakeWallet();
        ASSERT_EQ(AppWallet().OpenWallet(path_, u"2468", false), OPEN_OK);
        FillWalletTree(state.tree, AppWallet());
    }
    void TearDown() override {
        // The driver goes first so it stops answering dialogs before the window and wallet close.
        // The shell hook is cleared so it no longer points at a test's local vector.
        driver_.reset();
        SetShellOpenHook(nullptr);
        MainWindowState& state = AppState();
        AppWallet().CloseWallet(true);
        if (IsWindow(state.mainWindow)) DestroyWindow(state.mainWindow);
        MSG m;
        // Drains every message still queued, so nothing posted during this test is dispatched
        // after the window is gone or in the next test.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        FreeLibrary(state.stringModule);
        // The state is reset only after the string module is freed, since its handle lives in that
        // state.
        AppState() = MainWindowState{};
    }

    // Banks/ with Online/ and the card Visa; Archive/.
    void MakeWallet() {
        Wallet wallet;
        ASSERT_EQ(wallet.CreateWallet(path_, true, u"2468", u"even", false), CREATE_OK);
        ASSERT_EQ(wallet.OpenWallet(path_, u"2468", false), OPEN_OK);
        const auto addFolder = [&](std::u16string_view name, const ItemId& parent) {
            auto folder = wallet.NewFolder(parent, false);
            folder->SetName(name);
            // SaveFolder yields the saved item's index, and ItemAt gives its id, which later
            // folders need as their parent.
            return wallet.ItemAt(wallet.SaveFolder(*folder))->Id();
        };
        const ItemId banks = addFolder(u"Banks", {});
        addFolder(u"Online", banks);
        addFolder(u"Archive", {});
        auto card = wallet.NewCardRecord(banks);
        card->Header().SetName(u"Visa");
        // A negative result from SaveCard fails the setup.
        ASSERT_GE(wallet.SaveCard(*card), 0);
        ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
    }

    // Each call destroys the current driver before making the new one, so only one driver hooks
    // dialogs at a time. Tests that expect only message boxes pass no handler.
    DialogDriver& Driver(DialogDriver::Handler onDialog = nullptr) {
        driver_.reset();
        driver_ = std::make_unique<DialogDriver>(std::move(onDialog));
        return *driver_;
    }

    // Posts the command as another process would and handles everything it leads to.
    void Post(int command) {
        // The high word of wParam is 0, as it is for a menu command.
        PostMessageW(AppState().mainWindow, WM_COMMAND, command, 0);
        MSG m;
        // Loops until the queue is empty, so each message the command posts is handled before Post
        // returns. Modal dialogs run their own loops inside DispatchMessageW meanwhile.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    // Selects the node of the item named `name` (the first in tree order).
    void Select(std::u16string_view name) {
        const HWND tree = AppState().tree;
        const Wallet& wallet = AppWallet();
        // Walks items in tree order, so the first match in that order is selected when a name
        // occurs twice, such as the two Visa cards after a copy.
        for (const TreeEntry& e : WalletTreeOrder(wallet)) {
            if (wallet.ItemAt(e.index)->GetName() != name) continue;
            // Each node's lParam holds its wallet item index, which is what FindNodeOf matches.
            HTREEITEM node = FindNodeOf(tree, TreeView_GetRoot(tree), e.index);
            ASSERT_NE(node, nullptr);
            TreeView_SelectItem(tree, node);
            return;
        }
        FAIL() << "no item " << std::string(name.begin(), name.end());
    }

    // Searches depth-first through siblings and their children, and returns the first node whose
    // lParam equals index, or nullptr.
    static HTREEITEM FindNodeOf(HWND tree, HTREEITEM node, int index) {
        for (; node; node = TreeView_GetNextSibling(tree, node)) {
            TVITEMW item{};
            item.mask = TVIF_PARAM;
            item.hItem = node;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            if (item.lParam == index) return node;
            if (HTREEITEM below = FindNodeOf(tree, TreeView_GetChild(tree, node), index)) return below;
        }
        return nullptr;
    }

    // The wallet as its file holds it, "depth:name" in tree order.
    std::vector<std::string> WalletOnDisk() {
        // Flushes AppWallet first so the separate Wallet opened on the file sees every change the
        // commands made.
        EXPECT_EQ(AppWallet().FlushWallet(), CLOSE_OK);
        Wallet wallet;
        EXPECT_EQ(wallet.OpenWallet(path_, u"2468", true), OPEN_OK);
        std::vector<std::string> lines;
        for (const TreeEntry& e : WalletTreeOrder(wallet)) {
            // Stopping at the forms folder leaves it and its form cards out, so the lines hold
            // only the user's folders and cards.
            if (wallet.ItemAt(e.index)->Kind() == ITEM_FORMS_FOLDER) break;  // sorted last
            const std::u16string name = wallet.ItemAt(e.index)->GetName();
            // Names are narrowed unit by unit, which keeps the ASCII names used here intact.
            lines.push_back(std::to_string(e.depth) + ":" + std::string(name.begin(), name.end()));
        }
        return lines;
    }

    // Every node of the tree, "depth:text".
    std::vector<std::string> TreeShown() {
        std::vector<std::string> lines;
        // Starts at the root with depth 0, and Collect adds 1 for each level of children it
        // recurses into.
        Collect(AppState().tree, TreeView_GetRoot(AppState().tree), 0, lines);
        return lines;
    }
    static void Collect(HWND tree, HTREEITEM node, int depth, std::vector<std::string>& lines) {
        for (; node; node = TreeView_GetNextSibling(tree, node)) {
            wchar_t text[256] = {};
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = node;
            item.pszText = text;
            item.cchTextMax = 256;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            const std::wstring wide(text);
            lines.push_back(std::to_string(depth) + ":" + std::string(wide.begin(), wide.end()));
            Collect(tree, TreeView_GetChild(tree, node), depth + 1, lines);
        }
    }

    TempDir dir_;
    std::u16string path_ = dir_.Path(u"Commands.ql5");
    std::unique_ptr<DialogDriver> driver_;
};

TEST_F(MainCommandsTest, NewFolderAndNewCardAreMadeThroughTheirDialogs) {
    DialogDriver& driver = Driver([](HWND dialog) {
        if (GetDlgItem(dialog, IDC_FOLDER_NAME)) {
            SetDlgItemTextW(dialog, IDC_FOLDER_NAME, L"Cards");
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_OK_BUTTON, BN_CLICKED), 0);
        } else if (GetDlgItem(dialog, IDC_CARD_TYPE_LIST)) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_OK_BUTTON, BN_CLICKED), 0);
        } else if (dialog == CardWindow()) {  // in edit mode on its name: Done, then Done
            PostMessageW(dialog, WM_COMMAND, IDM_CARD_DONE, 0);
            PostMessageW(dialog, WM_COMMAND, IDM_CARD_DONE, 0);
        }
    });
    Select(u"Banks");
    Post(IDM_NEW_FOLDER);
    Post(IDM_NEW_CARD);  // the new folder is selected; the card opens in the card window
    EXPECT_FALSE(driver.safetyNetUsed);
    // Three dialogs open: the folder name, the card type list and the card window.
    ASSERT_EQ(driver.dialogCaptions.size(), 3u);
    EXPECT_EQ(driver.dialogCaptions[0], English(28700));
    EXPECT_EQ(driver.dialogCaptions[1], English(28900));
    const std::vector<std::string> disk = WalletOnDisk();
    // Six lines: 0:Archive, 0:Banks, 1:Cards, the new card at depth 2 under Cards, 1:Online and
    // 1:Visa.
    ASSERT_EQ(disk.size(), 6u);
    EXPECT_EQ(disk[2], "1:Cards");
    EXPECT_EQ(disk[3].substr(0, 2), "2:");  // the new card, named after its form
    EXPECT_EQ(TreeShown().size(), 7u);      // and the forms folder
}

TEST_F(MainCommandsTest, CancelledNewFolderChangesNothing) {
    DialogDriver& driver = Driver([](HWND dialog) {
        // The handler does not check which dialog is open, since only the new-folder dialog is
        // expected.
        SetDlgItemTextW(dialog, IDC_FOLDER_NAME, L"Never");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CANCEL_BUTTON, BN_CLICKED), 0);
    });
    const std::vector<std::string> before = WalletOnDisk();
    Post(IDM_NEW_FOLDER);
    EXPECT_FALSE(driver.safetyNetUsed);
    // Matching the snapshot taken before the command shows that Cancel saved nothing.
    EXPECT_EQ(WalletOnDisk(), before);
}

TEST_F(MainCommandsTest, CutAndPasteMovesAndCopyAndPasteCopiesAFolder) {
    Driver();
    Select(u"Online");
    Post(IDM_CUT);
    Select(u"Archive");
    Post(IDM_PASTE);
    // Online has left Banks for Archive, while Visa stays under Banks.
    EXPECT_EQ(WalletOnDisk(),
              (std::vector<std::string>{"0:Archive", "1:Online", "0:Banks", "1:Visa"}));
    Select(u"Banks");
    Post(IDM_COPY);
    Post(IDM_FIND);  // another command: a Copy stays
    Select(u"Archive");
    Post(IDM_PASTE);
    // The pasted copy is named Banks* and brings Visa with it at depth 2. The original Banks and
    // its Visa stay in place.
    EXPECT_EQ(WalletOnDisk(), (std::vector<std::string>{"0:Archive", "1:Banks*", "2:Visa", "1:Online",
                                                        "0:Banks", "1:Visa"}));
}

TEST_F(MainCommandsTest, RefusedCommandsChangeNothing) {
    Driver();
    const std::vector<std::string> before = WalletOnDisk();
    // The forms folder allows no Cut, so the command is refused and Paste has nothing.
    Select(u"My Forms");
    Post(IDM_CUT);
    Select(u"Archive");
    Post(IDM_PASTE);
    // A cut ended by another command leaves nothing to paste.
    Select(u"Online");
    Post(IDM_CUT);
    Post(IDM_FIND);
    Select(u"Archive");
    Post(IDM_PASTE);
    // A folder never goes into itself or below itself.
    Select(u"Banks");
    Post(IDM_COPY);
    // Pasting with Banks selected would put it into itself, and pasting onto Online would put it
    // below itself, so both are refused.
    Post(IDM_PASTE);
    Select(u"Online");
    Post(IDM_PASTE);
    // One comparison covers all three refused sequences.
    EXPECT_EQ(WalletOnDisk(), before);
}

TEST_F(MainCommandsTest, DeletingAFolderAsksWithItsCountsThenDeletesEverythingBelowIt) {
    DialogDriver& driver = Driver();
    driver.messageBoxAnswer = IDYES;
    Select(u"Banks");
    Post(IDM_DELETE);
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    std::wstring question = English(22004);
    // The two %d placeholders are filled in order with 3 and 2. The item's name follows after a
    // blank line.
    question.replace(question.find(L"%d"), 2, L"3");
    question.replace(question.find(L"%d"), 2, L"2");
    EXPECT_EQ(driver.messageBoxes[0].text, question + L"\n\n(Banks)");
    EXPECT_EQ(driver.messageBoxes[0].caption, English(20001));
    // Only Archive is left on disk, so Online and Visa went with Banks.
    EXPECT_EQ(WalletOnDisk(), (std::vector<std::string>{"0:Archive"}));
}

TEST_F(MainCommandsTest, DeletingACardAnsweredNoKeepsIt) {
    DialogDriver& driver = Driver();
    driver.messageBoxAnswer = IDNO;
    Select(u"Visa");
    Post(IDM_DELETE);
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, English(22003) + L"\n\n(Visa)");
    // All four entries are still on disk, Visa among them.
    EXPECT_EQ(WalletOnDisk().size(), 4u);
}

TEST_F(MainCommandsTest, MenusAreEnabledForTheSelectedNode) {
    HMENU edit = GetSubMenu(GetMenu(AppState().mainWindow), 1);
    const auto enabled = [edit](int command) {
        return (GetMenuState(edit, command, MF_BYCOMMAND) & MF_GRAYED) == 0;
    };
    Select(u"Banks");
    // Sent rather than posted, so the menu states are already set when the checks below run.
    SendMessageW(AppState().mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_FALSE(enabled(IDM_ADD_FAVORITE));
    EXPECT_TRUE(enabled(IDM_CUT));
    EXPECT_TRUE(enabled(IDM_COPY));  // a folder is copied with its subtree
    EXPECT_FALSE(enabled(IDM_PASTE));
    EXPECT_TRUE(enabled(IDM_DELETE));
    Select(u"Visa");
    Post(IDM_COPY);
    Select(u"Archive");
    SendMessageW(AppState().mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    // The card copied just before makes Paste available with Archive selected.
    EXPECT_TRUE(enabled(IDM_PASTE));
    Select(u"My Forms");
    SendMessageW(AppState().mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_FALSE(enabled(IDM_DELETE));
    EXPECT_FALSE(enabled(IDM_CUT));
    wchar_t text[64] = {};
    GetMenuStringW(edit, IDM_DELETE, text, 64, MF_BYCOMMAND);
    // With the forms folder selected, the Delete item's text must equal English string 20725.
    EXPECT_EQ(std::wstring(text), English(20725));
}

TEST_F(MainCommandsTest, FolderPropertiesRenameAndAddToFavorites) {
    Driver([](HWND dialog) {
        if (!GetDlgItem(dialog, IDC_FOLDER_NAME)) return;
        SetDlgItemTextW(dialog, IDC_FOLDER_NAME, L"Money");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_OK_BUTTON, BN_CLICKED), 0);
    });
    Select(u"Banks");
    Post(IDM_PROPERTIES);
    Select(u"Visa");
    Post(IDM_ADD_FAVORITE);
    // Saving Visa to forms adds a card under the forms folder. WalletOnDisk stops at that folder,
    // so the count below checks it instead.
    Post(IDM_SAVE_TO_FORMS);
    EXPECT_EQ(WalletOnDisk(), (std::vector<std::string>{"0:Archive", "0:Money", "1:Online", "1:Visa"}));
    EXPECT_EQ(AppWallet().FavouriteCount(), 1);
    const int forms = AppWallet().FormsFolderIndex();
    int formCards = 0;
    // Counts items that are not deleted and whose parent is the forms folder. Exactly one is
    // expected, the one saved from Visa.
    for (int i = 0; i < AppWallet().ItemCount(); ++i)
        if (AppWallet().ParentIndexOf(i) == forms && !AppWallet().ItemAt(i)->IsDeleted()) ++formCards;
    EXPECT_EQ(formCards, 1);
}

TEST_F(MainCommandsTest, HelpUpdatesAndAboutOpenWhatTheyShould) {
    std::vector<std::wstring> opened;
    // The hook records each target instead of opening it. TearDown removes the hook.
    SetShellOpenHook([&opened](HWND, const std::wstring& target) { opened.push_back(target); });
    DialogDriver& driver = Driver([](HWND dialog) {
        // Closes whatever dialog opens with OK; only the About box is expected.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Post(IDM_HELP);
    Post(IDM_CHECK_UPDATES);
    Post(IDM_ABOUT);
    // Help and Check Updates go through the shell hook, while About opens a dialog.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find(L"\\QuiverleafPro_2005.htm"), std::wstring::npos);
    EXPECT_EQ(opened[1].rfind(L"http://", 0), 0u);
    EXPECT_EQ(driver.dialogCaptions.size(), 1u);
    EXPECT_FALSE(driver.safetyNetUsed);
}

TEST_F(MainCommandsTest, HelpOpensThePageOfTheChosenLanguageWhenThereIsOne) {
    std::vector<std::wstring> opened;
    SetShellOpenHook([&opened](HWND, const std::wstring& target) { opened.push_back(target); });
    // The preference is saved here and restored below, so later tests see the value they started
    // with.
    const uint32_t language = AppSettings().langPref;
    AppSettings().langPref = 0x0407;
    Post(IDM_HELP);
    AppSettings().langPref = 0x0410;  // no Italian page: the English one
    Post(IDM_HELP);
    AppSettings().langPref = language;
    ASSERT_EQ(opened.size(), 2u);
    // The page for 0x0407 carries that number in its file name.
    EXPECT_NE(opened[0].find(L"\\QuiverleafPro_2005.0407.htm"), std::wstring::npos);
    EXPECT_NE(opened[1].find(L"\\QuiverleafPro_2005.htm"), std::wstring::npos);
}

}  // namespace
}  // namespace ql::win32
