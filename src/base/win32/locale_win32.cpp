/*
 * Puts the Locale interface onto the user's default locale settings. Format splits the picture
 * into alternating runs of date and time letters and hands each run to the system date or time
 * formatter, then joins the results. A time that fails ToFileTime formats as empty text.
 * ToLowerInto maps case through the system, keeping the input when mapping fails. The pattern
 * getters read locale strings into a fixed buffer, and UserLocale hands out one function-local
 * static instance.
 */
#include <windows.h>

#include "base/locale.h"

namespace ql {
namespace {

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string FromWide(const wchar_t* text, int length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), std::size_t(length));
}

SYSTEMTIME ToWin32(const SystemTime& t) {
    return SYSTEMTIME{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                      t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
}

// A picture mixes date and time letters, but the system formats them with two functions: each
// run of date letters (with the literals around it) goes to the date formatter, each run of time
// letters to the time formatter.
struct Segment {
    bool time = false;
    std::u16string picture;
};

std::vector<Segment> SplitSegments(std::u16string_view picture) {
    // Starts with one segment, so literals before the first letter join that letter's run; a
    // picture with no letters stays one date segment.
    std::vector<Segment> segments(1);
    bool classified = false;
    for (const PictureToken& token : SplitPicture(picture)) {
        if (token.letter != 0) {
            const bool time = IsTimeLetter(token.letter);
            // A new segment starts only when the letter kind changes, so literals between runs
            // stay with the run before them. For example, "d.M. HH:mm" gives the date part "d.M. "
            // and the time part "HH:mm".
            if (classified && time != segments.back().time) segments.emplace_back();
            segments.back().time = time;
            classified = true;
        }
        segments.back().picture += token.source;
    }
    return segments;
}

std::u16string FormatSegment(const SYSTEMTIME& st, const Segment& segment) {
    const wchar_t* picture = Wide(segment.picture);
    // The first call, with no buffer, returns the needed size including the terminating null.
    const int size = segment.time
                         ? ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, nullptr, 0)
                         : ::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, nullptr, 0);
    if (size <= 0) return {};
    std::wstring buffer(std::size_t(size), L'\0');
    const int written =
        segment.time ? ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, buffer.data(), size)
                     : ::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, buffer.data(), size);
    // `written` counts the terminating null, which is dropped here.
    return written > 0 ? FromWide(buffer.data(), written - 1) : std::u16string();
}

class Win32Locale : public Locale {
  public:
    std::u16string ShortDatePattern() const override { return Info(LOCALE_SSHORTDATE); }
    std::u16string TimePattern() const override { return Info(LOCALE_STIMEFORMAT); }
    std::u16string TimeSeparator() const override { return Info(LOCALE_STIME); }

    std::u16string Format(const SystemTime& time, std::u16string_view picture) const override {
        // Invalid dates return empty text here before any formatter is called.
        if (!ToFileTime(time)) return {};
        const SYSTEMTIME st = ToWin32(time);
        std::u16string text;
        for (const Segment& segment : SplitSegments(picture)) text += FormatSegment(st, segment);
        return text;
    }

    void ToLowerInto(std::u16string_view text, std::u16string& lower) const override {
        // Lower-casing keeps the length, so the text is mapped straight into `lower`; should the
        // system want more room, it is asked how much.
        lower.assign(text);
        if (text.empty()) return;
        const auto* source = reinterpret_cast<const wchar_t*>(text.data());
        const int length = int(text.size());
        // The fast path counts only when exactly `length` characters come back; any other result
        // falls through to asking for the size.
        if (::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, source, length,
                           reinterpret_cast<wchar_t*>(lower.data()), length) == length)
            return;
        const int size =
            ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, source, length, nullptr, 0);
        // When the size cannot be had, the text is kept unchanged rather than left half-mapped.
        if (size <= 0) {
            lower.assign(text);
            return;
        }
        lower.resize(std::size_t(size));
        const int written = ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, source, length,
                                           reinterpret_cast<wchar_t*>(lower.data()), size);
        if (written > 0)
            lower.resize(std::size_t(written));
        else
            lower.assign(text);
    }

    uint32_t AnsiCodePage() const override { return ::GetACP(); }

  private:
    static std::u16string Info(LCTYPE type) {
        wchar_t buffer[128] = {};
        const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
        // The returned length includes the terminator; a value too long for 128 characters makes
        // the call fail, giving an empty string.
        return length > 0 ? FromWide(buffer, length - 1) : std::u16string();
    }
};

}  // namespace

const Locale& UserLocale() {
    static const Win32Locale locale;
    return locale;
}

}  // namespace ql
