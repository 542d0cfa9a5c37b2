// How a field's value is shown in the card view and in exports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/locale.h"
#include "base/time.h"
#include "cards/card_field.h"

namespace ql {

// The user's short-date pattern with the year widened to four digits ("yy" becomes "yyyy" unless
// the pattern already holds "yyyy").
std::u16string DatePattern(const Locale& locale = UserLocale());
// The user's time pattern without the seconds.
std::u16string TimePattern(const Locale& locale = UserLocale());

std::u16string FormatDate(const SystemTime& time, const Locale& locale = UserLocale());
std::u16string FormatTime(const SystemTime& time, const Locale& locale = UserLocale());
// Date, two blanks, time.
std::u16string FormatDateTime(const SystemTime& time, const Locale& locale = UserLocale());

// The field's value as shown; empty means the card view leaves the field out. Date types show
// nothing while unset; a check box shows the checked or unchecked text, or nothing.
std::u16string DisplayValue(const CardField& field, const Locale& locale = UserLocale());
// Whether fields of the type show something other than their stored text: the date types and
// the check box.
bool ShowsFormattedValue(uint32_t type);
// What a field of such a type shows, from its date and time and its stored text.
std::u16string FormattedValue(uint32_t type, const SystemTime& time, std::u16string_view text,
                              const Locale& locale = UserLocale());
// Its length, formatting only for the types whose display is not the stored text.
std::size_t DisplayLength(const CardField& field, const Locale& locale = UserLocale());

enum CheckState : int {
    CHECK_UNCHECKED = 0,
    CHECK_CHECKED = 1,
    CHECK_INDETERMINATE = 2,
};

// "1" checked, "0" unchecked, anything else (also no value) indeterminate.
CheckState CheckStateOf(const CardField& field);
// Stores "1", "0" or "2"; an equal value changes nothing.
void SetCheckState(CardField& field, CheckState state);

}  // namespace ql
