// The card type chooser (template 108): every form a card can be made from, with a preview of
// the chosen form's fields.
#pragma once

#include <windows.h>

#include "store/form_ref.h"

namespace ql {
class Wallet;
}

namespace ql::win32 {

inline constexpr int kStringChooseNewCardForm = 28900;
inline constexpr int kStringChooseDefaultForm = 28901;

struct CardTypeRequest {
    Wallet* wallet = nullptr;  // borrowed
    FormRef form;              // in: selected first; out: the choice
    bool builtIn = false;      // out
    int builtInIndex = -1;     // out
    int titleId = kStringChooseNewCardForm;
};

// True with the choice; false on Cancel.
bool ChooseForm(HWND owner, CardTypeRequest& request);

}  // namespace ql::win32
