// How the card window ends: what Done and Cancel do in each mode, what the window reports to
// its owner, and what the owner does with the card it gets back.
#pragma once

namespace ql {

enum ListMode : int {
    LIST_MODE_VIEW = 0,
    LIST_MODE_EDIT = 1,
    LIST_MODE_DESIGN = 2,
};

// What the card window reports when it closes (the close message's wParam).
enum CardCloseResult : int {
    CARD_CLOSED = 0,   // nothing to save
    CARD_CHANGED = 3,  // Done with a changed card: the owner saves it
    CARD_DELETED = 4,  // the user confirmed deleting the card
};

// Done steps back one mode; in view mode it closes.
enum DoneStep : int {
    DONE_CLOSE = 0,
    DONE_TO_VIEW = 1,
    DONE_TO_EDIT = 2,
};
DoneStep DoneStepOf(int mode);
int DoneResult(bool cardChanged);

// Cancel asks whenever something would be lost: a changed card, or an open editor whose text
// differs from the stored value.
bool CancelAsks(bool cardChanged, bool editorDiffers);

// What the owner does with a card the window gave back.
enum ClosedCardAction : int {
    CLOSED_KEEP = 0,  // nothing to write
    CLOSED_SAVE = 1,
    CLOSED_DELETE = 2,
};
// `sameWallet`: the card belongs to the wallet open now; `stored`: the wallet holds a live item
// with the card's identifier. A card of another wallet is dropped, a deletion of a card that was
// never saved deletes nothing.
ClosedCardAction DecideClosedCard(int result, bool sameWallet, bool stored);

}  // namespace ql
