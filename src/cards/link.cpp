/*
 * Sorts a field value into a telephone number, e-mail address or web address, and builds the texts
 * the system is given to open one. LinkOfField decides by field type and sends only a link field's
 * free text to ClassifyLink. ClassifyLink runs its tests in a fixed order, so a text that passes
 * an earlier test never reaches a later one.
 */
#include "cards/link.h"

#include <algorithm>

#include "cards/card_field.h"

namespace ql {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool Contains(std::u16string_view text, std::u16string_view piece) {
    return text.find(piece) != std::u16string_view::npos;
}

bool LooksLikeMail(std::u16string_view text) {
    const std::size_t at = text.find(u'@');
    return at != std::u16string_view::npos && text.find(u'.', at + 1) != std::u16string_view::npos;
}

}  // namespace

ClassifiedLink ClassifyLink(std::u16string_view text, const Locale& locale) {
    // Only the first 1023 characters are looked at. Only spaces, not tabs, count as leading
    // blanks, and a text of nothing but spaces is no link.
    text = text.substr(0, kMaxLinkText);
    const std::size_t start = text.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) return {};
    text.remove_prefix(start);

    const auto digits = std::count_if(text.begin(), text.end(), IsDigit);
    if (double(digits) / double(text.size()) >= 0.6) return {LINK_TEL, std::u16string(text)};
    if (LooksLikeMail(text)) return {LINK_EMAIL, std::u16string(text)};

    std::u16string lower = locale.ToLower(text);
    const auto dots = std::count(lower.begin(), lower.end(), u'.');
    if (dots >= 2 || Contains(lower, u"www.") || Contains(lower, u"http") ||
        Contains(lower, u"ftp")) {
        return {LINK_WEB, std::move(lower)};
    }
    return {};
}

ClassifiedLink LinkOfField(uint32_t type, std::u16string_view value, const Locale& locale) {
    if (value.empty()) return {};
    switch (type) {
        case QLF_URL:
            return {LINK_WEB, std::u16string(value)};
        case QLF_EMAIL:
            return {LINK_EMAIL, std::u16string(value)};
        case QLF_TEL:
            return {LINK_TEL, std::u16string(value)};
        case QLF_LINK:
            return ClassifyLink(value, locale);
        default:
            return {};
    }
}

std::u16string MailtoAddress(std::u16string_view address) {
    return u"mailto:" + std::u16string(address);
}

std::u16string BrowserProbePath(std::u16string_view tempFolder) {
    std::u16string path(tempFolder);
    if (path.empty() || path.back() != u'\\') path += u'\\';
    return path + std::u16string(kBrowserProbeName);
}

std::u16string BrowserParameters(std::u16string_view address) {
    std::u16string parameters = u"\"";
    for (char16_t c : address) {
        if (c == u'"') {
            parameters += u"%22";
        } else {
            parameters += c;
        }
    }
    // Backslashes before the closing quote would escape it: double them.
    const std::size_t last = parameters.find_last_not_of(u'\\');
    // The text always begins with the opening quote, so find_last_not_of finds at least that, and
    // `size - 1 - last` is the count of trailing backslashes. For "a" followed by two backslashes
    // it is 2, so two more are appended.
    parameters.append(parameters.size() - 1 - last, u'\\');
    return parameters + u"\"";
}

}  // namespace ql
