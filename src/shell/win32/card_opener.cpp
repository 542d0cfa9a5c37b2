#include "shell/win32/card_opener.h"

#include "store/card_record.h"

namespace ql::win32 {
namespace {

CardOpener& Opener() {
    static CardOpener opener;
    return opener;
}
ClosedCardSource& Source() {
    static ClosedCardSource source;
    return source;
}

}  // namespace

void SetCardOpener(CardOpener opener) { Opener() = std::move(opener); }
void SetClosedCardSource(ClosedCardSource source) { Source() = std::move(source); }

bool OpenCardWindow(HWND mainWindow, CardOpenRequest&& request) {
    if (!Opener()) return false;
    Opener()(mainWindow, std::move(request));
    return true;
}

ClosedCard TakeClosedCard() { return Source() ? Source()() : ClosedCard{}; }

}  // namespace ql::win32
