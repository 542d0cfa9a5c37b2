// Outside Windows there is no system code page to ask: 8-bit text is Windows-1252.
#include "base/ansi_text.h"

namespace ql {

std::u16string AnsiToUtf16(std::string_view bytes, uint32_t) { return Windows1252ToUtf16(bytes); }

bool Utf16ToAnsi(std::u16string_view text, uint32_t, std::string& bytes) {
    return Utf16ToWindows1252(text, bytes);
}

}  // namespace ql
