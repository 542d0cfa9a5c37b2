/*
 * Tests where form definition files are found. FindFormDefinitions tries the program folder first,
 * then the folder given by the previousProgramFolder callback, and returns the forms of the first
 * file that parses. The fixture makes both folders in a temporary directory, and Put writes a
 * one-form file whose form name shows which folder was used. Reading the folder out of an icon
 * entry is tested on its own.
 */
#include "legacy/definition_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "legacy/legacy_writer.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

class DefinitionSearchTest : public ::testing::Test {
  protected:
    DefinitionSearchTest() {
        std::filesystem::create_directory(dir_.Root() / "program");
        std::filesystem::create_directory(dir_.Root() / "old");
        search_.programFolder = dir_.Path(u"program");
        // The callback's folder ends in a separator, so the file name is appended directly.
        search_.previousProgramFolder = [this] { return dir_.Path(u"old") + u"/"; };
    }

    void Put(std::u16string_view folder, std::u16string_view formName) {
        test::WriteBytes(dir_.Path(std::u16string(folder) + u"/Forms.ccd"),
                         test::DefinitionFile({u"<MyForm>", std::u16string(formName), u"1000", u"1",
                                               u"1 QLF_DEFAULT A", u"<EndForm>"},
                                              false));
    }

    std::u16string Found(std::u16string_view fileName = u"Forms.ccd") {
        const auto forms = FindFormDefinitions(fileName, search_, Windows1252());
        return forms ? forms->at(0).name : u"(none)";
    }

    TempDir dir_;
    DefinitionSearch search_;
};

TEST_F(DefinitionSearchTest, TheProgramFolderComesFirst) {
    Put(u"program", u"new");
    Put(u"old", u"old");
    EXPECT_EQ(Found(), u"new");
}

TEST_F(DefinitionSearchTest, FallsBackToThePreviousProgramsFolder) {
    Put(u"old", u"old");
    EXPECT_EQ(Found(), u"old");
    // A file in the program folder that does not parse counts as missing.
    test::WriteBytes(dir_.Path(u"program/Forms.ccd"), {'x'});
    // The one-byte file here also stays in the program folder for the next check.
    EXPECT_EQ(Found(), u"old");
    // Only the name counts, whatever folder a damaged header puts before it.
    EXPECT_EQ(Found(u"..\\..\\Forms.ccd"), u"old");
}

TEST_F(DefinitionSearchTest, FindsNothingWhenNeitherFolderHasIt) {
    EXPECT_EQ(Found(), u"(none)");
    search_.previousProgramFolder = nullptr;
    EXPECT_EQ(Found(), u"(none)");
    Put(u"old", u"old");
    // With the callback null, only the program folder is searched, so the file in old is not
    // found.
    EXPECT_EQ(Found(), u"(none)");
    // An empty name finds nothing, even with a file present in old.
    EXPECT_EQ(Found(u""), u"(none)");
}

TEST(PreviousProgramTest, FolderFromTheIconRegistration) {
    EXPECT_EQ(PreviousProgramIconKey(), u"QuiverleafPro.Document\\DefaultIcon");
    // The folder runs up to and including the last backslash, after the quotes and the ",index"
    // are removed. With no backslash the result is empty.
    EXPECT_EQ(PreviousProgramFolderFromIcon(u"C:\\Old Prog\\old.exe,0"), u"C:\\Old Prog\\");
    EXPECT_EQ(PreviousProgramFolderFromIcon(u"\"C:\\Old\\old.exe\",1"), u"C:\\Old\\");
    EXPECT_EQ(PreviousProgramFolderFromIcon(u"old.exe"), u"");
}

}  // namespace
}  // namespace ql
