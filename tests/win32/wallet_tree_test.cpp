// Runs under Wine: the main window's tree over a real wallet in this process: filling and
// order, the roots and their shortcuts, colours read back as pixels, activation, keys, label
// editing, context menus and dropping nodes.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/card_opener.h"
#include "shell/win32/fonts.h"
#include "shell/win32/image_lists.h"
#include "shell/win32/main_window.h"
#include "shell/win32/tree_events.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/tree_state.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/card_record.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

// Builds the main window and its wallet tree directly, without the application loop, over a wallet
// made in SetUp. That wallet holds folders bank and Travel/Trips, cards in them, one card at the
// top, and Visa as a favourite. The tests call the tree functions and send the window's messages
// as the UI would, then read nodes back with these helpers. Item indexes returned by SaveFolder
// and SaveCard identify items, and NodeOf maps an index to its own node rather than a shortcut.
// TearDown clears the hooks, clipboard node and tree state, closes the wallet and drains the
// queue. A font cache test that needs no window closes the file.
std::wstring NodeText(HWND tree, HTREEITEM node) {
    wchar_t text[256] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

TVITEMW NodeItem(HWND tree, HTREEITEM node) {
    TVITEMW item{};
    item.mask = TVIF_STATE | TVIF_IMAGE | TVIF_PARAM;
    // Only the overlay and cut bits are requested, so other state bits read as zero.
    item.stateMask = TVIS_OVERLAYMASK | TVIS_CUT;
    item.hItem = node;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
}

// "Parent/Child" for every node, depth first.
void Collect(HWND tree, HTREEITEM node, const std::wstring& prefix, std::vector<std::wstring>& out) {
    for (; node; node = TreeView_GetNextSibling(tree, node)) {
        // Depth first: a node's path is pushed before its children's paths, which extend it with a
        // slash.
        out.push_back(prefix + NodeText(tree, node));
        Collect(tree, TreeView_GetChild(tree, node), out.back() + L"/", out);
    }
}

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        // Stops at WM_QUIT without dispatching it, leaving any later messages queued.
        if (m.message == WM_QUIT) break;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

class WalletTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
        // Common controls must be initialised before the tree control can be created.
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        MainWindowState& state = AppState();
        state.instance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(RegisterMainWindowClass(state.instance));
        window_ = CreateMainWindow(state.instance);
        ASSERT_NE(window_, nullptr);
        // The handles are stored in AppState as the application would store them; TearDown sets
        // them back to null.
        state.mainWindow = window_;
        tree_ = CreateWalletTree(window_, state.instance, true);
        ASSERT_NE(tree_, nullptr);
        state.tree = tree_;
        // A fixed 420 by 520 window and a layout pass give the tree a known area, which the pixel
        // test relies on.
        MoveWindow(window_, 0, 0, 420, 520, TRUE);
        LayOutChildren(window_);

        Wallet& w = AppWallet();
        ASSERT_EQ(w.CreateWallet(path_, false, std::nullopt, std::nullopt, false), CREATE_OK);
        // The wallet has no password, so it opens with nullopt.
        ASSERT_EQ(w.OpenWallet(path_, std::nullopt, false), OPEN_OK);
        // The mixed case is deliberate: the expected order puts bank before Travel and amex before
        // Visa, which a case-sensitive sort would reverse.
        bank_ = AddFolder(u"bank");
        travel_ = AddFolder(u"Travel");
        trips_ = AddFolder(u"Trips", travel_);
        visa_ = AddCard(u"Visa", bank_);
        amex_ = AddCard(u"amex", bank_);
        flight_ = AddCard(u"Flight", trips_);
        // A folder of -1 puts the card at the top level.
        loose_ = AddCard(u"Loose card", -1);
        // The favourite gives Visa a second node under Favorites.
        ASSERT_TRUE(w.AddFavourite(w.ItemAt(visa_)->Id()));
        FillWalletTree(tree_, w);
    }
    void TearDown() override {
        SetCardOpener(nullptr);
        SetReturnedCardSource(nullptr);
        // Hooks and the clipboard node are cleared while the tree still exists.
        SetClipboardNode(tree_, nullptr, CLIP_NONE);
        AppTree() = TreeState{};
        AppWallet().CloseWallet(true);
        // IsWindow avoids destroying a window that is already gone.
        if (IsWindow(window_)) DestroyWindow(window_);
        AppState().tree = nullptr;
        AppState().mainWindow = nullptr;
        MSG m;
        // Throws away whatever the test left queued, such as the posted IDM_DELETE, so it never
        // reaches the next test's window.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    int AddFolder(std::u16string_view name, int parent = -1) {
        Wallet& w = AppWallet();
        // A negative parent means the top level, given as an empty ItemId.
        auto folder = w.NewFolder(parent < 0 ? ItemId{} : w.ItemAt(parent)->Id(), false);
        folder->SetName(name);
        // Icon 72 shows up in the tree as image 4 + 72.
        folder->SetIcon(72);
        return w.SaveFolder(*folder);
    }
    int AddCard(std::u16string_view name, int folder) {
        Wallet& w = AppWallet();
        auto card = w.NewCardRecord(folder < 0 ? ItemId{} : w.ItemAt(folder)->Id());
        card->Header().SetName(name);
        card->Header().SetIcon(110);
        return w.SaveCard(*card);
    }
    // The one node of an item that is not a shortcut.
    HTREEITEM NodeOf(int index) {
        for (HTREEITEM node : NodesOfItem(tree_, AppWallet(), AppWallet().ItemAt(index)->Id())) {
            // Any overlay bit marks a shortcut; the first node without one is returned, or null if
            // every node is a shortcut.
            if (!(NodeItem(tree_, node).state & TVIS_OVERLAYMASK)) return node;
        }
        return nullptr;
    }
    std::vector<std::wstring> Paths() {
        std::vector<std::wstring> out;
        Collect(tree_, TreeView_GetRoot(tree_), L"", out);
        return out;
    }

    TempDir dir_;
    std::u16string path_ = dir_.Path(u"tree.ql5");
    HWND window_ = nullptr;
    HWND tree_ = nullptr;
    int bank_ = -1, travel_ = -1, trips_ = -1, visa_ = -1, amex_ = -1, flight_ = -1, loose_ = -1;
};

