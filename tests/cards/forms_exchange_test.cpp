/*
 * Drives the forms exchange end to end between the fixture's two wallets. ExportForm writes a card
 * of the source wallet to a forms file in a folder and returns its path, or an empty path on
 * failure. ImportFormsFile and FormsFilePreview then read that path, so every import or preview
 * here depends on an export that worked. ScriptedQuestions supplies the user's answers and records
 * every message in `said`, and the tests compare those texts with English strings looked up by id
 * and the captions by number. ScopedFileFaults makes chosen file operations fail, to check what a
 * broken export leaves on disk.
 */
#include "cards/forms_exchange.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_faults.h"
#include "base/strings.h"
#include "base/text.h"
#include "cards/field_display.h"
#include "forms_exchange_fixture.h"
#include "scripted_questions.h"
#include "store/wallet_builder.h"

namespace ql {
namespace {

// Copies the English text of a string id into an owned string, so expected messages can be built
// with +.
std::u16string S(int id) { return std::u16string(EnglishString(id)); }

class FormsFlowTest : public FormsExchangeTest {
  protected:
    // Exports with a fixed author and description, which the import and preview tests expect to
    // read back. A successful export tells the user exactly one thing; checking that here puts the
    // check on every caller.
    std::u16string Export(int index, bool excludeData, std::u16string_view folder = u"out") {
        ScriptedQuestions user;
        FormExportOptions options;
        options.folder = dir_.Path(folder);
        options.excludeData = excludeData;
        options.author = u"Ann";
        options.description = u"Cards of my bank";
        const std::u16string path = ExportForm(source_, index, options, user);
        EXPECT_EQ(user.said.size(), 1u);
        return path;
    }
};

// A form travels from one wallet to another with its names, types, lists, colours and icon;
// its data (values, attachments, background image, sound) travels too unless it is excluded:
// sharing a form must not leak documents.
TEST_F(FormsFlowTest, FormTravelsBetweenWallets) {
    // Both passes run against the same two wallets, so each pass adds a card named Visa to each
    // wallet. The count of two after reopening depends on both passes.
    for (const bool excludeData : {false, true}) {
        SCOPED_TRACE(excludeData ? "values excluded" : "values included");
        const int index = AddRichCard(u"Visa");
        const std::u16string path = Export(index, excludeData);
        // One yes answers the only question the import asks. A second question would find the
        // script empty and fail the test.
        ScriptedQuestions user({ANSWER_YES});
        const FormImport imported = ImportFormsFile(target_, path, user, locale_);
        ASSERT_EQ(imported.status, FORM_IMPORTED);

        const auto original = source_.LoadCardAt(index);
        const auto card = target_.LoadCardAt(imported.index);
        ASSERT_TRUE(card);
        // The copy goes into the target's forms folder with a new id, not into the source's folder
        // or under the source card's id.
        EXPECT_EQ(card->Header().ParentId(), target_.FormsFolder()->Id());
        EXPECT_NE(card->Header().Id(), original->Header().Id());
        EXPECT_EQ(card->Header().GetName(), u"Visa");
        EXPECT_EQ(std::vector<uint8_t>(card->Header().CustomIconBytes().begin(),
                                       card->Header().CustomIconBytes().end()),
                  (std::vector<uint8_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(card->Display(), original->Display());
        EXPECT_EQ(card->AttachmentCount(), excludeData ? 0 : 1);
        EXPECT_EQ(card->Image().has_value(), !excludeData);
        EXPECT_EQ(card->Sound().has_value(), !excludeData);
        ASSERT_EQ(card->FieldCount(), original->FieldCount());
        for (int i = 0; i < card->FieldCount(); ++i) {
            const CardField& got = *card->FieldAt(i);
            const CardField& was = *original->FieldAt(i);
            EXPECT_EQ(got.Name(), was.Name());
            EXPECT_EQ(got.Type(), was.Type());
            // Entries hold the selection list, which travels even when values are excluded.
            EXPECT_EQ(got.Entries(), was.Entries());
            if (excludeData) {
                // DisplayValue covers every field kind the same way, including the date field,
                // whose value is not compared through Value.
                EXPECT_EQ(DisplayValue(got, locale_), u"") << i;
            } else {
                EXPECT_EQ(got.Value(), was.Value()) << i;
                EXPECT_EQ(got.DateTime(), was.DateTime()) << i;
            }
        }
    }
    // The new forms are in the other wallet's file, under its key.
    const std::u16string path = target_.WalletPath();
    // Closing and reopening with the password makes the count below come from the wallet file, not
    // from memory.
    ASSERT_EQ(target_.CloseWallet(true), CLOSE_OK);
    ASSERT_EQ(target_.OpenWallet(path, u"secret", false), OPEN_OK);
    int forms = 0;
    // The comparison adds 1 for each item named Visa.
    for (int i = 0; i < target_.ItemCount(); ++i) forms += target_.ItemAt(i)->GetName() == u"Visa";
    EXPECT_EQ(forms, 2);
}

TEST_F(FormsFlowTest, ExportNamesTheFileAfterTheCardAndTheDayAndReplacesIt) {
    const int index = AddRichCard(u"A/B:C");
    const std::u16string first = Export(index, false);
    // The forbidden characters / and : each become an underscore. The fixture clock's day is then
    // appended as two-digit day, two-digit month and four-digit year with no separators, followed
    // by .qlx.
    EXPECT_EQ(first, JoinPath(dir_.Path(u"out"), u"A_B_C_05122026.qlx"));
    const std::size_t withValues = ReadFileBytes(first).size();
    const std::u16string second = Export(index, true);
    EXPECT_EQ(second, first);
    // The second file is written without values, so it is shorter. If the old file had only been
    // overwritten in place, its longer tail would remain and the size would not shrink.
    EXPECT_LT(ReadFileBytes(second).size(), withValues);  // replaced, not overwritten in part
    // Exactly one entry in the folder: the second export reused the first file's name instead of
    // adding a file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path(u"out")),
                            std::filesystem::directory_iterator()),
              1);
    // The date comes from the time argument, not from the clock, so the name can be derived
    // without a wallet.
    EXPECT_EQ(FormsFileName(u"x?\"<>|*\\", MakeTime(2027, 1, 2)), u"x________02012027.qlx");
}

TEST_F(FormsFlowTest, ExportTellsHowItWent) {
    const int index = AddRichCard(u"Visa");
    ScriptedQuestions user;
    FormExportOptions options;
    options.folder = dir_.Path(u"out");
    EXPECT_FALSE(ExportForm(source_, index, options, user).empty());
    // A folder below a file can be neither created nor written into.
    WriteFileBytes(dir_.Path(u"plain"), {1});
    // The folder would lie below a plain file, so it can be neither created nor written, and the
    // export returns an empty path.
    options.folder = JoinPath(dir_.Path(u"plain"), u"sub");
    EXPECT_TRUE(ExportForm(source_, index, options, user).empty());
    // The same ScriptedQuestions collects both exports: the success message first, then the
    // failure message, each with its own caption.
    ASSERT_EQ(user.said.size(), 2u);
    EXPECT_EQ(user.said[0].text, S(22020));
    EXPECT_EQ(user.said[0].caption, 20505);
    EXPECT_EQ(user.said[1].text, S(23017));
    EXPECT_EQ(user.said[1].caption, 20500);
    // A folder is no card: nothing happens.
    EXPECT_TRUE(ExportForm(source_, source_.ParentIndexOf(index), options, user).empty());
}

// A write that fails anywhere leaves no forms file behind, and the failure is told.
TEST_F(FormsFlowTest, AFailedWriteLeavesNoFormsFile) {
    using Mode = FileFaults::Mode;
    const int index = AddRichCard(u"Visa");
    const std::u16string out = dir_.Path(u"out");
    // For each fault mode the fault is placed at step 1, 2, 3 and so on. The loop ends at the
    // first k where the fault never fires, meaning k lies past the export's last file operation.
    for (const Mode mode : {Mode::FailOnce, Mode::DiskFull}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", step " << k);
            // The folder is emptied before each attempt, so the emptiness check below refers to
            // this attempt alone.
            std::filesystem::remove_all(std::filesystem::path(out));
            ScriptedQuestions user;
            FormExportOptions options;
            options.folder = out;
            FileFaults faults(k, mode);
            std::u16string path;
            {
                // The inner scope removes the faults before the checks below touch the file
                // system.
                ScopedFileFaults installed(faults);
                path = ExportForm(source_, index, options, user);
            }
            if (!faults.Fired()) {
                EXPECT_FALSE(path.empty());
                // More than two steps before a clean run means that at least steps 1 and 2 were
                // tried as failures.
                EXPECT_GT(k, 2);
                break;
            }
            EXPECT_TRUE(path.empty());
            // std::filesystem::is_empty throws on a missing path, so this check also requires the
            // export to leave the folder in place.
            EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(out)));
            ASSERT_EQ(user.said.size(), 1u);
            EXPECT_EQ(user.said[0].text, S(23017));
        }
    }
}

