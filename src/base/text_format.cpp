/*
 * Expands %s, %d, %0Nd and %% in a format string, taking one argument per %s or %d in order. A
 * placeholder whose argument is missing or of the other kind writes nothing but still uses up its
 * argument.
 */
#include "base/text_format.h"

namespace ql {
namespace {

std::u16string Decimal(int value, std::size_t width) {
    const bool negative = value < 0;
    long long magnitude = negative ? -static_cast<long long>(value) : value;
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    if (digits.size() + (negative ? 1 : 0) < width) {
        // Zero padding counts the minus sign: -5 with width 3 gives "-05".
        digits.insert(0, width - digits.size() - (negative ? 1 : 0), u'0');
    }
    return negative ? u"-" + digits : digits;
}

}  // namespace

std::u16string FormatText(std::u16string_view format, std::span<const FormatArg> values) {
    std::size_t next = 0;
    std::u16string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        std::size_t width = 0;
        if (format[j] == u'0') {
            ++j;
            // Width stops growing once it reaches 100; any further digit is then taken as the
            // kind, so the whole placeholder is copied as written.
            while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && width < 100) {
                width = width * 10 + (format[j++] - u'0');
            }
        }
        const char16_t kind = j < format.size() ? format[j] : u'\0';
        if (kind == u'%' && j == i + 1) {
            out += u'%';
        } else if (kind == u's' || kind == u'd') {
            const FormatArg* arg = next < values.size() ? &values[next] : nullptr;
            ++next;
            if (kind == u's' && arg && std::holds_alternative<std::u16string_view>(*arg)) {
                out += std::get<std::u16string_view>(*arg);
            } else if (kind == u'd' && arg && std::holds_alternative<int>(*arg)) {
                out += Decimal(std::get<int>(*arg), width);
            }
        } else {
            // An unknown kind, such as %x, is copied through as written, including that letter.
            out.append(format.substr(i, j - i + (j < format.size() ? 1 : 0)));
        }
        i = j;
    }
    return out;
}

}  // namespace ql
