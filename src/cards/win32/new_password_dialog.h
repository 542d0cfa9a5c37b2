// The new-password dialog: a wallet's password typed twice, with an optional hint.
#pragma once

#include <windows.h>

#include <string>

namespace ql::win32 {

enum NewPasswordMode { NEW_PASSWORD_FOR_NEW_WALLET = 0, NEW_PASSWORD_FOR_CHANGE = 1 };

struct NewPasswordRequest {
    NewPasswordMode mode = NEW_PASSWORD_FOR_NEW_WALLET;  // selects title and heading
    std::u16string password;                             // out: 3 to 24 characters
    std::u16string hint;                                 // out: at most 255 characters
};

// True with the new password and hint; false on Cancel or after two minutes without success.
bool AskNewPassword(HWND owner, NewPasswordRequest& request);

}  // namespace ql::win32
