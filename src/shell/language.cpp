/*
 * Maps language ids to module file names and back, and makes the start-up language decisions.
 * LanguageOfModule reads the hexadecimal id after ".exe." in a file name, LanguagesOfModules
 * collects those ids from a folder listing, and PreselectedLanguage picks the chooser's first
 * entry from them. NeedsLanguageChoice and LanguageModuleCandidates read the stored preference to
 * decide whether to ask and which modules to try.
 */
#include "shell/language.h"

#include "base/text.h"
#include "base/version.h"

namespace ql {
namespace {

constexpr std::size_t kMaxLanguageText = 31;

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    const char16_t lower = AsciiLower(c);
    if (lower >= u'a' && lower <= u'f') return lower - u'a' + 10;
    return -1;
}

// The bound i + part.size() <= text.size() avoids unsigned underflow when part is longer than
// text; an empty part matches at 0.
std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (EqualsIgnoreAsciiCase(text.substr(i, part.size()), part)) return i;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::u16string LanguageModuleName(uint16_t languageId) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string hex(4, u'0');
    // Fills the digits from right to left, one nibble each: 1033 is 0x409, which gives "0409".
    for (int i = 3; i >= 0; --i, languageId >>= 4) hex[i] = kDigits[languageId & 0xF];
    return u"kestrelqlpro5desktop.exe." + hex + u".mui";
}

std::optional<uint16_t> LanguageOfModule(std::u16string_view fileName) {
    const std::size_t exe = FindIgnoringCase(fileName, u".exe");
    // The +5 skips ".exe" and the character after it; a name that ends right there has no id.
    if (exe == std::u16string_view::npos || exe + 5 > fileName.size()) return std::nullopt;
    const std::u16string_view text = fileName.substr(exe + 5, kMaxLanguageText);
    uint32_t value = 0;
    std::size_t digits = 0;
    // Example "x.exe.0409.mui": the digits 0, 4, 0 and 9 give 0x409 = 1033, and the '.' stops the
    // scan.
    for (; digits < text.size() && HexDigit(text[digits]) >= 0; ++digits) {
        value = value * 16 + static_cast<uint32_t>(HexDigit(text[digits]));
        // Checking after every digit keeps value at most 0xFFFF * 16 + 15, so it cannot overflow.
        if (value > 0xFFFF) return std::nullopt;
    }
    if (digits == 0 || value == 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::vector<uint16_t> LanguagesOfModules(std::span<const std::u16string> fileNames) {
    std::vector<uint16_t> languages;
    for (const std::u16string& name : fileNames) {
        // The cap is checked before parsing, so names without an id do not count toward it.
        if (languages.size() == kMaxLanguageModules) break;
        if (const auto language = LanguageOfModule(name)) languages.push_back(*language);
    }
    return languages;
}

bool NeedsLanguageChoice(const Settings& settings) {
    // A preference saved by an older version of the program makes start-up ask again.
    return settings.version < static_cast<uint32_t>(kVersionNumber) || settings.langPref == 0;
}

std::vector<uint16_t> LanguageModuleCandidates(uint32_t langPref) {
    std::vector<uint16_t> candidates;
    // A preference of 1031 gives {1031, 1033}. A preference of 0, a value above 0xFFFF, or 1033
    // itself gives only {1033}, so English is never listed twice.
    if (langPref != 0 && langPref <= 0xFFFF && langPref != kEnglishLanguageId) {
        candidates.push_back(static_cast<uint16_t>(langPref));
    }
    candidates.push_back(kEnglishLanguageId);
    return candidates;
}

std::u16string LanguageEntryText(std::u16string_view language, std::u16string_view country) {
    // The containment test is case-sensitive.
    if (country.empty() || language.find(country) != std::u16string_view::npos) {
        return std::u16string(language);
    }
    return std::u16string(language) + u" (" + std::u16string(country) + u")";
}

std::optional<std::size_t> PreselectedLanguage(std::span<const uint16_t> languages,
                                               uint16_t preset) {
    if (languages.empty()) return std::nullopt;
    std::optional<std::size_t> english, lastEnglish;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // A preset of 0 never matches, so the English fallbacks decide.
        if (preset != 0 && languages[i] == preset) return i;
        if (languages[i] == kEnglishLanguageId && !english) english = i;
        // The low ten bits hold the primary language, so 2057 (0x809) also counts as English.
        // Later matches overwrite earlier ones, which keeps the last.
        if ((languages[i] & 0x3FF) == kPrimaryLanguageEnglish) lastEnglish = i;
    }
    if (english) return english;
    if (lastEnglish) return lastEnglish;
    return 0;
}

}  // namespace ql
