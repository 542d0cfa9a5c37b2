/*
 * Tests the language-module helpers: naming a module file from a 16-bit language id in four
 * lower-case hex digits and parsing that id back, listing at most 32 ids from file names, deciding
 * from stored settings whether to ask for a language at start-up, the fallback order of modules,
 * and the chooser's entry text and preselection.
 */
#include "shell/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ql {
namespace {

TEST(Language, ModuleNamesCarryTheIdInLowerCaseHex) {
    EXPECT_EQ(LanguageModuleName(1033), u"kestrelqlpro5desktop.exe.0409.mui");
    EXPECT_EQ(LanguageModuleName(0x407), u"kestrelqlpro5desktop.exe.0407.mui");
    EXPECT_EQ(LanguageModuleName(0x80A), u"kestrelqlpro5desktop.exe.080a.mui");
    // 1033 is 0x409, so the decimal and hex ids name the same file. 0x3C0A round-trips with all
    // four digits in use.
    for (uint16_t id : {1033, 0x407, 0x80A, 0x3C0A}) {
        EXPECT_EQ(LanguageOfModule(LanguageModuleName(id)), id);
    }
}

TEST(Language, IdsAreReadFromModuleFileNames) {
    // Case and the base name don't matter. The name needs ".exe", then a non-zero hex id that fits
    // 16 bits, then ".mui".
    const struct {
        const char16_t* name;
        std::optional<uint16_t> id;
    } cases[] = {
        {u"KESTRELQLPRO5DESKTOP.EXE.0407.MUI", 0x407},
        {u"other.exe.0C0A.mui", 0xC0A},
        {u"kestrelqlpro5desktop.exe.mui", std::nullopt},   // no number
        {u"kestrelqlpro5desktop.0409.mui", std::nullopt},  // no ".exe"
        {u"kestrelqlpro5desktop.exe.0000.mui", std::nullopt},
        {u"kestrelqlpro5desktop.exe.10409.mui", std::nullopt},  // beyond 16 bits
        {u"x.exe", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageOfModule(c.name), c.id) << std::string(c.name, c.name + 5);
    }
}

TEST(Language, AtMostThirtyTwoModulesAreListed) {
    // readme.mui yields no id and is skipped. Of ids 1 to 40, only the first 32 in list order are
    // kept.
    std::vector<std::u16string> names = {u"readme.mui"};
    for (uint16_t id = 1; id <= 40; ++id) names.push_back(LanguageModuleName(id));
    const std::vector<uint16_t> languages = LanguagesOfModules(names);
    ASSERT_EQ(languages.size(), 32u);
    EXPECT_EQ(languages.front(), 1);
    EXPECT_EQ(languages.back(), 32);
}

TEST(Language, StartUpAsksUntilThisVersionStoredAPreference) {
    const struct {
        uint32_t version, langPref;
        bool asks;
    } cases[] = {
        {0, 0, true}, {507, 0, true}, {506, 0x407, true}, {507, 0x407, false}, {508, 1033, false}};
    for (const auto& c : cases) {
        Settings settings;
        settings.version = c.version;
        settings.langPref = c.langPref;
        EXPECT_EQ(NeedsLanguageChoice(settings), c.asks) << c.version << " " << c.langPref;
    }
    // The preferred module comes first with 1033 as fallback. For 1033 itself, or no preference
    // (0), 1033 is the only candidate.
    EXPECT_EQ(LanguageModuleCandidates(0x407), (std::vector<uint16_t>{0x407, 1033}));
    EXPECT_EQ(LanguageModuleCandidates(1033), (std::vector<uint16_t>{1033}));
    EXPECT_EQ(LanguageModuleCandidates(0), (std::vector<uint16_t>{1033}));
}

TEST(Language, ChooserEntriesNameTheCountryOnlyWhenItAddsSomething) {
    EXPECT_EQ(LanguageEntryText(u"Deutsch", u"Deutschland"), u"Deutsch (Deutschland)");
    EXPECT_EQ(LanguageEntryText(u"English (United States)", u"United States"),
              u"English (United States)");
    // The country in brackets is left out when the name already shows it.
    EXPECT_EQ(LanguageEntryText(u"Eesti", u"Eesti"), u"Eesti");
}

TEST(Language, ChooserPreselection) {
    const struct {
        std::vector<uint16_t> languages;
        uint16_t preset;
        std::optional<std::size_t> selected;
    } cases[] = {
        {{0x407, 1033}, 0, 1},          // English (United States)
        {{0x407, 1033}, 0x407, 0},      // the preset when listed
        {{0x407, 1033}, 0x40C, 1},      // a preset without a module
        {{0x809, 0x407, 0xC09}, 0, 2},  // the last English entry
        {{0x407, 0x40C}, 0, 0},         // else the first
        {{}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreselectedLanguage(c.languages, c.preset), c.selected)
            << c.languages.size() << " " << c.preset;
    }
}

}  // namespace
}  // namespace ql
