// The user's locale as the core sees it: date and time patterns, formatting a time with a
// picture string, lower-casing and the ANSI code page. The platform supplies UserLocale(); tests
// use a FixedLocale with the patterns they need.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"

namespace ql {

class Locale {
  public:
    virtual ~Locale() = default;

    // Pictures in the Windows notation: d dd ddd dddd, M MM MMM MMMM, y yy yyyy for dates,
    // h hh H HH m mm s ss t tt for times, text in single quotes taken literally.
    virtual std::u16string ShortDatePattern() const = 0;
    virtual std::u16string TimePattern() const = 0;
    virtual std::u16string TimeSeparator() const = 0;

    // The time written with a picture; empty when the time is not a valid calendar time.
    virtual std::u16string Format(const SystemTime& time, std::u16string_view picture) const = 0;

    // The text lower-cased into `lower`, whose storage is reused; `text` must not lie in it.
    virtual void ToLowerInto(std::u16string_view text, std::u16string& lower) const = 0;
    std::u16string ToLower(std::u16string_view text) const {
        std::u16string lower;
        ToLowerInto(text, lower);
        return lower;
    }
    virtual uint32_t AnsiCodePage() const = 0;
};

// The locale of the user running the process.
const Locale& UserLocale();

// Names a picture needs.
struct LocaleNames {
    std::array<std::u16string, 7> days;  // Sunday first
    std::array<std::u16string, 7> shortDays;
    std::array<std::u16string, 12> months;  // January first
    std::array<std::u16string, 12> shortMonths;
    std::u16string am;
    std::u16string pm;
};

const LocaleNames& EnglishNames();

// One piece of a picture: a run of one picture letter (letter != 0, count its length) or
// literal text (letter == 0). `source` is the piece as written, quotes included.
struct PictureToken {
    char16_t letter = 0;
    int count = 0;
    std::u16string literal;
    std::u16string source;
};

std::vector<PictureToken> SplitPicture(std::u16string_view picture);
bool IsDateLetter(char16_t letter);  // d M y
bool IsTimeLetter(char16_t letter);  // h H m s t

// Writes a time with a picture and the given names; empty when the time is not a valid calendar
// time. The day of week is computed from the date, not taken from the record.
std::u16string FormatPicture(const SystemTime& time, std::u16string_view picture,
                             const LocaleNames& names);

// A locale whose every answer is set by hand; English (United States) until told otherwise.
// Lower-cases A-Z only.
class FixedLocale : public Locale {
  public:
    FixedLocale();

    std::u16string ShortDatePattern() const override { return shortDate_; }
    std::u16string TimePattern() const override { return time_; }
    std::u16string TimeSeparator() const override { return separator_; }
    std::u16string Format(const SystemTime& time, std::u16string_view picture) const override;
    void ToLowerInto(std::u16string_view text, std::u16string& lower) const override;
    uint32_t AnsiCodePage() const override { return codePage_; }

    void SetShortDatePattern(std::u16string_view pattern) { shortDate_ = pattern; }
    void SetTimePattern(std::u16string_view pattern) { time_ = pattern; }
    void SetTimeSeparator(std::u16string_view separator) { separator_ = separator; }
    void SetNames(const LocaleNames& names) { names_ = names; }
    void SetAnsiCodePage(uint32_t codePage) { codePage_ = codePage; }

  private:
    std::u16string shortDate_;
    std::u16string time_;
    std::u16string separator_;
    LocaleNames names_;
    uint32_t codePage_;
};

}  // namespace ql
