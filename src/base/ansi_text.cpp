#include "base/ansi_text.h"

#include <algorithm>
#include <array>

namespace ql {
namespace {

// Characters of the bytes 0x80-0x9F; an unassigned byte keeps its own value.
constexpr std::array<char16_t, 32> kHighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// The byte of a character in Windows-1252; -1 when it has none.
int Windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    const auto* found = std::find(kHighCharacters.begin(), kHighCharacters.end(), c);
    return found != kHighCharacters.end() ? 0x80 + static_cast<int>(found - kHighCharacters.begin())
                                          : -1;
}

}  // namespace

std::u16string Windows1252ToUtf16(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b >= 0x80 && b < 0xA0 ? kHighCharacters[b - 0x80] : char16_t{b};
    }
    return text;
}

bool Utf16ToWindows1252(std::u16string_view text, std::string& bytes) {
    bytes.assign(text.size(), '?');
    bool complete = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int b = Windows1252Byte(text[i]);
        if (b >= 0)
            bytes[i] = static_cast<char>(b);
        else
            complete = false;
    }
    return complete;
}

}  // namespace ql