TEST_F(FormsFlowTest, ImportAsksWithTheFormsDescriptionAndNoAddsNothing) {
    // Thirty characters is longer than the question shows. The expected text keeps the first 28
    // and adds "...", so 28 characters plus the dots appear.
    const std::u16string name = u"A name of thirty characters!!!";
    ASSERT_EQ(name.size(), 30u);
    const std::u16string path = Export(AddRichCard(name), false);
    const int before = target_.ItemCount();
    ScriptedQuestions user({ANSWER_NO});
    EXPECT_EQ(ImportFormsFile(target_, path, user, locale_).status, FORM_DECLINED);
    EXPECT_EQ(target_.ItemCount(), before);
    ASSERT_EQ(user.said.size(), 1u);
    // Lines are joined with \n. The date is the export day in the fixed locale's short form, and
    // the author and description come from Export.
    EXPECT_EQ(user.said[0].text, S(22025) + u"\n\n" + S(22026) + u" " + name.substr(0, 28) +
                                     u"...\n" + S(22027) + u" Cards of my bank\n" + S(22028) +
                                     u" Ann\n" + S(22029) + u" 12/5/2026");
    EXPECT_EQ(user.said[0].caption, 20504);

    // A file that is not a forms file is refused without a word.
    ScriptedQuestions silent;
    // The wallet's own file is not a forms file. It is refused with FORM_UNREADABLE and nothing is
    // asked or told.
    EXPECT_EQ(ImportFormsFile(target_, target_.WalletPath(), silent, locale_).status,
              FORM_UNREADABLE);
    EXPECT_TRUE(silent.said.empty());
}

