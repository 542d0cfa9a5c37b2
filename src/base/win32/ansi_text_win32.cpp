// ANSI text through the system's code-page conversion, both ways.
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

bool Utf16ToAnsi(std::u16string_view text, uint32_t codePage, std::string& bytes) {
    if (codePage == kCodePageWindows1252 || text.size() > INT_MAX / 4)
        return Utf16ToWindows1252(text, bytes);
    bytes.clear();
    if (text.empty()) return true;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int count = static_cast<int>(text.size());
    // No best fit: a character the code page lacks must not turn into a look-alike that would
    // pass for it. Code pages that take no flags (UTF-8 as the system code page) lose nothing.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* lostAny = &usedDefault;
    int length = ::WideCharToMultiByte(codePage, flags, wide, count, nullptr, 0, nullptr, lostAny);
    if (length <= 0) {
        flags = 0;
        lostAny = nullptr;
        length = ::WideCharToMultiByte(codePage, 0, wide, count, nullptr, 0, nullptr, nullptr);
    }
    if (length <= 0) return Utf16ToWindows1252(text, bytes);
    bytes.assign(static_cast<std::size_t>(length), '\0');
    length =
        ::WideCharToMultiByte(codePage, flags, wide, count, bytes.data(), length, nullptr, lostAny);
    if (length <= 0) return Utf16ToWindows1252(text, bytes);
    bytes.resize(static_cast<std::size_t>(length));
    return !usedDefault;
}

}  // namespace ql