TEST_F(WalletTreeTest, FillsInTreeOrderWithTheRootsFirst) {
    wchar_t name[64] = {};
    GetWindowTextW(tree_, name, 64);
    EXPECT_EQ(std::wstring(name), L"WalletView.QL5");
    EXPECT_EQ(GetDlgCtrlID(tree_), 1000);
    EXPECT_EQ(SendMessageW(tree_, TVM_GETITEMHEIGHT, 0, 0), 20);
    // Favorites leads, then names sorted regardless of case; at the top level folders come before
    // cards, so Loose card follows Travel although L sorts before T.
    const std::vector<std::wstring> expected = {
        L"Favorites", L"Favorites/Visa", L"bank", L"bank/amex", L"bank/Visa", L"Travel",
        L"Travel/Trips", L"Travel/Trips/Flight", L"Loose card", L"My Forms"};
    EXPECT_EQ(Paths(), expected);
    HTREEITEM root = TreeView_GetRoot(tree_);
    // The first root, Favorites, carries 0x10000000 as lParam, while item nodes carry their item
    // index, as the shortcut's lParam shows.
    EXPECT_EQ(static_cast<uint32_t>(NodeItem(tree_, root).lParam), 0x10000000u);
    // The shortcut shows the card's own image with the arrow overlay.
    const TVITEMW shortcut = NodeItem(tree_, TreeView_GetChild(tree_, root));
    EXPECT_EQ(shortcut.lParam, visa_);
    EXPECT_EQ(shortcut.state & TVIS_OVERLAYMASK, INDEXTOOVERLAYMASK(1));
    // Images are the item's icon plus 4, so icon 110 gives 114.
    EXPECT_EQ(shortcut.iImage, 4 + 110);
    EXPECT_EQ(NodeItem(tree_, NodeOf(bank_)).iImage, 4 + 72);
    EXPECT_EQ(NodeItem(tree_, NodeOf(visa_)).state & TVIS_OVERLAYMASK, 0u);

    // Search results come before the favourites.
    AppWallet().SetSearchResults({flight_});
    RebuildSearchRoot(tree_, AppWallet());
    root = TreeView_GetRoot(tree_);
    // Rebuilding the search root puts a root with lParam 0x20000000 first, holding the single
    // result Flight.
    EXPECT_EQ(static_cast<uint32_t>(NodeItem(tree_, root).lParam), 0x20000000u);
    EXPECT_EQ(NodeText(tree_, TreeView_GetChild(tree_, root)), L"Flight");
}

