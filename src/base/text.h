// UTF-16 text helpers shared by the portable core.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ql {

// Converts between UTF-8 (the POSIX side, the command line) and the core's UTF-16.
// Invalid sequences become U+FFFD rather than failing: text from files is never trusted.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Lower-cases A-Z only; the locale interface does full lower-casing.
inline char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);
bool EndsWithIgnoreAsciiCase(std::u16string_view text, std::u16string_view suffix);

// Length of a zero-terminated text inside a fixed buffer of `capacity` units.
std::size_t BoundedLength(const char16_t* buffer, std::size_t capacity);

// Copies at most capacity-1 units and always terminates, as the fixed buffers of the system do.
void CopyBounded(char16_t* destination, std::size_t capacity, std::u16string_view source);

}  // namespace ql
