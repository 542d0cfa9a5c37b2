/*
 * Pure decisions for closing the card window, holding no state: the list mode decides Done's next
 * step, the changed flag decides the reported result, and the reported result decides what the
 * owner writes.
 */
#include "cards/card_close.h"

namespace ql {

DoneStep DoneStepOf(int mode) {
    switch (mode) {
        case LIST_MODE_EDIT:
            return DONE_TO_VIEW;
        case LIST_MODE_DESIGN:
            return DONE_TO_EDIT;
        default:
            return DONE_CLOSE;
    }
}

int DoneResult(bool cardChanged) { return cardChanged ? CARD_CHANGED : CARD_CLOSED; }

bool CancelAsks(bool cardChanged, bool editorDiffers) { return cardChanged || editorDiffers; }

ClosedCardAction DecideClosedCard(int result, bool sameWallet, bool stored) {
    if (!sameWallet) return CLOSED_KEEP;
    if (result == CARD_CHANGED) return CLOSED_SAVE;
    if (result == CARD_DELETED && stored) return CLOSED_DELETE;
    return CLOSED_KEEP;
}

}  // namespace ql