TEST_F(WalletTreeTest, ItemsWhoseFolderIsDeletedShowAtTheTopLevel) {
    // Deleting Travel leaves Trips and its card, which must reappear at the top level as
    // Trips/Flight.
    ASSERT_TRUE(AppWallet().DeleteItem(travel_));
    FillWalletTree(tree_, AppWallet());
    const std::vector<std::wstring> paths = Paths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), L"Trips/Flight"), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), L"Travel"), paths.end());
}

TEST_F(WalletTreeTest, SharedImageListsHoldEveryIcon) {
    EXPECT_EQ(ImageList_GetImageCount(SharedImageList(IMAGES_SMALL)), 148);
    EXPECT_EQ(ImageList_GetImageCount(SharedImageList(IMAGES_LARGE)), 148);
    EXPECT_EQ(ImageList_GetImageCount(SharedImageList(IMAGES_STATE)), 1);
    EXPECT_EQ(ImageList_GetImageCount(SharedImageList(LINKS_SMALL)), 4);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(SharedImageList(IMAGES_LARGE), &cx, &cy);
    EXPECT_EQ(cx, 32);
}

TEST_F(WalletTreeTest, TextColoursComeFromTheWalletAndSettings) {
    const COLORREF cardColour = RGB(255, 0, 0), folderColour = RGB(128, 0, 128);
    Wallet& w = AppWallet();
    (void)w.SettingsRecord().SetWord(SETTING_CARD_TREE_COLOUR, cardColour, w.ClockRef().Now());
    (void)w.SettingsRecord().SetWord(SETTING_FOLDER_TREE_COLOUR, folderColour, w.ClockRef().Now());
    ASSERT_EQ(w.CardTreeColour(), cardColour);
    ASSERT_EQ(w.FolderTreeColour(), folderColour);
    // bank is expanded so that amex is visible and gets drawn.
    TreeView_Expand(tree_, NodeOf(bank_), TVE_EXPAND);
    // No selection, so no node is painted in highlight colours that would hide its text colour.
    TreeView_SelectItem(tree_, nullptr);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // Forces painting now, so GetPixel reads pixels that were actually drawn.
    RedrawWindow(tree_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    auto hasColour = [&](HTREEITEM node, COLORREF colour) {
        RECT r{};
        std::memcpy(&r, &node, sizeof(node));  // the message reads the node from the rect
        // TRUE asks for the text rectangle only; a zero result means the node is not visible,
        // which counts as not found.
        if (!SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) return false;
        HDC dc = GetDC(tree_);
        bool found = false;
        for (int y = r.top; y < r.bottom && !found; ++y) {
            // A single pixel of the colour is enough; the scan stops at the first match.
            for (int x = r.left; x < r.right && !found; ++x) found = GetPixel(dc, x, y) == colour;
        }
        ReleaseDC(tree_, dc);
        return found;
    };
    EXPECT_TRUE(hasColour(NodeOf(amex_), cardColour));
    EXPECT_FALSE(hasColour(NodeOf(amex_), folderColour));
    EXPECT_TRUE(hasColour(NodeOf(bank_), folderColour));
    // The Favorites root is drawn in the special-folder colour from AppSettings, not in the
    // wallet's folder colour.
    EXPECT_TRUE(hasColour(TreeView_GetRoot(tree_), AppSettings().colorFolderSpecial));
}

TEST_F(WalletTreeTest, ActivationAsksTheCardWindowAndKeysPostCommands) {
    std::vector<std::pair<int, int>> opened;  // item, mode
    bool formDesign = true;
    // The hook stands in for the card window and records each request it gets.
    SetCardOpener([&](HWND, CardOpenRequest&& request) {
        ASSERT_TRUE(request.card);
        opened.push_back({request.itemIndex, request.mode});
        formDesign = request.formDesign;
    });
    // Activating a card also selects its node.
    ActivateNode(window_, NodeOf(amex_), CARD_MODE_EDIT, false);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(amex_, CARD_MODE_EDIT));
    EXPECT_FALSE(formDesign);
    EXPECT_EQ(TreeView_GetSelection(tree_), NodeOf(amex_));
    // A folder toggles instead.
    HTREEITEM travel = NodeOf(travel_);
    ActivateNode(window_, travel, CARD_MODE_VIEW, false);
    EXPECT_TRUE(TreeView_GetItemState(tree_, travel, TVIS_EXPANDED) & TVIS_EXPANDED);
    ActivateNode(window_, travel, CARD_MODE_VIEW, false);
    EXPECT_FALSE(TreeView_GetItemState(tree_, travel, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Toggling the folder twice never reached the opener.
    EXPECT_EQ(opened.size(), 1u);

    SetFocus(tree_);
    // Delete is not handled in the tree itself: IDM_DELETE is posted to the main window, where
    // PeekMessage finds it.
    SendMessageW(tree_, WM_KEYDOWN, VK_DELETE, 0);
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(m.wParam), IDM_DELETE);
}

TEST_F(WalletTreeTest, LabelsAreEditedOnlyAfterRename) {
    HTREEITEM bank = NodeOf(bank_);
    TreeView_SelectItem(tree_, bank);
    EXPECT_EQ(TreeView_EditLabel(tree_, bank), nullptr);  // not after Rename: refused

    // StartRename allows one label edit of the selected node.
    StartRename(tree_);
    HWND edit = TreeView_GetEditControl(tree_);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"zebra bank");
    TreeView_EndEditLabelNow(tree_, FALSE);
    Pump();  // WM_RESORT_ITEM
    EXPECT_EQ(AppWallet().ItemAt(bank_)->GetName(), u"zebra bank");
    const std::vector<std::wstring> paths = Paths();
    // zebra bank now sorts after Travel, so index 2, after Favorites and Favorites/Visa, is
    // Travel.
    EXPECT_EQ(paths[2], L"Travel");  // sorted after the rename
    EXPECT_EQ(TreeView_EditLabel(tree_, NodeOf(bank_)), nullptr);  // once only

    // A favourite entry is never renamed; the favourites root keeps its name in the wallet.
    HTREEITEM favourites = TreeView_GetRoot(tree_);
    TreeView_SelectItem(tree_, TreeView_GetChild(tree_, favourites));
    StartRename(tree_);
    // No edit control opens for a favourite shortcut.
    EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);
    TreeView_SelectItem(tree_, favourites);
    StartRename(tree_);
    edit = TreeView_GetEditControl(tree_);
    ASSERT_NE(edit, nullptr);
    // 80 characters are typed, and 63 are kept in the wallet and on the node alike.
    SetWindowTextW(edit, std::wstring(80, L'x').c_str());
    TreeView_EndEditLabelNow(tree_, FALSE);
    std::u16string name;
    uint32_t icon = 0;
    ASSERT_TRUE(AppWallet().GetSpecialFolder(1, name, icon));
    EXPECT_EQ(name, std::u16string(63, u'x'));
    EXPECT_EQ(NodeText(tree_, favourites), std::wstring(63, L'x'));
}

