// Which language module the program uses: module file names, the language ids read back from
// them, the start-up choice and the chooser's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace ql {

inline constexpr uint16_t kEnglishLanguageId = 1033;  // 0409, English (United States)
inline constexpr uint16_t kPrimaryLanguageEnglish = 0x09;
inline constexpr std::size_t kMaxLanguageModules = 32;
inline constexpr int kFirstNumberedString = 20000;  // a module that holds it is a string module

// "kestrelqlpro5desktop.exe.0409.mui" for 1033: four lower-case hexadecimal digits.
std::u16string LanguageModuleName(uint16_t languageId);

// The language id in a module's file name: the hexadecimal number after ".exe." (at most 31
// characters are looked at). Empty for names without ".exe" or without a number there.
std::optional<uint16_t> LanguageOfModule(std::u16string_view fileName);

// The ids of the modules among the file names of the program's folder, in listing order,
// at most kMaxLanguageModules.
std::vector<uint16_t> LanguagesOfModules(std::span<const std::u16string> fileNames);

// True when start-up has to ask the user for the language: no preference stored yet by this
// version of the program.
bool NeedsLanguageChoice(const Settings& settings);

// The modules to try in order: the preference (when set), then English.
std::vector<uint16_t> LanguageModuleCandidates(uint32_t langPref);

// The chooser's entry for a language: "German (Germany)", or the language name alone when the
// country name equals it or is already part of it.
std::u16string LanguageEntryText(std::u16string_view language, std::u16string_view country);

// Which entry the chooser selects first: `preset` when listed, else English (United States),
// else the last English entry, else the first; empty for an empty list.
std::optional<std::size_t> PreselectedLanguage(std::span<const uint16_t> languages,
                                               uint16_t preset);

}  // namespace ql
