// ANSI text through the system's code-page conversion.
#include <windows.h>

#include <climits>

#include "base/ansi_text.h"

namespace ql {

std::u16string AnsiToUtf16(std::string_view bytes, uint32_t codePage) {
    if (bytes.empty()) return {};
    if (codePage == kCodePageWindows1252 || bytes.size() > INT_MAX)
        return Windows1252ToUtf16(bytes);
    const int length =
        ::MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (length <= 0) return Windows1252ToUtf16(bytes);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()),
                          reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

}  // namespace ql