TEST_F(WalletTreeTest, ContextMenusEnableFromTheFlags) {
    auto state = [](HMENU menu, UINT id) {
        // Looks in the first popup; GetMenuState returns 0xFFFFFFFF for an id that popup lacks.
        return GetMenuState(GetSubMenu(menu, 0), id, MF_BYCOMMAND);
    };
    HMENU card = BuildContextMenu(tree_, NodeOf(amex_));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(card, 0)), 12);
    EXPECT_FALSE(state(card, IDM_CUT) & MF_GRAYED);
    EXPECT_FALSE(state(card, IDM_ADD_FAVORITE) & MF_GRAYED);
    EXPECT_TRUE(state(card, IDM_PASTE) & MF_GRAYED);  // nothing on the clipboard
    DestroyMenu(card);

    // A cut shows as TVIS_CUT on the node and gives something to paste, so Paste is enabled on a
    // folder.
    SetClipboardNode(tree_, NodeOf(visa_), CLIP_CUT);
    EXPECT_TRUE(NodeItem(tree_, NodeOf(visa_)).state & TVIS_CUT);
    HMENU folder = BuildContextMenu(tree_, NodeOf(travel_));
    EXPECT_FALSE(state(folder, IDM_PASTE) & MF_GRAYED);
    EXPECT_FALSE(state(folder, IDM_PROPERTIES) & MF_GRAYED);
    DestroyMenu(folder);

    HMENU favorite = BuildContextMenu(tree_, TreeView_GetChild(tree_, TreeView_GetRoot(tree_)));
    // Not 0xFFFFFFFF, so the favourite's menu has a Remove item.
    EXPECT_NE(state(favorite, IDM_REMOVE), 0xFFFFFFFFu);
    EXPECT_FALSE(state(favorite, IDM_COPY) & MF_GRAYED);
    DestroyMenu(favorite);

    HMENU none = BuildContextMenu(tree_, nullptr);
    // With no node the menu holds just one item, New Folder.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(none, 0)), 1);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(none, 0), 0), static_cast<UINT>(IDM_NEW_FOLDER));
    DestroyMenu(none);
}

