// The main window's side of the card window: opening a card of the open wallet, and saving or
// deleting it when the window reports back with WM_CARD_CLOSED.
#pragma once

#include <windows.h>

#include <memory>

namespace ql {
class CardRecord;
}

namespace ql::win32 {

inline constexpr int kCardNotSavedId = 25950;

// Opens the card at an index of the open wallet; false when it is no card or cannot be loaded.
bool OpenCardOfItem(HWND mainWindow, int itemIndex, bool inEditMode);

// Opens a new card, not yet in the wallet, in edit mode; it is saved when the window reports
// a change.
bool OpenNewCard(HWND mainWindow, std::unique_ptr<CardRecord> card);

// WM_CARD_CLOSED: takes the card the window gave back and saves or deletes it.
void OnCardClosed(HWND mainWindow);

// Before the wallet closes: the card window is finished and its card saved, and a card text of
// ours is taken off the clipboard.
void FinishCardBeforeWalletCloses();

// WM_NOTIFY from the tree: a double click or Enter on a card node opens it. True when handled.
bool OnTreeActivation(HWND mainWindow, const NMHDR& header);

}  // namespace ql::win32
