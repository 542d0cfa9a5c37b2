/*
 * Tests importing tab-separated tables into the wallet. DecodeTableText picks UTF-16, UTF-8 or a
 * code page from the file's leading bytes. TableGrid::Parse splits the text into rows and quoted
 * or plain cells. ImportTable turns each row under a "Card Name" header into a card in a new
 * folder, asking row by row and, from the tenth card on, offering to import the rest at once.
 * ScriptedQuestions answers and records the messages. Fault injection shows that a failed save
 * keeps none of the batch.
 */
#include "cards/table_import.h"

#include <gtest/gtest.h>

#include "base/file_faults.h"
#include "base/strings.h"
#include "base/text.h"
#include "scripted_questions.h"
#include "store/wallet_builder.h"

namespace ql {
namespace {

std::u16string S(int id) { return std::u16string(EnglishString(id)); }

// The rows of a grid as "cell|cell" texts.
std::vector<std::u16string> RowsOf(const TableGrid& grid) {
    std::vector<std::u16string> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        std::u16string row;
        for (int c = 0; c < grid.Columns(); ++c)
            row += (c ? u"|" : u"") + std::u16string(grid.Cell(r, c));
        rows.push_back(row);
    }
    return rows;
}

TEST(TableGrid, SplitsRowsAndCells) {
    struct Case {
        std::u16string_view text;
        std::vector<std::u16string> rows;
    };
    const Case cases[] = {
        {u"Card Name\tA\r\nx\t1\r\n", {u"Card Name|A", u"x|1"}},
        // The last row needs no line end; a lone CR ends a row too.
        {u"Card Name\tA\rx\t1\ry\t2", {u"Card Name|A", u"x|1", u"y|2"}},
        // A missing cell is empty; cells past the last column are dropped, not moved down.
        {u"Card Name\tA\tB\r\nx\r\ny\t1\t2\t3\t4\r\nz\t\t5\r\n",
         {u"Card Name|A|B", u"x||", u"y|1|2", u"z||5"}},
        // Quoted cells; in the second row the doubled quote stands for one, and the TAB lies
        // between the quotes.
        {u"\"Card Name\"\t\"A\r\n\"x\"\"\t\"\r\n", {u"Card Name|A", u"x\"\t|"}},
        // Unquoted cells lose one quote at each end.
        {u"Card Name\tA\r\nx\"\t\"y\r\n", {u"Card Name|A", u"x|y"}},
        // An LF inside a row belongs to its cell.
        {u"Card Name\tA\r\nx\ty\nz\r\n", {u"Card Name|A", u"x|y\nz"}},
        // In a file without CR an LF ends the row; a TAB at the end opens an empty cell.
        {u"Card Name\tA\nx\t1\ny\t", {u"Card Name|A", u"x|1", u"y|"}},
        // Quoted cells as spreadsheet programs write them: TABs, line breaks and doubled
        // quotes inside, in either kind of file.
        {u"Card Name\tA\tB\r\n\"x\"\t\"a\tb\"\t\"say \"\"hi\"\"\"\r\n\"l1\r\nl2\"\t\"\"\t3\r\n",
         {u"Card Name|A|B", u"x|a\tb|say \"hi\"", u"l1\r\nl2||3"}},
        {u"Card Name\tA\n\"x\"\t\"one\ntwo\"\n", {u"Card Name|A", u"x|one\ntwo"}},
        // A quote that closes nothing before a TAB or line end: read as an unquoted cell.
        {u"Card Name\tA\r\n\"Hi\" you\t\"x\r\n\"y\"z\t2\r\n",
         {u"Card Name|A", u"Hi\" you|x", u"y\"z|2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowsOf(TableGrid::Parse(c.text)), c.rows) << Utf16ToUtf8(c.text);
    }
    // Cells outside the grid read as empty instead of failing.
    const TableGrid grid = TableGrid::Parse(u"Card Name\tA\r\n");
    EXPECT_EQ(grid.Cell(5, 0), u"");
    EXPECT_EQ(grid.Cell(0, 7), u"");
}

TEST(TableGrid, KnowsACardTableAndItsCardRows) {
    struct Case {
        std::u16string_view text;
        bool cardTable;
        int cardRows;
    };
    // A card table needs a first header cell equal to "Card Name" in any case, at least one field
    // column and at least one card row. A row whose name is empty, like the "\t" row, is not
    // counted.
    const Case cases[] = {
        {u"Card Name\tA\r\nx\t1\r\n", true, 1},
        {u"card name\tA\r\nx\t1\r\n", true, 1},
        {u"CARD NAME\tA\r\nx\t1\r\ny\t2\r\n\t\r\n", true, 2},  // an empty last name: no card
        {u"Name\tA\r\nx\t1\r\n", false, 1},
        {u"Card Name\r\nx\r\n", false, 1},        // no field column
        {u"Card Name\tA\r\n", false, 0},          // no card row
        {u"Card Name\tA\nx\t1\n", true, 1},       // no CR at all: LF ends the rows
        {u"Card Name\tA\r\"x\ny\"\t1", true, 1},  // a quoted line break ends no row
        {u"", false, 0},
    };
    for (const Case& c : cases) {
        const TableGrid grid = TableGrid::Parse(c.text);
        EXPECT_EQ(grid.IsCardTable(), c.cardTable) << Utf16ToUtf8(c.text);
        EXPECT_EQ(grid.CardRows(), c.cardRows) << Utf16ToUtf8(c.text);
    }
}

TEST(TableGrid, ReadsUtf16AfterTheByteOrderMarkAndAnsiOtherwise) {
    // FF FE marks little-endian UTF-16. 'A',0 gives A and AC,20 gives U+20AC, while the final
    // single byte cannot form a unit and is dropped.
    const std::vector<uint8_t> utf16 = {0xFF, 0xFE, 'A', 0, 0xAC, 0x20, 'B'};  // odd byte dropped
    EXPECT_EQ(DecodeTableText(utf16, 1252), u"A\u20AC");
    const std::vector<uint8_t> ansi = {'A', 0x80, 0xE9, 0x81, 0xFF};
    // Without a byte-order mark, bytes go through code page 1252: 0x80 becomes the euro sign, and
    // 0x81, which that page leaves undefined, comes through as U+0081.
    EXPECT_EQ(DecodeTableText(ansi, 1252), u"A\u20AC\u00E9\u0081\u00FF");
    const std::vector<uint8_t> lone = {0xFF};
    // A single FF is too short to be a byte-order mark, so it is read as code page 1252.
    EXPECT_EQ(DecodeTableText(lone, 1252), u"\u00FF");
    const std::vector<uint8_t> utf8 = {0xEF, 0xBB, 0xBF, 'A', 0xE2, 0x82, 0xAC, 0xC3, 0xA9};
    // EF BB BF marks UTF-8. The rest decodes as UTF-8, not through the code page.
    EXPECT_EQ(DecodeTableText(utf8, 1252), u"A\u20AC\u00E9");
}

class TableImportTest : public WalletTest {
  protected:
    FixedLocale locale_;

    void SetUp() override {
        // The new folder's name ends with the date in this pattern.
        locale_.SetShortDatePattern(u"dd.MM.yy");
        CreateAndOpen();
    }

    // Writes FF FE, then each UTF-16 unit low byte first, to table.txt; a later call replaces the
    // earlier file.
    std::u16string WriteUtf16(std::u16string_view text) {
        std::vector<uint8_t> bytes = {0xFF, 0xFE};
        for (const char16_t c : text) {
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
        }
        const std::u16string path = dir_.Path(u"table.txt");
        WriteFileBytes(path, bytes);
        return path;
    }

    // n cards named c1..cn with one field.
    std::u16string WriteCards(int n) {
        // n rows named c1 to cn, each with x under Note, so answer scripts can be matched to card
        // names.
        std::u16string text = u"Card Name\tNote\r\n";
        for (int i = 1; i <= n; ++i) text += u"c" + Utf8ToUtf16(std::to_string(i)) + u"\tx\r\n";
        return WriteUtf16(text);
    }

    // Turns the imported item indexes into the names the wallet now holds.
    std::vector<std::u16string> Names(const TableImportResult& result) {
        std::vector<std::u16string> names;
        for (const int i : result.cards) names.push_back(wallet_.ItemAt(i)->GetName());
        return names;
    }
};

TEST_F(TableImportTest, EachRowBecomesACardInANewFolder) {
    const std::u16string path =
        WriteUtf16(u"Card Name\tUser\tPassword\r\nMail\tann\t\"s3cret\"\r\nBank\t\t42\r\n");
    // One yes per card; with only two cards the import-all question never comes.
    ScriptedQuestions user({ANSWER_YES, ANSWER_YES});
    const TableImportResult result = ImportTable(wallet_, path, user, locale_);
    ASSERT_EQ(result.status, TABLE_DONE);
    ASSERT_EQ(result.cards.size(), 2u);

    const ItemHeader* folder = wallet_.ItemAt(result.folderIndex);
    EXPECT_EQ(folder->Kind(), ITEM_FOLDER);
    EXPECT_TRUE(folder->ParentId().IsNone());
    // A string followed by the day in the dd.MM.yy pattern set in SetUp.
    EXPECT_EQ(folder->GetName(), S(22041) + u" 15.03.24");
    EXPECT_EQ(folder->Icon(), 72u);

    const auto card = wallet_.LoadCardAt(result.cards[0]);
    EXPECT_EQ(card->Header().ParentId(), folder->Id());
    EXPECT_EQ(card->Header().GetName(), u"Mail");
    EXPECT_EQ(card->Header().Icon(), 50u);
    ASSERT_EQ(card->FieldCount(), 2);
    EXPECT_EQ(card->FieldAt(0)->Type(), 15u);
    EXPECT_EQ(card->FieldAt(0)->Name(), u"User");
    EXPECT_EQ(card->FieldAt(0)->Value(), u"ann");
    EXPECT_EQ(card->FieldAt(1)->Name(), u"Password");
    // The quotes around s3cret are stripped as a quoted cell.
    EXPECT_EQ(card->FieldAt(1)->Value(), u"s3cret");
    // Bank's empty User cell still makes field 0, so Password stays field 1.
    EXPECT_EQ(wallet_.LoadCardAt(result.cards[1])->FieldAt(1)->Value(), u"42");

    // Two questions plus the closing message.
    ASSERT_EQ(user.said.size(), 3u);
    EXPECT_EQ(user.said[0].text,
              S(22072) + u"\n\n" + S(20518) + u": Mail\nUser: ann\nPassword: s3cret\n");
    EXPECT_EQ(user.said[0].caption, 20504);
    EXPECT_EQ(user.said[2].text, S(22075));
}

TEST_F(TableImportTest, AnAnsiTableIsReadThroughTheCodePage) {
    // Neither 0x93 nor 0x94 is an ASCII quote, so the cell is not unquoted; the expected text
    // matches code page 1252.
    const std::string ansi = "card name\tCaf\xE9\r\nMen\x80\t\x93x\x94\r\n";
    const std::u16string path = dir_.Path(u"ansi.txt");
    WriteFileBytes(path, std::vector<uint8_t>(ansi.begin(), ansi.end()));
    ScriptedQuestions user({ANSWER_YES});
    const TableImportResult result = ImportTable(wallet_, path, user, locale_);
    ASSERT_EQ(result.cards.size(), 1u);
    const auto card = wallet_.LoadCardAt(result.cards[0]);
    EXPECT_EQ(card->Header().GetName(), u"Men\u20AC");
    EXPECT_EQ(card->FieldAt(0)->Name(), u"Caf\u00E9");
    EXPECT_EQ(card->FieldAt(0)->Value(), u"\u201Cx\u201D");
}

// What a spreadsheet program saves as "Unicode text" (UTF-16, quoted cells, CR LF), and the
// same table as UTF-8 with a byte-order mark and LF line ends, give the same cards.
TEST_F(TableImportTest, ASpreadsheetsQuotedCellsImportAsTheyWereTyped) {
    const std::u16string table =
        u"Card Name\tNote\tPassword\r\n\"Mail\"\t\"first\tsecond\nthird\"\t\"say \"\"hi\"\"\"\r\n"
        u"Bank\tplain\t42\r\n";
    std::u16string lf = table;
    // Erasing the CR of every CR LF leaves LF line ends, including inside the quoted cell.
    for (std::size_t at; (at = lf.find(u"\r\n")) != std::u16string::npos;) lf.erase(at, 1);
    const std::string utf8 = "\xEF\xBB\xBF" + Utf16ToUtf8(lf);
    const std::u16string utf8Path = dir_.Path(u"table8.txt");
    WriteFileBytes(utf8Path, std::vector<uint8_t>(utf8.begin(), utf8.end()));
    // Both files must yield the same cards. The wallet keeps what earlier passes added, so cards
    // are found through the indexes each result returns.
    for (const std::u16string& path : {WriteUtf16(table), utf8Path}) {
        ScriptedQuestions user({ANSWER_YES, ANSWER_YES});
        const TableImportResult result = ImportTable(wallet_, path, user, locale_);
        ASSERT_EQ(result.status, TABLE_DONE);
        ASSERT_EQ(Names(result), (std::vector<std::u16string>{u"Mail", u"Bank"}));
        const auto mail = wallet_.LoadCardAt(result.cards[0]);
        ASSERT_EQ(mail->FieldCount(), 2);
        EXPECT_EQ(mail->FieldAt(0)->Value(), u"first\tsecond\nthird");
        EXPECT_EQ(mail->FieldAt(1)->Name(), u"Password");
        EXPECT_EQ(mail->FieldAt(1)->Value(), u"say \"hi\"");
        EXPECT_EQ(wallet_.LoadCardAt(result.cards[1])->FieldAt(1)->Value(), u"42");
    }
}

TEST_F(TableImportTest, AnswersDecideCardByCard) {
    struct Case {
        const char* what;
        int cards;
        std::deque<Answer> answers;
        std::vector<std::u16string> imported;
        TableImportStatus status;
    };
    // With ten cards, c1 to c4 are asked one by one, then before c5 comes the import-all question.
    // In the second ten-card case, no to it falls back to per-card questions: c5 yes, c6 to c9 no
    // and c10 yes, eleven answers in all. Nine cards never reach that question.
    const Case cases[] = {
        {"no skips, yes imports", 3, {ANSWER_NO, ANSWER_YES, ANSWER_NO}, {u"c2"}, TABLE_DONE},
        {"cancel stops", 3, {ANSWER_YES, ANSWER_CANCEL}, {u"c1"}, TABLE_CANCELLED},
        {"nine cards: never the import-all question",
         9,
         {ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO,
          ANSWER_YES},
         {u"c9"},
         TABLE_DONE},
        {"ten cards: all the rest from the fifth",
         10,
         {ANSWER_YES, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_YES},
         {u"c1", u"c5", u"c6", u"c7", u"c8", u"c9", u"c10"},
         TABLE_DONE},
        {"ten cards: asked once, then card by card",
         10,
         {ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_YES, ANSWER_NO, ANSWER_NO,
          ANSWER_NO, ANSWER_NO, ANSWER_YES},
         {u"c5", u"c10"},
         TABLE_DONE},
        {"ten cards: cancel at the import-all question",
         10,
         {ANSWER_YES, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_CANCEL},
         {u"c1"},
         TABLE_CANCELLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedQuestions user(c.answers);
        const TableImportResult result = ImportTable(wallet_, WriteCards(c.cards), user, locale_);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(Names(result), c.imported);
        // Every scripted answer was used, so no case passes with spare answers.
        EXPECT_TRUE(user.AllAnswered());
        // The closing message appears only when at least one card was imported.
        const bool told = !user.said.empty() && user.said.back().text == S(22075);
        EXPECT_EQ(told, !c.imported.empty());
    }
}

// The import is one batch: a disk that fills up at any write keeps none of its cards, and says
// so; the wallet, opened again, holds what it held before.
TEST_F(TableImportTest, AFullDiskAtAnyWriteKeepsNoCardOfTheImport) {
    // Twelve cards, enough to reach the import-all question.
    const std::u16string path = WriteCards(12);
    const int before = wallet_.ItemCount();
    for (int k = 1;; ++k) {
        SCOPED_TRACE(testing::Message() << "write " << k);
        FileFaults faults(k, FileFaults::Mode::DiskFull);
        faults.SkipFlushes();
        // Four cards one by one, then all the rest without asking.
        ScriptedQuestions user({ANSWER_YES, ANSWER_YES, ANSWER_YES, ANSWER_YES, ANSWER_YES});
        TableImportResult result;
        {
            ScopedFileFaults installed(faults);
            result = ImportTable(wallet_, path, user, locale_);
        }
        if (!faults.Fired()) {
            EXPECT_EQ(result.status, TABLE_DONE);
            EXPECT_EQ(result.cards.size(), 12u);
            // More than two writes before a clean run means at least the first two write failures
            // were exercised.
            EXPECT_GT(k, 2);
            break;
        }
        EXPECT_EQ(result.status, TABLE_SAVE_FAILED);
        EXPECT_TRUE(result.cards.empty());
        ASSERT_FALSE(user.said.empty());
        EXPECT_EQ(user.said.back().text, S(22076));
        EXPECT_EQ(user.said.back().caption, 20500);
        // Reopening from disk shows the failed batch left nothing in the file.
        wallet_.ReleaseWallet();
        ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
        EXPECT_EQ(wallet_.ItemCount(), before);
    }
}

TEST_F(TableImportTest, TheFifthCardsQuestionComesFirst) {
    // Four no answers skip c1 to c4; the fifth message is then the import-all question, and yes
    // imports c5 to c12 without further questions.
    ScriptedQuestions user({ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_NO, ANSWER_YES});
    (void)ImportTable(wallet_, WriteCards(12), user, locale_);
    ASSERT_GE(user.said.size(), 5u);
    EXPECT_EQ(user.said[4].text, S(22074));
    EXPECT_EQ(user.said.size(), 6u);  // then only the final message
}

TEST_F(TableImportTest, BadFilesAreRefusedAndAddNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int message;
    };
    const std::string other = "Name\tA\r\nx\t1\r\n";
    // An empty file and a file holding only the byte-order mark give the same message; a different
    // first header cell gives another.
    const Case cases[] = {
        {"empty", {}, 22070},
        {"other first cell", std::vector<uint8_t>(other.begin(), other.end()), 22071},
        {"only a byte-order mark", {0xFF, 0xFE}, 22070},
    };
    const int before = wallet_.ItemCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = dir_.Path(u"bad.txt");
        WriteFileBytes(path, c.bytes);
        ScriptedQuestions user;
        (void)ImportTable(wallet_, path, user, locale_);
        ASSERT_EQ(user.said.size(), 1u);
        EXPECT_EQ(user.said[0].text, S(c.message));
        EXPECT_EQ(user.said[0].caption, 20500);
    }
    ScriptedQuestions user;
    // A missing file returns TABLE_UNREADABLE; what it says to the user is not checked here.
    EXPECT_EQ(ImportTable(wallet_, dir_.Path(u"missing.txt"), user, locale_).status,
              TABLE_UNREADABLE);
    EXPECT_EQ(wallet_.ItemCount(), before);
}

TEST_F(TableImportTest, TheQuestionShowsFiveColumnsAtMost) {
    // Six columns, of which the question shows the name and A to D, five in all; E is left out and
    // S(22073) follows.
    const TableGrid grid = TableGrid::Parse(u"Card Name\tA\tB\tC\tD\tE\r\nx\t1\t2\t3\t4\t5\r\n");
    EXPECT_EQ(TableRowQuestion(grid, 1),
              S(22072) + u"\n\n" + S(20518) + u": x\nA: 1\nB: 2\nC: 3\nD: 4\n" + S(22073));
}

}  // namespace
}  // namespace ql