TEST_F(WalletTreeTest, DroppedCardsMoveOrBecomeFavourites) {
    // A card onto a card in another folder: it moves into that folder, in the wallet first.
    SetClipboardNode(tree_, NodeOf(amex_), CLIP_DRAG);
    // The target node travels in wParam; the dragged node is the clipboard node set just before.
    SendMessageW(window_, WM_DROP_ITEM, reinterpret_cast<WPARAM>(NodeOf(flight_)), 0);
    EXPECT_EQ(AppWallet().ParentIndexOf(amex_), trips_);
    EXPECT_EQ(TreeView_GetParent(tree_, NodeOf(amex_)), NodeOf(trips_));
    EXPECT_EQ(TreeView_GetSelection(tree_), NodeOf(amex_));
    // A completed drop clears the clipboard node.
    EXPECT_EQ(AppTree().clipboardNode, nullptr);

    // Onto a card of its own folder: nothing.
    SetClipboardNode(tree_, NodeOf(amex_), CLIP_DRAG);
    // amex now sits in Trips beside Flight, so this drop changes nothing.
    SendMessageW(window_, WM_DROP_ITEM, reinterpret_cast<WPARAM>(NodeOf(flight_)), 0);
    EXPECT_EQ(AppWallet().ParentIndexOf(amex_), trips_);

    // A folder into its own subfolder: refused.
    SetClipboardNode(tree_, NodeOf(travel_), CLIP_DRAG);
    // amex is inside Travel/Trips, so Travel would become its own descendant.
    SendMessageW(window_, WM_DROP_ITEM, reinterpret_cast<WPARAM>(NodeOf(amex_)), 0);
    EXPECT_EQ(AppWallet().ParentIndexOf(travel_), -1);

    // Onto the favourites root: a favourite that stays in its folder.
    SetClipboardNode(tree_, NodeOf(flight_), CLIP_DRAG);
    SendMessageW(window_, WM_DROP_ITEM, reinterpret_cast<WPARAM>(TreeView_GetRoot(tree_)), 0);
    EXPECT_TRUE(AppWallet().IsFavourite(AppWallet().ItemAt(flight_)->Id()));
    EXPECT_EQ(AppWallet().ParentIndexOf(flight_), trips_);
    // Two nodes now: the card in Trips and its new shortcut.
    EXPECT_EQ(NodesOfItem(tree_, AppWallet(), AppWallet().ItemAt(flight_)->Id()).size(), 2u);

    // The move is in the file.
    ASSERT_EQ(AppWallet().CloseWallet(true), CLOSE_OK);
    // Reopened from the file and the tree refilled, so the checks below read what was saved.
    ASSERT_EQ(AppWallet().OpenWallet(path_, std::nullopt, false), OPEN_OK);
    FillWalletTree(tree_, AppWallet());
    const std::vector<std::wstring> paths = Paths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), L"Travel/Trips/amex"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), L"Favorites/Flight"), paths.end());
}

