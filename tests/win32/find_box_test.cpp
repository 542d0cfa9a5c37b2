// Runs under Wine: the find box typed into and run with Enter as a user would, the hits shown
// under the search results root, and the hidden commands on the open wallet.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialog_driver.h"
#include "base/strings.h"
#include "resource.h"
#include "shell/command_flags.h"
#include "shell/win32/app_state.h"
#include "shell/win32/find_box.h"
#include "shell/win32/main_bar.h"
#include "shell/win32/main_window.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

std::wstring W(std::u16string_view text) { return {text.begin(), text.end()}; }

class FindBoxTest : public ::testing::Test {
  protected:
    // Same setup as the exchange tests, except that the main bar and find box are installed before
    // the tree and the wallet opens writable.
    void SetUp() override {
        AppState() = MainWindowState{};
        INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        MainWindowState& state = AppState();
        state.instance = GetModuleHandleW(nullptr);
        state.stringModule = LoadLibraryExW(L"kestrelqlpro5desktop.exe.0409.mui", nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(state.stringModule, nullptr);
        ASSERT_TRUE(RegisterMainWindowClass(state.instance));
        state.mainWindow = CreateMainWindow(state.instance);
        ASSERT_NE(state.mainWindow, nullptr);
        CreateMainBar(state.mainWindow, state.instance);
        InstallFindBox();
        state.tree = CreateWalletTree(state.mainWindow, state.instance, false);
        MakeWallet();
        Open(false);
    }
    void TearDown() override {
        driver_.reset();
        MainWindowState& state = AppState();
        AppWallet().CloseWallet(true);
        if (IsWindow(state.mainWindow)) DestroyWindow(state.mainWindow);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The main bar's resources are released only after the main window is destroyed.
        DestroyMainBarResources();
        FreeLibrary(state.stringModule);
        AppState() = MainWindowState{};
    }

    void Open(bool readOnly) {
        // Any open wallet is closed first, so Open can switch between writable and read-only in
        // mid-test.
        AppWallet().CloseWallet(true);
        ASSERT_EQ(AppWallet().OpenWallet(path_, u"2468", readOnly), OPEN_OK);
        FillWalletTree(AppState().tree, AppWallet());
    }

    // Cards "Visa 1" to "Visa 50" (the first with the word "harbour" in a note) and "Bank".
    void MakeWallet() {
        Wallet wallet;
        ASSERT_EQ(wallet.CreateWallet(path_, true, u"2468", u"even", false), CREATE_OK);
        ASSERT_EQ(wallet.OpenWallet(path_, u"2468", false), OPEN_OK);
        auto folder = wallet.NewFolder({}, false);
        folder->SetName(u"Cards");
        const ItemId cards = wallet.ItemAt(wallet.SaveFolder(*folder))->Id();
        // Cards are saved from "Visa 50" down to "Visa 1", then "Bank", 51 cards in all under one
        // folder.
        for (int k = 50; k >= 1; --k) {
            auto card = wallet.NewCardRecord(cards);
            const std::string name = "Visa " + std::to_string(k);
            card->Header().SetName(std::u16string(name.begin(), name.end()));
            ASSERT_GE(wallet.SaveCard(*card), 0);
        }
        auto bank = wallet.NewCardRecord(cards);
        bank->Header().SetName(u"Bank");
        ASSERT_GE(wallet.SaveCard(*bank), 0);
        ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
    }

    DialogDriver& Driver() {
        driver_.reset();  // one driver at a time: the hooks are the thread's
        driver_ = std::make_unique<DialogDriver>();
        return *driver_;
    }

    // Types the text in the box and presses Enter, as a user does.
    void TypeAndEnter(const wchar_t* text) {
        const HWND box = AppState().findBox;
        SetWindowTextW(box, text);
        SetFocus(box);
        // The key-down is sent straight to the box's window procedure; the loop then dispatches
        // whatever its handling posted.
        SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    std::wstring BoxText() {
        wchar_t text[128] = {};
        // At most 127 characters are read back.
        GetWindowTextW(AppState().findBox, text, 128);
        return text;
    }

    // Reads the node's text through TVM_GETITEMW, up to 255 characters.
    static std::wstring NodeText(HWND tree, HTREEITEM node) {
        wchar_t text[256] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return text;
    }

    TempDir dir_;
    std::u16string path_ = dir_.Path(u"Find.ql5");
    std::unique_ptr<DialogDriver> driver_;
};

TEST_F(FindBoxTest, EnterShowsAtMost48HitsUnderTheDecoratedSearchRootAndNoHitRemovesIt) {
    // The upper-case query must match the mixed-case card names; all 50 "Visa" cards qualify, so
    // the count of 48 shows the limit.
    TypeAndEnter(L"VISA");
    const HWND tree = AppState().tree;
    HTREEITEM root = RootNode(tree, kSearchRootParam);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(TreeView_GetRoot(tree), root);
    EXPECT_EQ(TreeView_GetSelection(tree), root);
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_TRUE(TreeView_GetItemState(tree, root, TVIS_EXPANDED) & TVIS_EXPANDED);
    std::u16string searchName;
    uint32_t icon = 0;
    ASSERT_TRUE(AppWallet().GetSpecialFolder(2, searchName, icon));
    EXPECT_EQ(NodeText(tree, root), W(searchName) + L" - 'VISA'");
    int hits = 0;
    for (HTREEITEM c = TreeView_GetChild(tree, root); c; c = TreeView_GetNextSibling(tree, c)) {
        // Every hit starts with "Visa ", so "Bank" never appears.
        EXPECT_EQ(NodeText(tree, c).rfind(L"Visa ", 0), 0u);
        ++hits;
    }
    EXPECT_EQ(hits, 48);

    // The driver is created only now, so it records only the boxes of the failed search.
    DialogDriver& driver = Driver();
    TypeAndEnter(L"no such card");
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, W(EnglishString(22155)));
    EXPECT_EQ(RootNode(tree, kSearchRootParam), nullptr);
    // After a search with no hits, focus returns to the box instead of the tree.
    EXPECT_EQ(GetFocus(), AppState().findBox);
}

TEST_F(FindBoxTest, OneCharacterIsRefusedAndALongTextIsCutTo48InTheBox) {
    DialogDriver& driver = Driver();
    // A single character is refused with a box and no search root.
    TypeAndEnter(L"B");
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, W(EnglishString(22007)));
    EXPECT_EQ(RootNode(AppState().tree, kSearchRootParam), nullptr);

