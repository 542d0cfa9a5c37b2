#include "legacy/code_page.h"

#include <algorithm>
#include <array>

namespace ql {
namespace {

// Characters of bytes 0x80-0x9F; an unassigned byte keeps its own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

class Windows1252CodePage final : public CodePage {
  public:
    std::u16string ToUtf16(std::string_view bytes) const override {
        std::u16string text;
        text.reserve(bytes.size());
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            text.push_back(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
        }
        return text;
    }

    bool FromUtf16(std::u16string_view text, std::string& bytes) const override {
        bytes.clear();
        bytes.reserve(text.size());
        bool complete = true;
        for (const char16_t c : text) {
            const int b = ByteOf(c);
            complete = complete && b >= 0;
            bytes.push_back(static_cast<char>(b >= 0 ? b : '?'));
        }
        return complete;
    }

  private:
    static int ByteOf(char16_t c) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
        const auto* found = std::find(kHighControls.begin(), kHighControls.end(), c);
        return found != kHighControls.end() ? 0x80 + static_cast<int>(found - kHighControls.begin())
                                            : -1;
    }
};

}  // namespace

const CodePage& Windows1252() {
    static const Windows1252CodePage codePage;
    return codePage;
}

}  // namespace ql