TEST_F(WalletTreeTest, ClosedCardIsWrittenAndEveryNodeOfItRefreshed) {
    std::unique_ptr<CardRecord> card = AppWallet().LoadCardAt(visa_);
    ASSERT_TRUE(card);
    card->Header().SetName(u"Visa Gold");
    // The source moves the edited card out on its first call.
    SetReturnedCardSource([&card] { return ReturnedCard{std::move(card)}; });
    // With wParam 3 the returned card is written and every node of it takes the new name.
    SendMessageW(window_, WM_CARD_CLOSED, 3, 0);
    const auto nodes = NodesOfItem(tree_, AppWallet(), AppWallet().ItemAt(visa_)->Id());
    ASSERT_EQ(nodes.size(), 2u);  // the card and its favourite
    for (HTREEITEM node : nodes) EXPECT_EQ(NodeText(tree_, node), L"Visa Gold");

    // Deleted in the card window: every node goes, and the item is deleted.
    card = AppWallet().LoadCardAt(visa_);
    SetReturnedCardSource([&card] { return ReturnedCard{std::move(card)}; });
    // The Id is taken before the delete, so nodes can still be looked up by it afterwards.
    const ItemId id = AppWallet().ItemAt(visa_)->Id();
    SendMessageW(window_, WM_CARD_CLOSED, 4, 0);
    EXPECT_TRUE(NodesOfItem(tree_, AppWallet(), id).empty());
    EXPECT_TRUE(AppWallet().ItemAt(visa_)->IsDeleted());
    EXPECT_EQ(RootNode(tree_, 0x10000000u), nullptr);  // no favourites left
}

}  // namespace
}  // namespace ql::win32

namespace ql::win32 {
namespace {

TEST(FontTable, SlotsAreMadeOnceWithRoundedHeights) {
    HDC screen = GetDC(nullptr);
    // Expected heights are only checked at 96 pixels per inch; at other densities the first height
    // check compares the value with itself.
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const HFONT nine = FontForSize(9, false);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(FontForSize(9, false), nine);  // kept, not made again
    LOGFONTW font{};
    ASSERT_TRUE(GetObjectW(nine, sizeof(font), &font));
    // At 96 ppi, 9 points is 9 × 96 / 72 = 12 pixels, negative because LOGFONT gives a character
    // height.
    EXPECT_EQ(font.lfHeight, ppi == 96 ? -12 : font.lfHeight);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
    // Table slot 24 is bold and underlined.
    ASSERT_TRUE(GetObjectW(TableFont(24), sizeof(font), &font));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_TRUE(font.lfUnderline);
    if (ppi == 96) {
        EXPECT_EQ(font.lfHeight, -11);
    }
    // Slot 28 has no font.
    EXPECT_EQ(TableFont(28), nullptr);
    // Empties the cache so later tests make their fonts afresh.
    ClearFontTable();
}

}  // namespace
}  // namespace ql::win32
