// The shell's German texts must cover its English ones, with the same placeholders.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace ql {
namespace {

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

// The printf placeholders and line breaks of a text, in order.
std::string Placeholders(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' || text[i] == '\\') out += text.substr(i, 2);
    }
    return out;
}

TEST(LanguageSources, GermanShellTextsCoverTheEnglishOnes) {
    const std::string root = QL_SOURCE_DIR "/resources/lang/";
    const auto english = ReadSource(root + "0409/shell.txt");
    const auto german = ReadSource(root + "0407/shell.txt");
    ASSERT_FALSE(english.empty());
    for (const auto& [id, text] : english) {
        const auto found = german.find(id);
        ASSERT_NE(found, german.end()) << id;
        EXPECT_FALSE(found->second.empty()) << id;
        EXPECT_EQ(Placeholders(found->second), Placeholders(text)) << id;
    }
    EXPECT_EQ(german.size(), english.size());
}

}  // namespace
}  // namespace ql
