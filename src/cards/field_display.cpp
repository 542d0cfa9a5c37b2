/*
 * Turns stored field values into shown text: DatePattern and TimePattern adjust the locale's
 * patterns, the Format functions apply them, and FormattedValue picks by type between those, the
 * check box texts and the stored text; DisplayValue and DisplayLength route a CardField through
 * it.
 */
#include "cards/field_display.h"

#include "base/ui_string.h"

namespace ql {
namespace {

constexpr int kStringChecked = 20204;
constexpr int kStringUnchecked = 20205;

}  // namespace

std::u16string DatePattern(const Locale& locale) {
    std::u16string pattern = locale.ShortDatePattern();
    // Only a pattern without yyyy is widened, by inserting yy before the first yy: d/M/yy becomes
    // d/M/yyyy, and a pattern with no yy stays as it is.
    if (pattern.find(u"yyyy") == std::u16string::npos) {
        const std::size_t at = pattern.find(u"yy");
        if (at != std::u16string::npos) pattern.insert(at, u"yy");
    }
    return pattern;
}

std::u16string TimePattern(const Locale& locale) {
    std::u16string pattern = locale.TimePattern();
    const std::u16string separator = locale.TimeSeparator();
    // The separator with ss is tried before the one with a single s, so H:mm:ss with the separator
    // : becomes H:mm; only the first match is erased.
    std::size_t at = pattern.find(separator + u"ss");
    std::size_t length = separator.size() + 2;
    if (at == std::u16string::npos) {
        at = pattern.find(separator + u"s");
        length = separator.size() + 1;
    }
    if (at != std::u16string::npos) pattern.erase(at, length);
    return pattern;
}

std::u16string FormatDate(const SystemTime& time, const Locale& locale) {
    return locale.Format(time, DatePattern(locale));
}

std::u16string FormatTime(const SystemTime& time, const Locale& locale) {
    return locale.Format(time, TimePattern(locale));
}

std::u16string FormatDateTime(const SystemTime& time, const Locale& locale) {
    return FormatDate(time, locale) + u"  " + FormatTime(time, locale);
}

bool ShowsFormattedValue(uint32_t type) { return IsDateType(type) || type == QLF_CHECKBOX; }

std::u16string FormattedValue(uint32_t type, const SystemTime& time, std::u16string_view text,
                              const Locale& locale) {
    if (IsDateType(type)) {
        if (IsNever(time)) return {};
        if (type == QLF_DATE) return FormatDate(time, locale);
        if (type == QLF_TIME) return FormatTime(time, locale);
        // Any date type other than date and time alone shows both.
        return FormatDateTime(time, locale);
    }
    if (type == QLF_CHECKBOX) {
        // Stored text other than the checked and unchecked values, the indeterminate one included,
        // shows nothing.
        if (text == kCheckChecked) return std::u16string(UiString(kStringChecked));
        if (text == kCheckUnchecked) return std::u16string(UiString(kStringUnchecked));
        return {};
    }
    return std::u16string(text);
}

std::u16string DisplayValue(const CardField& field, const Locale& locale) {
    if (ShowsFormattedValue(field.Type()))
        return FormattedValue(field.Type(), field.DateTime(), field.Value(), locale);
    return field.Value();
}

std::size_t DisplayLength(const CardField& field, const Locale& locale) {
    // For other types the stored text is what DisplayValue returns, so its length is counted
    // directly.
    if (ShowsFormattedValue(field.Type())) return DisplayValue(field, locale).size();
    return field.Value().size();
}

CheckState CheckStateOf(const CardField& field) {
    if (field.Value() == kCheckChecked) return CHECK_CHECKED;
    if (field.Value() == kCheckUnchecked) return CHECK_UNCHECKED;
    return CHECK_INDETERMINATE;
}

void SetCheckState(CardField& field, CheckState state) {
    // Any state other than checked or unchecked, an out-of-range value included, stores the
    // indeterminate text.
    switch (state) {
        case CHECK_CHECKED:
            field.SetValue(kCheckChecked);
            break;
        case CHECK_UNCHECKED:
            field.SetValue(kCheckUnchecked);
            break;
        default:
            field.SetValue(kCheckIndeterminate);
            break;
    }
}

}  // namespace ql
