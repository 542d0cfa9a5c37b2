// Each German source file must carry exactly the ids of its English counterpart, every text with
// the same placeholders and line breaks in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace ql {
namespace {

// Maps id to text. Blank lines, lines starting with #, and lines without a tab are skipped, and a
// later line with the same id replaces an earlier one. A missing file fails the test and yields an
// empty map, which the caller catches for English.
std::map<int, std::string> ReadSource(const std::string& path) {
    std::map<int, std::string> entries;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        entries[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return entries;
}

// The printf conversions ("%02d", "%s", "%%") and escapes ("\n") of a text, in order.
std::string Placeholders(const std::string& text) {
    std::string out;
    // Stops one before the end, so a lone trailing % or backslash is not collected. A backslash
    // takes itself and the next character with no separator.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\') {
            out += text.substr(i++, 2);
        } else if (text[i] == '%') {
            // Flags and width, then length modifiers, are skipped, leaving end on the conversion
            // character. "%02d" gives "%02d " and "%%" gives "%% ".
            std::size_t end = i + 1;
            while (end < text.size() && std::strchr("-+ #0123456789.*", text[end])) ++end;
            while (end < text.size() && std::strchr("hljztL", text[end])) ++end;
            out += text.substr(i, end + 1 - i) + ' ';
            i = end;
        }
    }
    return out;
}

TEST(LanguageSources, PlaceholdersKeepTheirWholeConversion) {
    EXPECT_EQ(Placeholders("%02d:%s 100%% \\n%lu"), "%02d %s %% \\n%lu ");
    // The 0 flag is kept, so a changed padding counts as a mismatch.
    EXPECT_NE(Placeholders("%02d"), Placeholders("%2d"));
}

TEST(LanguageSources, GermanTextsMatchTheEnglishOnes) {
    // QL_SOURCE_DIR must be defined at build time, since the files are read from the source tree.
    const std::string root = QL_SOURCE_DIR "/resources/lang/";
    for (const char* file :
         {"shell.txt", "fields.txt", "forms.txt", "legacy.txt", "exchange.txt"}) {
        SCOPED_TRACE(file);
        const auto english = ReadSource(root + "0409/" + file);
        const auto german = ReadSource(root + "0407/" + file);
        ASSERT_FALSE(english.empty());
        for (const auto& [id, text] : english) {
            const auto found = german.find(id);
            if (found == german.end()) {
                ADD_FAILURE() << "no German text for " << id;
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << id;
            EXPECT_EQ(Placeholders(found->second), Placeholders(text)) << id;
        }
        // The reverse pass reports German ids that the English file lacks.
        for (const auto& entry : german) {
            EXPECT_TRUE(english.count(entry.first))
                << "German text without English: " << entry.first;
        }
    }
}

}  // namespace
}  // namespace ql