TEST_F(FormsFlowTest, PreviewListsTheFirst15FieldNames) {
    auto card = source_.NewCardRecord(ItemId{});
    card->Header().SetName(u"Wide");
    // Twenty fields, of which the preview lists only the first fifteen.
    for (int i = 1; i <= 20; ++i)
        card->NewField(QLF_DEFAULT)->SetName(u"F" + Utf8ToUtf16(std::to_string(i)));
    const int wide = source_.SaveCard(*card);
    auto bare = source_.NewCardRecord(ItemId{});
    // This card has no name and no fields.
    const int empty = source_.SaveCard(*bare);

    std::u16string names;
    for (int i = 1; i <= 15; ++i) names += u"F" + Utf8ToUtf16(std::to_string(i)) + u"\r\n";
    const std::u16string header = S(22026) + u" Wide\n" + S(22027) + u" Cards of my bank\n" +
                                  S(22028) + u" Ann\n" + S(22029) + u" 12/5/2026";
    // The header lines are joined with \n, the separator and the field names with \r\n, and "..."
    // marks the five names left out.
    EXPECT_EQ(FormsFilePreview(Export(wide, false), locale_),
              header + u"\r\n--------------------\r\n" + names + u"...");
    // With no name and no fields, the preview drops the name line and has no separator or list:
    // only the description, author and date remain.
    EXPECT_EQ(FormsFilePreview(Export(empty, false), locale_),
              S(22027) + u" Cards of my bank\n" + S(22028) + u" Ann\n" + S(22029) + u" 12/5/2026");
    // A missing file gives nullopt, which is not the same as an empty preview.
    EXPECT_EQ(FormsFilePreview(dir_.Path(u"missing.qlx"), locale_), std::nullopt);
}

}  // namespace
}  // namespace ql
