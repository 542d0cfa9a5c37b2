/*
 * Routes card-window requests and hand-backs to hooks a test can set, and otherwise to the card
 * window itself; an empty std::function in either static means no hook.
 */
#include "shell/win32/card_opener.h"

#include "shell/win32/card_closed.h"
#include "store/card_record.h"

namespace ql::win32 {
namespace {

CardOpener& Opener() {
    static CardOpener opener;
    return opener;
}
ReturnedCardSource& Source() {
    static ReturnedCardSource source;
    return source;
}

}  // namespace

void SetCardOpener(CardOpener opener) { Opener() = std::move(opener); }
void SetReturnedCardSource(ReturnedCardSource source) { Source() = std::move(source); }

bool OpenCardWindow(HWND mainWindow, CardOpenRequest&& request) {
    if (!Opener()) return OpenInCardWindow(mainWindow, request);
    // With a hook set, the call always reports success, whatever the hook did.
    Opener()(mainWindow, std::move(request));
    return true;
}

ReturnedCard TakeReturnedCard() { return Source() ? Source()() : TakeFromCardWindow(); }

}  // namespace ql::win32
