/*
 * Handles the main window messages that concern the tree and the bar strip below it, and applies
 * the result of a closed card window to the wallet and tree. WM_NOTIFY from the tree goes to the
 * tree notification handler and all other notifications go to the bar. Drag mouse messages are
 * only taken while a tree drag is running. A closed card is saved as new, updated or deleted as
 * DecideClosedCard chooses, and the tree's nodes and both synthetic roots follow that change.
 */
#include "shell/win32/tree_messages.h"

#include <commctrl.h>

#include "cards/card_close.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/card_opener.h"
#include "shell/win32/gradient.h"
#include "shell/win32/main_bar.h"
#include "shell/win32/tree_drag_win32.h"
#include "shell/win32/tree_events.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/tree_state.h"
#include "shell/win32/ui_strings.h"
#include "store/card_record.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kStringSaveFailed = 20591;
constexpr int kStringWriteFailed = 20590;
constexpr int kStringErrorCaption = 20500;
constexpr int kStripHeight = 2;

void RebuildRoots(HWND tree, const Wallet& wallet) {
    RebuildFavoritesRoot(tree, wallet);
    RebuildSearchRoot(tree, wallet);
}

void SaveNewCard(HWND window, HWND tree, CardRecord& card) {
    Wallet& wallet = AppWallet();
    // SaveCard returns the new item's index, or a negative value on failure.
    const int index = wallet.SaveCard(card);
    if (index < 0) {
        UiMessageBox(window, kStringSaveFailed, kStringErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    const int folder = wallet.ParentIndexOf(index);
    const ItemHeader* folderItem = wallet.ItemAt(folder);
    HTREEITEM parent = TVI_ROOT;
    if (folderItem) {
        // The first node showing the parent folder receives the new card; if the folder has no
        // node or no item, the card goes at the top level.
        const auto nodes = NodesOfItem(tree, wallet, folderItem->Id());
        if (!nodes.empty()) parent = nodes.front();
    }
    // With no insert-after given, InsertItemNode finds the card's sorted place among its siblings.
    HTREEITEM node = InsertItemNode(tree, wallet, index, parent);
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
}

void SaveChangedCard(HWND window, HWND tree, CardRecord& card) {
    Wallet& wallet = AppWallet();
    // The card is marked changed before UpdateCard.
    card.Header().MarkContentsChanged();
    const int index = wallet.UpdateCard(card);
    if (index < 0) {
        UiMessageBox(window, kStringSaveFailed, kStringErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // Every node of the card, shortcuts included, takes the new name and image.
    RefreshItemNodes(tree, wallet, index);
    RebuildRoots(tree, wallet);
}

void DeleteClosedCard(HWND window, HWND tree, const ItemId& id) {
    Wallet& wallet = AppWallet();
    const int index = wallet.IndexOfId(id);
    if (index < 0) return;  // a new card deleted before it was ever saved
    if (!wallet.DeleteItem(index)) {
        UiMessageBox(window, kStringWriteFailed, kStringErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // Every node showing the item, including shortcuts under the roots, is removed.
    for (HTREEITEM node : NodesOfItem(tree, wallet, id)) {
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node));
    }
    RebuildRoots(tree, wallet);
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const int top = MainBarHeight();
    const Settings& settings = AppSettings();
    // A kStripHeight-pixel gradient directly under the bar, as wide as the client area.
    FillGradient(dc, RECT{0, top, client.right, top + kStripHeight}, settings.colorBarStart,
                 settings.colorBarEnd, true);
    EndPaint(window, &paint);
}

bool OnNotify(HWND window, NMHDR* header, LRESULT& result) {
    // Both the control id and the handle must match, so another control with the same id is sent
    // to the bar instead.
    if (header->idFrom == IDC_WALLET_TREE && header->hwndFrom == AppState().tree) {
        result = OnTreeNotify(window, header);
        return true;
    }
    return OnBarNotify(header, result);
}

}  // namespace

void OnCardClosed(HWND window, WPARAM message) {
    HWND tree = AppState().tree;
    // TRUE cancels any label edit in progress, discarding its text, before the wallet changes
    // under it.
    if (tree) SendMessageW(tree, TVM_ENDEDITLABELNOW, TRUE, 0);
    AppTree().labelEditAllowed = false;
    // The returned card is taken even when there is no tree to update.
    ReturnedCard returned = TakeReturnedCard();
    if (!returned.card || !tree) return;
    // A non-negative result stored with the card wins over the message's wParam.
    const int result = returned.result >= 0 ? returned.result : static_cast<int>(message);
    const Wallet& wallet = AppWallet();
    const int index = wallet.IndexOfId(returned.card->Header().Id());
    // Stored means the id still resolves to an item that is not marked deleted; this picks update
    // or insert on save.
    const bool stored = index >= 0 && !wallet.ItemAt(index)->IsDeleted();
    switch (DecideClosedCard(result, returned.sameWallet, stored)) {
        case CLOSED_SAVE:
            if (stored) {
                SaveChangedCard(window, tree, *returned.card);
            } else {
                SaveNewCard(window, tree, *returned.card);
            }
            break;
        case CLOSED_DELETE:
            DeleteClosedCard(window, tree, returned.card->Header().Id());
            break;
        default:
            break;
    }
}

void OnResortItem(HWND, HTREEITEM node) {
    HWND tree = AppState().tree;
    if (!tree || !node) return;
    const Wallet& wallet = AppWallet();
    // The node's parameter is the wallet index of the renamed item.
    const int index = static_cast<int>(NodeParam(tree, node));
    HTREEITEM parent = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(node)));
    RefreshItemNodes(tree, wallet, index);  // shortcuts show the new name too
    // The item is sorted among its own siblings, and also under favourites, where a shortcut to it
    // may now be out of place.
    SortChildren(tree, wallet, parent ? parent : TVI_ROOT);
    if (HTREEITEM favorites = RootNode(tree, kFavoritesRootParam)) {
        SortChildren(tree, wallet, favorites);
    }
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
}

bool HandleTreeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_NOTIFY:
            return OnNotify(window, reinterpret_cast<NMHDR*>(lParam), result);
        case WM_CONTEXTMENU:
            // wParam is the window that was clicked; only the tree's context menu is handled here.
            if (reinterpret_cast<HWND>(wParam) != AppState().tree || !AppState().tree) return false;
            ShowTreeContextMenu(window, AppState().tree,
                                POINT{static_cast<short>(LOWORD(lParam)),
                                      static_cast<short>(HIWORD(lParam))});
            return true;
        case WM_MOUSEMOVE:
            // Mouse moves and the button release belong to the drag only while it runs; otherwise
            // the window handles them.
            if (!IsTreeDragging()) return false;
            OnDragMouseMove(window, POINT{static_cast<short>(LOWORD(lParam)),
                                          static_cast<short>(HIWORD(lParam))});
            return true;
        case WM_LBUTTONUP:
            if (!IsTreeDragging()) return false;
            OnDragButtonUp(window);
            return true;
        case WM_TIMER:
            if (wParam != TIMER_DRAG_SCROLL) return false;
            OnDragScrollTimer(window);
            return true;
        case WM_DROP_ITEM:
            OnDropItem(window, reinterpret_cast<HTREEITEM>(wParam));
            return true;
        case WM_RESORT_ITEM:
            OnResortItem(window, reinterpret_cast<HTREEITEM>(wParam));
            return true;
        case WM_CARD_CLOSED:
            OnCardClosed(window, wParam);
            return true;
        case WM_PAINT:
            OnPaint(window);
            return true;
        default:
            return false;
    }
}

}  // namespace ql::win32
