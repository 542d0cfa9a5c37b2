/*
 * Tests the plain-text export of a wallet. WriteTextExport runs on a wallet built through the
 * WalletTest fixture, and its output file is compared byte for byte with lines built from English
 * strings and encoded by TextFileBytes. SetUp fixes the locale patterns and creates the wallet
 * before each test body, so header text and file names can be predicted. Helpers add cards with a
 * PIN field and attachments, and build the expected header and folder blocks. Further tests cover
 * rejected selections, injected file faults and the question that offers to open the written file.
 */
#include "cards/text_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_faults.h"
#include "base/strings.h"
#include "scripted_questions.h"
#include "store/wallet_builder.h"

namespace ql {
namespace {

// Copies the English text of a string id into an owned string, so callers can run replace on it.
std::u16string S(int id) { return std::u16string(EnglishString(id)); }

// The bytes of a text file as the export writes it: FF FE, then each line in UTF-16 LE + CR LF.
std::vector<uint8_t> TextFileBytes(const std::vector<std::u16string>& lines) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const std::u16string& line : lines) {
        // The CR LF goes after every line, the last one too, so an empty vector gives only the two
        // marker bytes.
        for (const char16_t c : line + u"\r\n") {
            // Low byte first: the line u"A" becomes FF FE 41 00 0D 00 0A 00.
            bytes.push_back(uint8_t(c & 0xFF));
            bytes.push_back(uint8_t(c >> 8));
        }
    }
    return bytes;
}

class TextExportTest : public WalletTest {
  protected:
    // Fixed patterns keep the expected header text the same whatever the machine's own locale is.
    FixedLocale locale_;
    // Export root in the fixture's temporary directory; the export writes into a subfolder of it
    // (see ExportFolder).
    std::u16string out_ = dir_.Path(u"out");

    void SetUp() override {
        locale_.SetShortDatePattern(u"dd.MM.yy");
        locale_.SetTimePattern(u"HH:mm:ss");
        CreateAndOpen();
    }

    // selected is a wallet item index; the default -1 selects nothing, which is what the
    // EXPORT_ALL calls pass.
    ExportOptions Options(int items, int selected = -1) {
        ExportOptions options;
        options.items = items;
        options.selected = selected;
        options.folder = out_;
        return options;
    }

    std::u16string ExportFolder() const { return JoinPath(out_, u"test"); }

    // Six lines: a title, then three strings in which only the first %s is filled (with "test",
    // path_ and the time stamp), then two blank lines.
    std::vector<std::u16string> FileHeader() const {
        return {S(22142),
                S(22143).replace(S(22143).find(u"%s"), 2, u"test"),
                S(22144).replace(S(22144).find(u"%s"), 2, path_),
                S(22145).replace(S(22145).find(u"%s"), 2, u"15.03.24  09:30"),
                u"",
                u""};
    }

    // A folder block is a blank line, then string 20516 and the path, framed above and below by
    // string 22138. Nested names are joined with " > ".
    std::vector<std::u16string> FolderBlock(const std::u16string& path) const {
        return {u"", S(22138), S(20516) + u": " + path, S(22138)};
    }

    // Three fields: a plain number, a PIN holding "12" and a named field with no value. The
    // expected output leaves out the empty one. Returns the index SaveCard gives, which the tests
    // use for selections and attachments.
    int AddPinCard(std::u16string_view name, int folder) {
        auto card = wallet_.NewCardRecord(IdAt(folder));
        card->Header().SetName(name);
        card->NewField(QLF_DEFAULT)->SetName(u"Number");
        card->FieldAt(0)->SetValue(u"4111");
        card->NewField(QLF_PIN)->SetName(u"PIN");
        card->FieldAt(1)->SetValue(u"12");
        card->NewField(QLF_DEFAULT)->SetName(u"Empty");
        return wallet_.SaveCard(*card);
    }

    // ASSERT in a void helper only returns from the helper, so the calling test goes on after a
    // failed add or update.
    void Attach(int index, std::u16string_view fileName, std::vector<uint8_t> data) {
        auto card = wallet_.LoadCardAt(index);
        CardAttachment attachment;
        attachment.fileName = fileName;
        attachment.data = std::move(data);
        ASSERT_GE(card->AddAttachment(attachment), 0);
        ASSERT_GE(wallet_.UpdateCard(*card), 0);
    }
};

