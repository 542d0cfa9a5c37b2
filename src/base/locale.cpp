/*
 * Formats a SystemTime by a picture string. SplitPicture cuts the picture into runs of one picture
 * letter, quoted literals and plain text, and FormatToken turns each run into digits, a name or
 * the AM/PM designator taken from a LocaleNames set. FormatPicture joins the pieces and gives an
 * empty string for a time ToFileTime refuses. FixedLocale fixes a US English short date, time
 * picture, names and code page 1252, so its results do not depend on the machine.
 */
#include "base/locale.h"

#include "base/text.h"

namespace ql {
namespace {

constexpr char16_t kQuote = u'\'';

bool IsPictureLetter(char16_t c) { return IsDateLetter(c) || IsTimeLetter(c); }

// Reads a quoted piece starting at the opening quote; "''" stands for one quote.
std::size_t ReadQuoted(std::u16string_view picture, std::size_t at, PictureToken& token) {
    std::size_t i = at + 1;
    if (i < picture.size() && picture[i] == kQuote) {  // '' outside quotes: one quote
        token.literal += kQuote;
        return i + 1;
    }
    while (i < picture.size()) {
        if (picture[i] == kQuote) {
            // Inside quotes a doubled quote is one quote and the piece goes on: 'it''s' gives
            // it's.
            if (i + 1 < picture.size() && picture[i + 1] == kQuote) {
                token.literal += kQuote;
                i += 2;
                continue;
            }
            return i + 1;
        }
        token.literal += picture[i++];
    }
    return i;  // an unclosed quote runs to the end
}

// Digits are built from the right, so 0 still gives "0", and zeros pad to minDigits: Number(7, 2)
// gives "07".
std::u16string Number(int value, int minDigits) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (int(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
    return digits;
}

std::u16string FormatToken(const SystemTime& t, const PictureToken& token,
                           const LocaleNames& names) {
    const int n = token.count;
    // Hours 0 and 12 both show as 12; hours 0 to 11 take the AM name.
    const int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    const std::u16string& designator = t.wHour < 12 ? names.am : names.pm;
    switch (token.letter) {
        case u'd':
            if (n <= 2) return Number(t.wDay, n);
            // One or two letters give the day number, three the short weekday name and four or
            // more the full name.
            return (n == 3 ? names.shortDays : names.days)[DayOfWeek(t.wYear, t.wMonth, t.wDay)];
        case u'M':
            if (n <= 2) return Number(t.wMonth, n);
            // Months run 1 to 12, hence the minus one into the name arrays.
            return (n == 3 ? names.shortMonths : names.months)[t.wMonth - 1];
        case u'y':
            // One or two letters keep the last two digits (2005 gives 5 with y, 05 with yy); three
            // or more give the whole year.
            return n <= 2 ? Number(t.wYear % 100, n) : Number(t.wYear, 1);
        case u'h':
            return Number(hour12, n >= 2 ? 2 : 1);
        case u'H':
            return Number(t.wHour, n >= 2 ? 2 : 1);
        case u'm':
            return Number(t.wMinute, n >= 2 ? 2 : 1);
        case u's':
            return Number(t.wSecond, n >= 2 ? 2 : 1);
        case u't':
            // One t gives only the designator's first character; tt or more gives all of it.
            return n == 1 ? designator.substr(0, 1) : designator;
        default:
            // Quoted and plain literal tokens never set a letter, so they land here and give their
            // text.
            return token.literal;
    }
}

}  // namespace

bool IsDateLetter(char16_t c) { return c == u'd' || c == u'M' || c == u'y'; }

bool IsTimeLetter(char16_t c) {
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't';
}

std::vector<PictureToken> SplitPicture(std::u16string_view picture) {
    std::vector<PictureToken> tokens;
    std::size_t i = 0;
    while (i < picture.size()) {
        const std::size_t start = i;
        PictureToken token;
        const char16_t c = picture[i];
        if (IsPictureLetter(c)) {
            token.letter = c;
            while (i < picture.size() && picture[i] == c) ++i;
            token.count = int(i - start);
        } else if (c == kQuote) {
            i = ReadQuoted(picture, i, token);
        } else {
            // Plain text runs up to the next picture letter or quote, so letters other than d M y
            // h H m s t are copied as they are.
            while (i < picture.size() && !IsPictureLetter(picture[i]) && picture[i] != kQuote) {
                token.literal += picture[i++];
            }
        }
        // source keeps the exact characters the token came from, quotes included.
        token.source = picture.substr(start, i - start);
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::u16string FormatPicture(const SystemTime& time, std::u16string_view picture,
                             const LocaleNames& names) {
    if (!ToFileTime(time)) return {};
    std::u16string text;
    for (const PictureToken& token : SplitPicture(picture)) text += FormatToken(time, token, names);
    return text;
}

const LocaleNames& EnglishNames() {
    static const LocaleNames names{
        {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
        {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
        {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
         u"September", u"October", u"November", u"December"},
        {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
         u"Dec"},
        u"AM",
        u"PM",
    };
    return names;
}

FixedLocale::FixedLocale()
    : shortDate_(u"M/d/yyyy"),
      time_(u"h:mm:ss tt"),
      separator_(u":"),
      names_(EnglishNames()),
      codePage_(1252) {}

std::u16string FixedLocale::Format(const SystemTime& time, std::u16string_view picture) const {
    return FormatPicture(time, picture, names_);
}

void FixedLocale::ToLowerInto(std::u16string_view text, std::u16string& lower) const {
    lower.assign(text);
    // Each character is lowered on its own, so the result has the same length as the text.
    for (char16_t& c : lower) c = AsciiLower(c);
}

}  // namespace ql
