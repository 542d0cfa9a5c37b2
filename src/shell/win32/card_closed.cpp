/*
 * Moves cards between the open wallet and the card window. The Open helper wraps each card in a
 * request that names the main window and WM_CARD_CLOSED as the message to report with.
 * TakeFromCardWindow later collects the card the closed window hands back and flags whether the
 * wallet open now is the one it came from. FinishCardBeforeWalletCloses handles that close at once
 * when the wallet is about to close.
 */
#include "shell/win32/card_closed.h"

#include "cards/win32/card_clipboard.h"
#include "cards/win32/card_window.h"
#include "shell/win32/app_state.h"
#include "shell/win32/tree_messages.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

bool IsCardItem(int itemIndex) {
    const ItemHeader* item = AppWallet().ItemAt(itemIndex);
    // Deleted items and items of other kinds are refused, so only live cards are opened.
    return item && item->Kind() == ITEM_CARD && !item->IsDeleted();
}

bool Open(HWND mainWindow, std::unique_ptr<CardRecord>& card, bool inEditMode,
          bool inDesignMode = false) {
    CardWindowRequest request;
    request.owner = mainWindow;
    request.closeMessage = WM_CARD_CLOSED;
    // The card is moved out of the caller's pointer into the request.
    request.card = std::move(card);
    request.walletPath = AppWallet().WalletPath();
    request.startInEdit = inEditMode;
    request.startInDesign = inDesignMode;
    if (OpenCardWindow(std::move(request))) return true;
    return false;
}

}  // namespace

bool OpenInCardWindow(HWND mainWindow, CardOpenRequest& request) {
    if (!AppWallet().IsOpen() || !request.card) return false;
    // A new, unsaved card (index below zero) always opens in edit mode; for example,
    // CARD_MODE_VIEW with itemIndex -1 still edits.
    const bool inEditMode = request.mode == CARD_MODE_EDIT || request.itemIndex < 0;
    return Open(mainWindow, request.card, inEditMode, request.formDesign);
}

bool OpenCardOfItem(HWND mainWindow, int itemIndex, bool inEditMode) {
    if (!AppWallet().IsOpen() || !IsCardItem(itemIndex)) return false;
    std::unique_ptr<CardRecord> card = AppWallet().LoadCardAt(itemIndex);
    if (!card) return false;
    return Open(mainWindow, card, inEditMode);
}

bool OpenNewCard(HWND mainWindow, std::unique_ptr<CardRecord> card) {
    if (!AppWallet().IsOpen() || !card) return false;
    return Open(mainWindow, card, true);
}

ReturnedCard TakeFromCardWindow() {
    std::optional<ClosedCard> closed = TakeClosedCard();
    // When nothing was taken, or it holds no card, a default ReturnedCard with a null card is
    // returned.
    if (!closed || !closed->card) return {};
    const Wallet& wallet = AppWallet();
    ReturnedCard returned;
    returned.result = closed->result;
    // Comparing paths detects a wallet that was closed or replaced while the card window was open.
    returned.sameWallet = wallet.IsOpen() && wallet.WalletPath() == closed->walletPath;
    returned.card = std::move(closed->card);
    return returned;
}

void FinishCardBeforeWalletCloses() {
    // The order is fixed: the window is finished, its close is handled directly with CARD_CLOSED,
    // and only then is the clipboard cleared.
    FinishCardWindow();
    // The window's own report arrives after the wallet has closed and finds nothing left.
    OnCardClosed(AppState().mainWindow, CARD_CLOSED);
    ClearCardTextOnClose();
}

}  // namespace ql::win32
