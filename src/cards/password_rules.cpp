/*
 * Checks a new password and its confirmation, and edits the digit pad's text, selection and title.
 * Each editing helper first clamps and orders the selection with Normalize, so callers may pass
 * any positions.
 */
#include "cards/password_rules.h"

#include <algorithm>

namespace ql {

PasswordProblem CheckNewPassword(std::u16string_view password, std::u16string_view confirmation) {
    if (password.empty()) return {kStringPasswordEmpty, MessageIcon::Stop};
    // Unequal lengths are reported as a mismatch before the minimum length is checked. So "ab"
    // against "abc" reads as differing, and "ab" against "ab" as too short.
    if (password.size() != confirmation.size()) {
        return {kStringPasswordsDiffer, MessageIcon::Exclamation};
    }
    if (password.size() < kMinPasswordLength || confirmation.size() < kMinPasswordLength) {
        return {kStringPasswordTooShort, MessageIcon::Stop};
    }
    if (password != confirmation) return {kStringPasswordsDiffer, MessageIcon::Exclamation};
    return {};
}

namespace {

// Clamps the selection into the text and orders it.
void Normalize(EditText& edit) {
    const std::size_t a = std::min(edit.selectionStart, edit.text.size());
    const std::size_t b = std::min(edit.selectionEnd, edit.text.size());
    edit.selectionStart = std::min(a, b);
    edit.selectionEnd = std::max(a, b);
}

}  // namespace

bool TypeAtCaret(EditText& edit, char16_t c, std::size_t maxLength) {
    Normalize(edit);
    const std::size_t selected = edit.selectionEnd - edit.selectionStart;
    // After Normalize, `selected` is never larger than the text, so the subtraction cannot wrap.
    // With maxLength 24 and 24 characters, a bare caret would give 25 and is refused; with one
    // character selected the result stays 24 and is allowed.
    if (edit.text.size() - selected + 1 > maxLength) return false;
    edit.text.replace(edit.selectionStart, selected, 1, c);
    edit.selectionEnd = ++edit.selectionStart;
    return true;
}

void DeleteBeforeCaret(EditText& edit) {
    Normalize(edit);
    if (edit.selectionStart == edit.selectionEnd) {
        // A bare caret at the start has nothing before it, so the text stays as it is.
        if (edit.selectionStart == 0) return;
        --edit.selectionStart;
    }
    edit.text.erase(edit.selectionStart, edit.selectionEnd - edit.selectionStart);
    edit.selectionEnd = edit.selectionStart;
}

char16_t DigitOfButton(int controlId) {
    constexpr int kFirstDigitButton = 1400;
    // Anything outside 1400-1409 gives the zero character, not the digit '0'.
    if (controlId < kFirstDigitButton || controlId > kFirstDigitButton + 9) return 0;
    return static_cast<char16_t>(u'0' + (controlId - kFirstDigitButton));
}

std::u16string PinPadTitle(std::u16string_view title, std::u16string_view displayName) {
    if (displayName.empty()) return std::u16string(title);
    return std::u16string(title) + u" (" + std::u16string(displayName) + u")";
}

}  // namespace ql
