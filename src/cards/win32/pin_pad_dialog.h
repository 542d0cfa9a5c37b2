// The PIN pad: asks for the password of a wallet being opened, with on-screen digit buttons.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace ql::win32 {

struct PasswordRequest {
    // Whether a typed password opens the wallet; empty when no wallet is given, and then any
    // non-empty text is taken.
    std::function<bool(std::u16string_view)> verify;
    std::u16string hint;         // the wallet's password hint; empty when it has none
    std::u16string displayName;  // shown in the title; empty for none
    bool autoAccept = false;     // "Pass.AutoOK": a correct password is taken without OK
    std::u16string password;     // out
};

// True with the accepted password; false on Cancel, on an empty box or after two minutes.
bool AskPassword(HWND owner, PasswordRequest& request);

}  // namespace ql::win32