    // 4 + 56 = 60 characters are typed; the box keeps 48, "bank" and 44 spaces, and the search
    // still runs.
    TypeAndEnter((L"bank" + std::wstring(56, L' ')).c_str());
    EXPECT_EQ(BoxText(), L"bank" + std::wstring(44, L' '));
    EXPECT_NE(RootNode(AppState().tree, kSearchRootParam), nullptr);
}

TEST_F(FindBoxTest, LinesTogglesTheSettingAndEmptiesTheBox) {
    AppSettings().treeLines = 1;
    // The command is matched regardless of case: "::Lines" and "::lines" each flip the setting, 1
    // to 0 and back to 1.
    TypeAndEnter(L"::Lines");
    EXPECT_EQ(AppSettings().treeLines, 0u);
    EXPECT_EQ(BoxText(), L"");
    TypeAndEnter(L"::lines");
    EXPECT_EQ(AppSettings().treeLines, 1u);
}

TEST_F(FindBoxTest, CleanWalletWarnsThenRemovesDeletedCardsAndReportsZeroWhenReadOnly) {
    Wallet& wallet = AppWallet();
    int deleted = 0;
    // Deletes the first two cards not yet deleted; the loop stops once two have gone.
    for (int i = 0; i < wallet.ItemCount() && deleted < 2; ++i) {
        const ItemHeader* item = wallet.ItemAt(i);
        if (item && item->Kind() == ITEM_CARD && !item->IsDeleted() && wallet.DeleteItem(i)) ++deleted;
    }
    ASSERT_EQ(deleted, 2);
    {
        DialogDriver& driver = Driver();
        // IDYES confirms the warning, after which a second box reports the count with an empty
        // caption.
        driver.messageBoxAnswer = IDYES;
        TypeAndEnter(L"::cleanwallet");
        ASSERT_EQ(driver.messageBoxes.size(), 2u);
        EXPECT_EQ(driver.messageBoxes[0].text, W(EnglishString(22160)));
        EXPECT_EQ(driver.messageBoxes[1].text, L"2 deleted items removed");
        EXPECT_EQ(driver.messageBoxes[1].caption, L"");
        EXPECT_EQ(BoxText(), L"");
    }
    // Reopened read-only, the same command removes nothing and reports zero.
    Open(true);
    DialogDriver& driver = Driver();
    TypeAndEnter(L"::cleanwallet");
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, L"0 deleted items removed");
}

}  // namespace
}  // namespace ql::win32
