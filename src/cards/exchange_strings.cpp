/*
 * Text helpers for the exchange flows: FormatWithText fills one %s, and DatedFileName builds
 * export file names on top of SafeFileName.
 */
#include "cards/exchange_strings.h"

#include <cstdio>

namespace ql {

std::u16string FormatWithText(std::u16string_view format, std::u16string_view argument) {
    std::u16string text(format);
    const std::size_t at = text.find(u"%s");
    // Only the first %s is replaced; the argument goes in as is, so a %s inside it stays literal.
    if (at != std::u16string::npos) text.replace(at, 2, argument);
    return text;
}

std::u16string SafeFileName(std::u16string_view name) {
    constexpr std::u16string_view kUnsafe = u"\\/:*?\"<>|";
    std::u16string safe(name);
    for (char16_t& c : safe)
        if (kUnsafe.find(c) != std::u16string_view::npos) c = u'_';
    return safe;
}

std::u16string DatedFileName(std::u16string_view name, const SystemTime& date,
                             std::u16string_view extension) {
    char stamp[32];
    // Day and month are padded to two digits but the year is not: day 3, month 7 and year 999 give
    // _0307999.
    std::snprintf(stamp, sizeof stamp, "_%02d%02d%d", date.wDay, date.wMonth, date.wYear);
    std::u16string fileName = SafeFileName(name);
    for (const char* c = stamp; *c; ++c) fileName += static_cast<char16_t>(*c);
    fileName += extension;
    return fileName;
}

}  // namespace ql
