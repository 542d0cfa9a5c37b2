// The seam between the tree and the card window: the tree asks for a card to be shown and,
// when the card window reports WM_CARD_CLOSED, takes the card back to write it. Both calls do
// nothing until the card window sets its hooks.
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

// What the card window hands back when it reports: the card and whether it was new.
struct ClosedCard {
    std::unique_ptr<CardRecord> card;
    bool isNew = false;
};

using CardOpener = std::function<void(HWND mainWindow, CardOpenRequest&& request)>;
using ClosedCardSource = std::function<ClosedCard()>;

void SetCardOpener(CardOpener opener);
void SetClosedCardSource(ClosedCardSource source);

// Asks the card window to show a card; false (and nothing happens) while no window is set.
bool OpenCardWindow(HWND mainWindow, CardOpenRequest&& request);
// The card the card window reported on; no card while no window is set.
ClosedCard TakeClosedCard();

}  // namespace ql::win32
