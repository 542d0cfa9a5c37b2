// The card window (dialog 104): one card in view, edit or design mode. It edits its own copy
// of the card and hands it back to its owner when it closes, with the close message.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "cards/card_close.h"

namespace ql {
class CardRecord;
}

namespace ql::win32 {

inline constexpr UINT WM_FINISH_CARD_WINDOW = 2626;
inline constexpr UINT WM_CARD_DELETE_CONFIRMED = 3524;

struct CardWindowRequest {
    HWND owner = nullptr;   // receives closeMessage
    UINT closeMessage = 0;  // posted with the CardCloseResult as wParam
    std::unique_ptr<CardRecord> card;
    std::u16string walletPath;   // the wallet the card belongs to
    bool startInEdit = false;    // a new card opens in edit mode on its name
    bool startInDesign = false;  // a card of the forms folder opens in form design mode
};

// Opens the modeless card window; false when it cannot be made or a card window is open
// already (that one comes to the front).
bool OpenCardWindow(CardWindowRequest request);

// The open card window, or null.
HWND CardWindow();
// Whether a window is the card window or one of its children.
bool BelongsToCardWindow(HWND window);

// Brings an open card window to its end as Done would, mode by mode, committing the open
// editor and ending its dialogs, so that its card reaches the owner. Returns when it is closed.
void FinishCardWindow();

// The card the closed window gave back, once.
struct ClosedCard {
    int result = CARD_CLOSED;
    std::unique_ptr<CardRecord> card;
    std::u16string walletPath;
};
std::optional<ClosedCard> TakeClosedCard();

}  // namespace ql::win32
