// The main window's side of the card window: showing a card of the open wallet in it, and
// taking the card back when the window reports with WM_CARD_CLOSED (the tree writes it).
#pragma once

#include <windows.h>

#include <memory>

#include "shell/win32/card_opener.h"

namespace ql {
class CardRecord;
}

namespace ql::win32 {

// Opens the request's card in the card window; false (the request keeps its card) when the
// window cannot open.
bool OpenInCardWindow(HWND mainWindow, CardOpenRequest& request);

// Opens the card at an index of the open wallet; false when it is no card or cannot be loaded.
bool OpenCardOfItem(HWND mainWindow, int itemIndex, bool inEditMode);

// Opens a new card, not yet in the wallet, in edit mode; it is saved when the window reports
// a change.
bool OpenNewCard(HWND mainWindow, std::unique_ptr<CardRecord> card);

// The card the closed card window gave back, with its result and whether it belongs to the
// wallet open now.
ReturnedCard TakeFromCardWindow();

// Before the wallet closes: the card window is finished and its card saved, and a card text of
// ours is taken off the clipboard.
void FinishCardBeforeWalletCloses();

}  // namespace ql::win32
