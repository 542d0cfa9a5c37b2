// The seam between the tree and the card window: the tree asks for a card to be shown and,
// when the card window reports WM_CARD_CLOSED, takes the card back to write it. Both go to the
// card window unless a test has set a hook of its own.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace ql {
class CardRecord;
}

namespace ql::win32 {

// Card window modes.
inline constexpr int CARD_MODE_VIEW = 0;
inline constexpr int CARD_MODE_EDIT = 7;

struct CardOpenRequest {
    std::unique_ptr<CardRecord> card;  // loaded by the tree; the card window owns it now
    int itemIndex = -1;                // -1 for a new, unsaved card
    int mode = CARD_MODE_VIEW;
    bool formDesign = false;           // the card lies in the forms folder
};

// What the card window hands back when it reports: the card, the result it reported (-1: take
// the message's) and whether it belongs to the wallet open now.
struct ReturnedCard {
    std::unique_ptr<CardRecord> card;
    int result = -1;
    bool sameWallet = true;
};

using CardOpener = std::function<void(HWND mainWindow, CardOpenRequest&& request)>;
using ReturnedCardSource = std::function<ReturnedCard()>;

void SetCardOpener(CardOpener opener);
void SetReturnedCardSource(ReturnedCardSource source);

// Asks the card window to show a card; false when it cannot (the request keeps its card).
bool OpenCardWindow(HWND mainWindow, CardOpenRequest&& request);
// The card the card window reported on, once.
ReturnedCard TakeReturnedCard();

}  // namespace ql::win32