// The whole wallet in tree order: folders before cards by name ignoring case, the forms folder
// last, every folder with its path, cards at the top level left out.
TEST_F(TextExportTest, WholeWalletMatchesTheFormatByteForByte) {
    const int bank = AddFolder(u"Bank");
    const int cards = AddFolder(u"cards", bank);
    AddCard(u"Account", bank, {u"DE00"});
    AddPinCard(u"Visa", cards);
    AddCard(u"blank", cards, {u""});
    AddFolder(u"archive");
    AddCard(u"Loose", -1, {u"x"});
    const int forms = wallet_.FormsFolderIndex();
    AddCard(u"Form", forms, {u"v"});
    const std::u16string formsName = wallet_.ItemAt(forms)->GetName();

    const TextExportResult result = WriteTextExport(wallet_, Options(EXPORT_ALL), locale_);
    EXPECT_EQ(result.path, JoinPath(ExportFolder(), u"test_15032024.txt"));
    // Four cards count. Loose sits at the top level and is left out of both the file and the
    // count.
    EXPECT_EQ(result.cards, 4);

    std::vector<std::u16string> lines = FileHeader();
    const auto add = [&](const std::vector<std::u16string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    // archive sorts before Bank because case is ignored. A folder with no cards prints only its
    // block.
    add(FolderBlock(u"archive"));
    add(FolderBlock(u"Bank"));
    add(FolderBlock(u"Bank > cards"));
    // blank's single value is empty, so no field lines follow, and string 22149 takes the place of
    // the closing blank line.
    add({S(22138), u"blank", S(22138), S(22149)});
    // Without includePasswords the two-digit PIN is written as eight asterisks, and the empty
    // field is dropped.
    add({S(22138), u"Visa", S(22138), u"Number: 4111", u"PIN: ********", u""});
    // Bank's own card comes after its subfolder and that subfolder's cards, because a folder's
    // subfolders are written before its cards.
    add({S(22138), u"Account", S(22138), u"Field 0: DE00", u""});
    // The forms folder comes last whatever its name.
    add(FolderBlock(formsName));
    add({S(22138), u"Form", S(22138), u"Field 0: v", u""});
    EXPECT_EQ(ReadFileBytes(result.path), TextFileBytes(lines));
}

TEST_F(TextExportTest, OneCardWithPasswordsAndAttachments) {
    const int folder = AddFolder(u"Bank");
    const int card = AddPinCard(u"A/B", folder);
    Attach(card, u"a.txt", {1, 2, 3});
    Attach(card, u"b.txt", {4});
    // Only the part after the last slash or backslash is kept, and the colon becomes an
    // underscore, giving 001_evil_1.bin.
    Attach(card, u"..\\sub/evil:1.bin", {5, 6});
    // A folder in the way of the second file: it is not saved and takes no number.
    std::filesystem::create_directories(
        std::filesystem::path(JoinPath(ExportFolder(), u"001_b.txt")));

    ExportOptions options = Options(EXPORT_CARD, card);
    options.includePasswords = true;
    options.includeAttachments = true;
    const TextExportResult result = WriteTextExport(wallet_, options, locale_);
    // The '/' in the card name becomes '_' in the file name.
    EXPECT_EQ(result.path, JoinPath(ExportFolder(), u"A_B_15032024.txt"));
    // Three attachments, but b.txt is blocked by the folder, so two are counted. The number 001
    // passes on to the next file.
    EXPECT_EQ(result.attachments, 2);

    std::vector<std::u16string> lines = FileHeader();
    // Each saved attachment adds one line, from string 22150 filled with the saved file's name,
    // after the card's blank line.
    for (const std::u16string& line :
         {S(22138), std::u16string(u"A/B"), S(22138), std::u16string(u"Number: 4111"),
          std::u16string(u"PIN: 12"), std::u16string(),
          S(22150).replace(S(22150).find(u"%s"), 2, u"000_a.txt"),
          S(22150).replace(S(22150).find(u"%s"), 2, u"001_evil_1.bin")})
        lines.push_back(line);
    EXPECT_EQ(ReadFileBytes(result.path), TextFileBytes(lines));
    // Attachment files hold the raw bytes with nothing added.
    EXPECT_EQ(ReadFileBytes(JoinPath(ExportFolder(), u"000_a.txt")),
              (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes(JoinPath(ExportFolder(), u"001_evil_1.bin")),
              (std::vector<uint8_t>{5, 6}));
}

TEST_F(TextExportTest, FolderWithItsSubtreeNumbersAttachmentsFromOne) {
    const int one = AddFolder(u"One");
    const int two = AddFolder(u"Two", one);
    const int three = AddFolder(u"Three", two);
    const int inner = AddCard(u"Inner", three, {u"i"});
    Attach(inner, u"x.bin", {7});
    AddCard(u"Plain", three, {u"p"});
    AddCard(u"Outside", one, {u"o"});

    ExportOptions options = Options(EXPORT_FOLDER, three);
    options.includeAttachments = true;
    const TextExportResult result = WriteTextExport(wallet_, options, locale_);
    EXPECT_EQ(result.path, JoinPath(ExportFolder(), u"Three_15032024.txt"));

    std::vector<std::u16string> lines = FileHeader();
    // Only the chosen folder's block is written, yet its path still names One and Two. Outside,
    // which lives in One, is left out. Numbering here starts at 001 rather than 000.
    for (const std::u16string& line :
         {std::u16string(), S(22138), S(20516) + u": One > Two > Three", S(22138), S(22138),
          std::u16string(u"Inner"), S(22138), std::u16string(u"Field 0: i"), std::u16string(),
          S(22150).replace(S(22150).find(u"%s"), 2, u"001_x.bin"), S(22138),
          std::u16string(u"Plain"), S(22138), std::u16string(u"Field 0: p"), std::u16string(),
          std::u16string()})
        lines.push_back(line);
    EXPECT_EQ(ReadFileBytes(result.path), TextFileBytes(lines));
}

TEST_F(TextExportTest, AFolderPathNamesTheNearestEightAncestors) {
    int folder = -1;
    // Each folder nests in the one before it; -1 makes a the top-level folder.
    for (char16_t c = u'a'; c <= u'j'; ++c) folder = AddFolder(std::u16string(1, c), folder);
    const TextExportResult result =
        WriteTextExport(wallet_, Options(EXPORT_FOLDER, folder), locale_);
    std::vector<std::u16string> lines = FileHeader();
    // j and its eight nearest ancestors, b through i. a, the ninth ancestor, is dropped.
    for (const std::u16string& line :
         {std::u16string(), S(22138), S(20516) + u": b > c > d > e > f > g > h > i > j", S(22138)})
        lines.push_back(line);
    EXPECT_EQ(ReadFileBytes(result.path), TextFileBytes(lines));
}

TEST_F(TextExportTest, ASelectionThatDoesNotFitWritesNothing) {
    const int folder = AddFolder(u"Bank");
    const int card = AddCard(u"Visa", folder, {u"1"});
    // A folder given as a card, a card given as a folder, and the form export of a plain card all
    // give an empty path.
    EXPECT_TRUE(WriteTextExport(wallet_, Options(EXPORT_CARD, folder), locale_).path.empty());
    EXPECT_TRUE(WriteTextExport(wallet_, Options(EXPORT_FOLDER, card), locale_).path.empty());
    EXPECT_TRUE(WriteTextExport(wallet_, Options(EXPORT_CARD_AS_FORM, card), locale_).path.empty());
    // An output folder below a file: the text file cannot be created.
    WriteFileBytes(dir_.Path(u"plain"), {1});
    ExportOptions options = Options(EXPORT_ALL);
    options.folder = dir_.Path(u"plain");
    EXPECT_TRUE(WriteTextExport(wallet_, options, locale_).path.empty());
    // None of the rejected exports above, which all targeted out_, may have created it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out_)));
}

// A write that fails anywhere leaves no text file behind; an attachment file is there whole or
// not at all, and only its own failure leaves the export reported as written.
TEST_F(TextExportTest, AFailedWriteLeavesNoPartOfAFile) {
    using Mode = FileFaults::Mode;
    const int folder = AddFolder(u"Bank");
    // Its bytes must appear in full, or not at all, whatever step fails.
    const std::vector<uint8_t> scan(5000, 7);
    Attach(AddCard(u"With a file", folder, {u"v"}), u"scan.bin", scan);
    // Enough text for the file to be written in several pieces.
    for (int i = 0; i < 40; ++i) AddCard(u"Card", folder, {std::u16string(1000, u'x')});
    ExportOptions options = Options(EXPORT_ALL);
    options.includeAttachments = true;
    const std::filesystem::path attachment(JoinPath(ExportFolder(), u"001_scan.bin"));
    // k picks the file step at which the fault is injected. k rises until a run finishes with no
    // fault fired, and that run must have succeeded.
    for (const Mode mode : {Mode::FailOnce, Mode::DiskFull}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", step " << k);
            // Each round starts with no output, so leftovers from the last round are not counted.
            std::filesystem::remove_all(std::filesystem::path(out_));
            FileFaults faults(k, mode);
            TextExportResult result;
            {
                // The scope removes the faults before the checks below read the files back.
                ScopedFileFaults installed(faults);
                result = WriteTextExport(wallet_, options, locale_);
            }
            if (!faults.Fired()) {
                EXPECT_FALSE(result.path.empty());
                EXPECT_EQ(ReadFileBytes(attachment.u16string()), scan);
                // A full export takes more than three steps that can fail, so the first values of
                // k always hit a fault.
                EXPECT_GT(k, 3);
                break;
            }
            // Every file left behind must be either the whole attachment or the text file named in
            // the result.
            int files = 0;
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::filesystem::path(ExportFolder()))) {
                ++files;
                if (entry.path() == attachment) {
                    EXPECT_EQ(ReadFileBytes(attachment.u16string()), scan);
                } else {
                    EXPECT_EQ(entry.path().u16string(), result.path);
                }
            }
            // Only a failed attachment leaves a text file, and then the text file alone.
            if (!result.path.empty()) {
                EXPECT_EQ(files, 1);
            }
        }
    }
}

TEST_F(TextExportTest, OffersToOpenTheFile) {
    for (const Answer answer : {ANSWER_YES, ANSWER_NO}) {
        ScriptedQuestions user({answer});
        // ExportText asks exactly one question after writing.
        const std::u16string path = ExportText(wallet_, Options(EXPORT_ALL), user, locale_);
        ASSERT_EQ(user.said.size(), 1u);
        // The message is two strings with a blank line between them.
        EXPECT_EQ(user.said[0].text, S(22146) + u"\n\n" + S(22147));
        EXPECT_EQ(user.said[0].caption, 20001);
        // Only a yes opens anything, and it opens the path that was returned.
        EXPECT_EQ(user.opened,
                  answer == ANSWER_YES ? std::vector{path} : std::vector<std::u16string>{});
    }
}

}  // namespace
}  // namespace ql
