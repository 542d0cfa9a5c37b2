/*
 * Reads passwords from standard input. On a terminal the prompt goes to standard error and echo is
 * off while the one line is read; otherwise the line is read from the pipe with no prompt.
 * ReadNewPassword builds on ReadPassword and asks a second time only on a terminal, refusing when
 * the two answers differ.
 */
#include "password_input.h"

#include <cstdio>
#include <iostream>

#include "base/text.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace qlwallet {
namespace {

bool StdinIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

// Turns terminal echo off for as long as it lives.
class EchoOff {
  public:
    EchoOff() {
#ifdef _WIN32
        console_ = GetStdHandle(STD_INPUT_HANDLE);
        active_ = GetConsoleMode(console_, &saved_) &&
                  SetConsoleMode(console_, saved_ & ~ENABLE_ECHO_INPUT);
#else
        // When the terminal settings cannot be read, echo stays on and the destructor restores
        // nothing.
        active_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (active_) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH discards input that was typed but not yet read before the change.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
#endif
    }
    ~EchoOff() {
        if (!active_) return;
#ifdef _WIN32
        SetConsoleMode(console_, saved_);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
        // A newline is written because the Enter the user pressed was not echoed.
        std::fputc('\n', stderr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    bool active_ = false;
#ifdef _WIN32
    HANDLE console_ = nullptr;
    DWORD saved_ = 0;
#else
    termios saved_{};
#endif
};

}  // namespace

std::optional<std::u16string> ReadPassword(const char* prompt) {
    std::string line;
    if (StdinIsTerminal()) {
        std::fprintf(stderr, "%s: ", prompt);
        std::fflush(stderr);
        // EchoOff lives only in this block, so echo is back on before the function returns, also
        // when reading fails.
        EchoOff quiet;
        if (!std::getline(std::cin, line)) return std::nullopt;
    } else if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    // A trailing carriage return from CRLF input is dropped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return ql::Utf8ToUtf16(line);
}

std::optional<std::u16string> ReadNewPassword(const char* prompt) {
    auto first = ReadPassword(prompt);
    if (!first || !StdinIsTerminal()) return first;
    const auto again = ReadPassword("Repeat it");
    if (!again || *again != *first) {
        std::fputs("The two passwords differ.\n", stderr);
        return std::nullopt;
    }
    return first;
}

}  // namespace qlwallet
