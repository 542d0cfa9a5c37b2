#include "shell/win32/card_closed.h"

#include <commctrl.h>

#include "cards/card_close.h"
#include "cards/win32/card_clipboard.h"
#include "cards/win32/card_window.h"
#include "resource.h"
#include "shell/wallet_open.h"
#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

bool IsCardItem(int itemIndex) {
    const ItemHeader* item = AppWallet().ItemAt(itemIndex);
    return item && item->Kind() == ITEM_CARD && !item->IsDeleted();
}

bool Open(HWND mainWindow, std::unique_ptr<CardRecord> card, bool inEditMode) {
    CardWindowRequest request;
    request.owner = mainWindow;
    request.closeMessage = WM_CARD_CLOSED;
    request.card = std::move(card);
    request.walletPath = AppWallet().WalletPath();
    request.startInEdit = inEditMode;
    return OpenCardWindow(std::move(request));
}

// The node whose item parameter is `index`, below `node` and its later siblings.
HTREEITEM FindNode(HWND tree, HTREEITEM node, LPARAM index) {
    for (; node; node = TreeView_GetNextSibling(tree, node)) {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = node;
        if (TreeView_GetItem(tree, &item) && item.lParam == index) return node;
        if (HTREEITEM found = FindNode(tree, TreeView_GetChild(tree, node), index)) return found;
    }
    return nullptr;
}

void ShowTreeAgain(const ItemId& selected) {
    HWND tree = AppState().tree;
    if (!tree) return;
    FillWalletTree(tree, AppWallet());
    const int index = AppWallet().IndexOfId(selected);
    if (HTREEITEM node = index >= 0 ? FindNode(tree, TreeView_GetRoot(tree), index) : nullptr) {
        TreeView_SelectItem(tree, node);
    }
}

void Save(HWND mainWindow, CardRecord& card) {
    card.Header().MarkContentsChanged();
    if (AppWallet().UpdateCard(card) < 0) {
        UiMessageBox(mainWindow, kCardNotSavedId, IDS_ERROR_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    ShowTreeAgain(card.Header().Id());
}

void Delete(const ItemId& id) {
    const int index = AppWallet().IndexOfId(id);
    if (index >= 0 && AppWallet().DeleteItem(index)) ShowTreeAgain(ItemId{});
}

int SelectedItem(HWND tree) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = TreeView_GetSelection(tree);
    if (!item.hItem || !TreeView_GetItem(tree, &item)) return -1;
    return static_cast<int>(item.lParam);
}

}  // namespace

bool OpenCardOfItem(HWND mainWindow, int itemIndex, bool inEditMode) {
    if (!AppWallet().IsOpen() || !IsCardItem(itemIndex)) return false;
    std::unique_ptr<CardRecord> card = AppWallet().LoadCardAt(itemIndex);
    if (!card) return false;
    return Open(mainWindow, std::move(card), inEditMode);
}

bool OpenNewCard(HWND mainWindow, std::unique_ptr<CardRecord> card) {
    if (!AppWallet().IsOpen() || !card) return false;
    return Open(mainWindow, std::move(card), true);
}

void OnCardClosed(HWND mainWindow) {
    std::optional<ClosedCard> closed = TakeClosedCard();
    if (!closed || !closed->card) return;
    Wallet& wallet = AppWallet();
    const ItemId id = closed->card->Header().Id();
    const bool sameWallet = wallet.IsOpen() && wallet.WalletPath() == closed->walletPath;
    const int index = sameWallet ? wallet.IndexOfId(id) : -1;
    const bool stored = index >= 0 && !wallet.ItemAt(index)->IsDeleted();
    switch (DecideClosedCard(closed->result, sameWallet, stored)) {
        case CLOSED_SAVE:
            Save(mainWindow, *closed->card);
            break;
        case CLOSED_DELETE:
            Delete(id);
            break;
        default:
            break;
    }
}

void FinishCardBeforeWalletCloses() {
    FinishCardWindow();
    OnCardClosed(AppState().mainWindow);
    ClearCardTextOnClose();
}

bool OnTreeActivation(HWND mainWindow, const NMHDR& header) {
    if (header.hwndFrom != AppState().tree) return false;
    if (header.code != NM_DBLCLK && header.code != NM_RETURN) return false;
    return OpenCardOfItem(mainWindow, SelectedItem(header.hwndFrom), false);
}

}  // namespace ql::win32
