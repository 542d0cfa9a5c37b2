// Passwords for qlwallet: the next line of standard input when it is not a terminal (so scripts
// can pipe them in), otherwise asked on the terminal without echo.
#pragma once

#include <optional>
#include <string>

namespace qlwallet {

// Reads one password; empty when standard input has ended.
std::optional<std::u16string> ReadPassword(const char* prompt);

// A new password: one line from a pipe; on a terminal asked twice, empty when the two differ.
std::optional<std::u16string> ReadNewPassword(const char* prompt);

}  // namespace qlwallet
