// The rules of the two password dialogs, apart from their windows: length limits, the checks of
// a new password, the time-out countdown, the digit pad's editing and when the hint is shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ql {

inline constexpr std::size_t kMaxPasswordLength = 24;  // typed into either dialog
inline constexpr std::size_t kMaxHintLength = 255;
inline constexpr std::size_t kMinPasswordLength = 3;
inline constexpr std::size_t kMaxVerifiedLength = 63;  // read from the box when verifying
inline constexpr int kPasswordTimeoutSeconds = 120;
inline constexpr int kFailuresBeforeHint = 5;

// Numbered strings of the dialogs.
inline constexpr int kStringNewPasswordTitle = 26000;
inline constexpr int kStringChangePasswordTitle = 26001;
inline constexpr int kStringPinPadTitle = 26003;
inline constexpr int kStringPasswordLabel = 26004;
inline constexpr int kStringNewPasswordHeading = 26005;
inline constexpr int kStringChangePasswordHeading = 26007;
inline constexpr int kStringConfirmLabel = 26008;
inline constexpr int kStringHintIntro = 26009;
inline constexpr int kStringPinPadTip = 26010;
inline constexpr int kStringHintLabel = 26011;
inline constexpr int kStringClearButton = 26015;
inline constexpr int kStringBackButton = 26016;
inline constexpr int kStringPasswordEmpty = 27003;
inline constexpr int kStringPasswordsDiffer = 27004;
inline constexpr int kStringPasswordWrong = 27006;
inline constexpr int kStringPasswordTooShort = 27007;
inline constexpr int kStringCancelButton = 20704;
inline constexpr int kStringOkButton = 20705;
inline constexpr int kStringErrorCaption = 20500;
inline constexpr int kStringWarningCaption = 20503;

enum class MessageIcon { None, Stop, Exclamation, Information };

struct PasswordProblem {
    int stringId = 0;  // 0: the password is acceptable
    MessageIcon icon = MessageIcon::None;
    explicit operator bool() const { return stringId != 0; }
};

// The checks of a new password and its confirmation, in the order the user meets them.
PasswordProblem CheckNewPassword(std::u16string_view password, std::u16string_view confirmation);

// Seconds left before a password dialog gives up; restarted after every mistake.
class PasswordCountdown {
  public:
    void Restart() { seconds_ = kPasswordTimeoutSeconds; }
    // One second passed; true when the time is up.
    [[nodiscard]] bool Tick() {
        if (seconds_ > 0) --seconds_;
        return seconds_ == 0;
    }
    int Seconds() const { return seconds_; }

  private:
    int seconds_ = kPasswordTimeoutSeconds;
};

// An edit box's text with its selection (caret where start == end).
struct EditText {
    std::u16string text;
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
};

// Types one character at the caret, replacing the selection; refused (false) when the result
// would be longer than `maxLength`.
[[nodiscard]] bool TypeAtCaret(EditText& edit, char16_t c, std::size_t maxLength);

// What Backspace does: removes the selection, or else the character before the caret.
void DeleteBeforeCaret(EditText& edit);

// The digit of a digit button 1400-1409, or 0 for another control.
char16_t DigitOfButton(int controlId);

// Wrong entries in one PIN pad; the hint is offered once, from the fifth failure on.
class FailedAttempts {
  public:
    // Counts a failure; true when the hint is to be shown now.
    [[nodiscard]] bool Record(bool hasHint) {
        ++failures_;
        if (hintShown_ || !hasHint || failures_ < kFailuresBeforeHint) return false;
        hintShown_ = true;
        return true;
    }
    int Failures() const { return failures_; }

  private:
    int failures_ = 0;
    bool hintShown_ = false;
};

// The PIN pad's title: the title alone, or "Title (Name)" with the wallet's display name.
std::u16string PinPadTitle(std::u16string_view title, std::u16string_view displayName);

}  // namespace ql
