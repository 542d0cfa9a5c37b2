/*
 * Drives ConvertLegacyWallet end to end. Each test builds an old wallet with LegacyWalletWriter,
 * writes it into a temporary folder and converts it with the fixture's LegacyConversionSetup. It
 * then reopens the result as a Wallet with the same password and inspects its items, card fields,
 * images, sounds and display values. The fixture's Convert writes the file and fills newPath_, so
 * Opened, Items and OnlyCard are only meaningful after it. Other tests cover the result codes for
 * bad input, an injected fault at every write step, where definition files are looked up, the code
 * page the password passes through, and the mapping of old field types.
 */
#include "legacy/legacy_convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/file.h"
#include "base/file_faults.h"
#include "base/ui_string.h"
#include "cards/card_field.h"
#include "legacy/legacy_writer.h"
#include "store/builtin_forms.h"
#include "store/form_ref.h"
#include "store/journal.h"
#include "store/wallet.h"
#include "store/wallet_builder.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

using test::Bytes;
using test::LegacyCardSpec;
using test::LegacyFolderSpec;
using test::LegacyWalletWriter;
using test::NumberEntry;
using test::TextEntry;

// The same password twice: 8-bit bytes for the writer and UTF-16 for the conversion and for
// reopening the new wallet. The two must agree for a conversion to pass the password check.
constexpr char kPassword[] = "old secret";
constexpr char16_t kPassword16[] = u"old secret";

// Wraps raw bytes, such as picture or sound data, as a data-block entry under a tag, beside the
// TextEntry and NumberEntry helpers.
test::LegacyEntry BytesEntry(std::uint32_t tag, Bytes bytes) { return {tag, std::move(bytes)}; }

// A flattened card field, so that whole field lists can be compared with == in one assertion.
struct Field {
    std::uint32_t type;
    std::u16string name;
    std::u16string value;
    bool operator==(const Field&) const = default;
};

// gtest calls this to print a Field on failure. Routing the UTF-16 strings through
// std::filesystem::path gives them a printable form.
void PrintTo(const Field& f, std::ostream* os) {
    *os << f.type << " " << std::filesystem::path(f.name) << "=" << std::filesystem::path(f.value);
}

class ConvertTest : public ::testing::Test {
  protected:
    // Conversions look for definition files in the program folder, so the fixture creates an empty
    // one under the temporary root and points the setup at it.
    ConvertTest() {
        std::filesystem::create_directory(dir_.Root() / "program");
        setup_.definitions.programFolder = dir_.Path(u"program");
    }

    // Writes the legacy file afresh on every call, so one test can convert several writers in turn
    // at the same path. The first test shows that newPath_ comes back holding the new wallet's
    // path.
    int Convert(const LegacyWalletWriter& writer, std::u16string_view password = kPassword16) {
        writer.WriteTo(legacyPath_);
        return ConvertLegacyWallet(legacyPath_, password, newPath_, setup_);
    }

    // Tests that call writer.Definitions(u"Forms.ccd") rely on this file name.
    void PutDefinitions(const std::vector<std::u16string>& lines) {
        test::WriteBytes(dir_.Path(u"program/Forms.ccd"), test::DefinitionFile(lines, false));
    }

    // The converted wallet, opened with the old password.
    Wallet& Opened() {
        // A failed open is reported without stopping the test, and the wallet is returned either
        // way.
        EXPECT_EQ(wallet_.OpenWallet(newPath_, kPassword16, true), OPEN_OK);
        return wallet_;
    }

    // Indices of the items of a kind whose parent is `parent`, in index (file) order.
    std::vector<int> Items(ItemKind kind, const ItemId& parent = {}) {
        std::vector<int> found;
        for (int i = 0; i < wallet_.ItemCount(); ++i) {
            const ItemHeader* item = wallet_.ItemAt(i);
            if (item->Kind() == kind && item->ParentId() == parent) found.push_back(i);
        }
        return found;
    }

    std::vector<std::u16string> NamesOf(const std::vector<int>& indices) {
        std::vector<std::u16string> names;
        for (const int i : indices) names.push_back(wallet_.ItemAt(i)->GetName());
        return names;
    }

    // The only card of the only folder.
    std::unique_ptr<CardRecord> OnlyCard() {
        Opened();
        const std::vector<int> folders = Items(ITEM_FOLDER);
        EXPECT_EQ(folders.size(), 1u);
        const std::vector<int> cards = Items(ITEM_CARD, wallet_.ItemAt(folders.at(0))->Id());
        EXPECT_EQ(cards.size(), 1u);
        return wallet_.LoadCardAt(cards.at(0));
    }

    static std::vector<Field> FieldsOf(const CardRecord& card) {
        std::vector<Field> fields;
        for (int i = 0; i < card.FieldCount(); ++i) {
            const CardField* f = card.FieldAt(i);
            fields.push_back({f->Type(), f->Name(), f->Value()});
        }
        return fields;
    }

    // Overwrites the spec's number and folder with 1, so the card always lands in the single
    // folder named Folder.
    static LegacyWalletWriter OneCard(LegacyCardSpec card) {
        LegacyWalletWriter writer(kPassword);
        card.number = 1;
        card.folder = 1;
        writer.Folder({.number = 1, .name = u"Folder"}).Card(std::move(card));
        return writer;
    }

    TempDir dir_;
    // Relies on dir_ being declared first, since members are initialised in declaration order.
    std::u16string legacyPath_ = dir_.Path(u"Home.wal");
    std::u16string newPath_;
    LegacyConversionSetup setup_;
    Wallet wallet_;
};

TEST_F(ConvertTest, FoldersAndTheirCardsKeepTheFileOrder) {
    LegacyWalletWriter writer(kPassword);
    // Cards come before and after their folders, and card 4 points at folder 77, which is never
    // written. The expectations below keep folders in file order, group each folder's cards in
    // file order and leave out card 4, giving 3 cards.
    writer.Folder({.number = 5, .formCode = 501, .icon = 3, .name = u"Bank"})
        .Card({.number = 1, .folder = 9, .name = u"Home card 1"})
        .Folder({.number = 9, .formCode = 999, .icon = 4, .name = u"Home"})
        .Card({.number = 2, .folder = 5, .name = u"Bank card"})
        .Card({.number = 3, .folder = 9, .name = u"Home card 2", .encrypted = false})
        .Card({.number = 4, .folder = 77, .name = u"In no folder"});
    // Kept so that the end of the test can show the legacy file was never written to.
    const Bytes before = writer.Build();
    ASSERT_EQ(Convert(writer), LEGACY_CONVERTED);
    EXPECT_EQ(newPath_, dir_.Path(u"Home.ql5"));

    Opened();
    const std::vector<int> folders = Items(ITEM_FOLDER);
    ASSERT_EQ(NamesOf(folders), (std::vector<std::u16string>{u"Bank", u"Home"}));
    const ItemHeader& bank = *wallet_.ItemAt(folders[0]);
    const ItemHeader& home = *wallet_.ItemAt(folders[1]);
    EXPECT_EQ(bank.Icon(), 3u);
    EXPECT_EQ(home.Icon(), 4u);
    EXPECT_EQ(bank.DefaultForm().bytes, BuiltInFormRef(BuiltInFormByCode(501)).bytes);
    EXPECT_EQ(home.DefaultForm().bytes, BuiltInFormRef(0).bytes);  // no form has code 999

    EXPECT_EQ(NamesOf(Items(ITEM_CARD, bank.Id())), (std::vector<std::u16string>{u"Bank card"}));
    EXPECT_EQ(NamesOf(Items(ITEM_CARD, home.Id())),
              (std::vector<std::u16string>{u"Home card 1", u"Home card 2"}));
    // Counts cards across the whole wallet, so card 4 would be caught wherever it was placed.
    int cards = 0;
    for (int i = 0; i < wallet_.ItemCount(); ++i) cards += wallet_.ItemAt(i)->Kind() == ITEM_CARD;
    EXPECT_EQ(cards, 3);
    EXPECT_NE(wallet_.FormsFolder(), nullptr);

    std::ifstream old(std::filesystem::path(legacyPath_), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(old), {}), before);  // only ever read
}

TEST_F(ConvertTest, ABuiltInFormGivesItsFieldsValuesAndTheNotesLast) {
    // Form 0 (code 500) has 16 fields with the codes 501 to 516; the third is masked.
    ASSERT_EQ(Convert(OneCard(
                  {.formCode = 500,
                   .icon = 42,
                   .name = u"Savings",
                   .entries = {TextEntry(501, u"First Bank"), TextEntry(503, u"1234"),
                               TextEntry(510, u"555-0100"), TextEntry(400, u"Opened in 1999")}})),
              LEGACY_CONVERTED);
    const std::unique_ptr<CardRecord> card = OnlyCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Header().GetName(), u"Savings");
    EXPECT_EQ(card->Header().Icon(), 42u);  // the record's icon, not the form's
    const std::vector<Field> fields = FieldsOf(*card);
    const BuiltInFormDef& form = *BuiltInForm(0);
    // One more field than the form defines: the notes entry (tag 400) becomes an extra last field.
    ASSERT_EQ(fields.size(), form.fields.size() + 1);
    EXPECT_EQ(fields[0],
              (Field{QLF_MOBILE1, std::u16string(UiString(form.fields[0].nameId)), u"First Bank"}));
    // No entry was given for the form's second field, so it exists with an empty value.
    EXPECT_EQ(fields[1].value, u"");
    EXPECT_EQ(fields[2],
              (Field{QLF_PIN, std::u16string(UiString(form.fields[2].nameId)), u"1234"}));
    EXPECT_EQ(fields[9],
              (Field{QLF_TEL, std::u16string(UiString(form.fields[9].nameId)), u"555-0100"}));
    EXPECT_EQ(fields.back(), (Field{QLF_MOBILE1, u"Notes", u"Opened in 1999"}));
}

TEST_F(ConvertTest, ACustomFormComesFromTheDefinitionFile) {
    // The first definition, with code 999, is expected to be dropped, which is why card 2 further
    // down ends up with no form. The second, code 1001, supplies the Shop card's four fields.
    PutDefinitions({u"<MyForm>", u"Too small", u"999", u"1", u"1 QLF_DEFAULT A", u"<EndForm>",
                    u"<MyForm>", u"Login", u"1001", u"1", u"501 QLF_PIN Password",
                    u"502 QLF_DATE Opened", u"503 QLF_EMAIL Mail", u"504 QLF_URL Site",
                    u"<EndForm>"});
    LegacyWalletWriter writer(kPassword);
    writer.Definitions(u"Forms.ccd")
        .Folder({.number = 1, .name = u"Web"})
        .Card({.number = 1,
               .folder = 1,
               .formCode = 1001,
               .icon = 7,
               .name = u"Shop",
               .entries = {TextEntry(501, u"hunter2"), TextEntry(502, u"1 May 2003"),
                           TextEntry(504, u"http://shop.example"), TextEntry(400, u"n")}})
        .Card({.number = 2,
               .folder = 1,
               .formCode = 999,
               .icon = 7,
               .name = u"No form",
               .entries = {TextEntry(1, u"lost"), TextEntry(400, u"notes too")}});
    ASSERT_EQ(Convert(writer), LEGACY_CONVERTED);

    Opened();
    const std::vector<int> cards = Items(ITEM_CARD, wallet_.ItemAt(Items(ITEM_FOLDER).at(0))->Id());
    ASSERT_EQ(cards.size(), 2u);
    const std::unique_ptr<CardRecord> shop = wallet_.LoadCardAt(cards[0]);
    // QLF_DATE comes through as QLF_MOBILE1. Mail had no entry, so it is kept with an empty value.
    EXPECT_EQ(FieldsOf(*shop), (std::vector<Field>{{QLF_PIN, u"Password", u"hunter2"},
                                                   {QLF_MOBILE1, u"Opened", u"1 May 2003"},
                                                   {QLF_EMAIL, u"Mail", u""},
                                                   {QLF_URL, u"Site", u"http://shop.example"},
                                                   {QLF_MOBILE1, u"Notes", u"n"}}));
    EXPECT_EQ(shop->Header().Icon(), 7u);

    // A form the definition file dropped: no fields, no notes, the new card's own icon.
    const std::unique_ptr<CardRecord> orphan = wallet_.LoadCardAt(cards[1]);
    EXPECT_EQ(orphan->FieldCount(), 0);
    // Compared with a fresh card's icon rather than 7, because the dropped form gives the card
    // nothing to keep.
    EXPECT_EQ(orphan->Header().Icon(), wallet_.NewCardRecord(ItemId{})->Header().Icon());
}

TEST_F(ConvertTest, ImagesSwapTheDisplayModesTwoAndThree) {
    const Bytes picture = {'B', 'M', 1, 2, 3};
    // Mode 1 keeps position 1 while modes 2 and 3 trade places. Mode 4, a zero hasImage, or no
    // picture bytes each leave the card without an image.
    const struct {
        std::uint16_t hasImage;
        std::uint32_t mode;
        bool withBytes;
        std::uint32_t position;  // 0: no image
    } cases[] = {
        {1, 1, true, 1}, {1, 2, true, 3}, {1, 3, true, 2},
        {1, 4, true, 0}, {0, 2, true, 0}, {1, 2, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<test::LegacyEntry> entries = {NumberEntry(451, c.mode),
                                                  TextEntry(452, u"C:\\Pictures\\sky.bmp")};
        if (c.withBytes) entries.push_back(BytesEntry(450, picture));
        wallet_.ReleaseWallet();  // before its file goes, which Windows insists on
        // Every round converts to the same target, and a conversion refuses an existing target
        // (see ASecondConversionFindsTheFirstOnesWallet), so the previous result is deleted first.
        std::filesystem::remove(std::filesystem::path(dir_.Path(u"Home.ql5")));
        ASSERT_EQ(Convert(OneCard({.hasImage = c.hasImage, .entries = entries})), LEGACY_CONVERTED);
        const std::unique_ptr<CardRecord> card = OnlyCard();
        ASSERT_TRUE(card);
        if (c.position == 0) {
            EXPECT_FALSE(card->Image()) << c.mode;
            continue;
        }
        ASSERT_TRUE(card->Image()) << c.mode;
        EXPECT_EQ(card->Image()->Position(), c.position);
        EXPECT_EQ(card->Image()->data, picture);
        // Only the file-name part of the stored Windows path is kept.
        EXPECT_EQ(card->Image()->fileName, u"sky.bmp");
    }
}

TEST_F(ConvertTest, SoundBoldFlagsAndColoursComeAlong) {
    const Bytes wave = {'R', 'I', 'F', 'F', 9};
    // The single colour value is expected in both the values slot and the names slot.
    ASSERT_EQ(Convert(OneCard({.color = 0x00112233,
                               .backColor = 0x00445566,
                               .boldFlags = 3,
                               .soundFlags = 1,
                               .entries = {BytesEntry(460, wave), TextEntry(461, u"ding.wav")}})),
              LEGACY_CONVERTED);
    const std::unique_ptr<CardRecord> card = OnlyCard();
    ASSERT_TRUE(card && card->Sound());
    EXPECT_EQ(card->Sound()->data, wave);
    EXPECT_EQ(card->Sound()->fileName, u"ding.wav");
    EXPECT_EQ(card->Display()[2], 0x00112233u);  // values
    EXPECT_EQ(card->Display()[3], 0x00445566u);  // background
    EXPECT_EQ(card->Display()[4], 0x00112233u);  // names
    // Display slots 12 and 13 both come out 1 here. In the next test, where boldFlags and
    // soundFlags are 0, they come out 0.
    EXPECT_EQ(card->Display()[12], 1u);
    EXPECT_EQ(card->Display()[13], 1u);
}

TEST_F(ConvertTest, NoSoundOrBoldWithoutTheirFlags) {
    ASSERT_EQ(Convert(OneCard(
                  {.boldFlags = 0, .soundFlags = 0, .entries = {BytesEntry(460, {1, 2, 3, 4})}})),
              LEGACY_CONVERTED);
    const std::unique_ptr<CardRecord> card = OnlyCard();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->Sound());
    EXPECT_EQ(card->Display()[12], 0u);
    EXPECT_EQ(card->Display()[13], 0u);
}

TEST_F(ConvertTest, AnUnreadableBlockLeavesTheCardItsNameOnly) {
    Bytes bytes = OneCard({.formCode = 500,
                           .color = 0x123456,
                           .name = u"Cut short",
                           .entries = {TextEntry(501, u"value")}})
                      .Build();
    // Dropping the last byte cuts the card's data block short, as in the wallet test for a block
    // that runs past the end of the file.
    bytes.pop_back();
    test::WriteBytes(legacyPath_, bytes);
    ASSERT_EQ(ConvertLegacyWallet(legacyPath_, kPassword16, newPath_, setup_), LEGACY_CONVERTED);
    const std::unique_ptr<CardRecord> card = OnlyCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Header().GetName(), u"Cut short");
    EXPECT_EQ(card->FieldCount(), 0);
    // With the block unreadable, even the card's colour is lost, and the display equals the new
    // wallet's default settings.
    EXPECT_EQ(card->Display(), wallet_.Settings().Display());
}

TEST_F(ConvertTest, FailuresHaveTheirCodes) {
    const LegacyWalletWriter good = OneCard({});
    EXPECT_EQ(Convert(good, u"wrong password"), LEGACY_WRONG_PASSWORD);
    // An empty password is also rejected as wrong rather than as a missing argument.
    EXPECT_EQ(Convert(good, u""), LEGACY_WRONG_PASSWORD);
    EXPECT_EQ(ConvertLegacyWallet(u"", kPassword16, newPath_, setup_), LEGACY_MISSING_ARGUMENT);
    EXPECT_EQ(ConvertLegacyWallet(dir_.Path(u"Missing.wal"), kPassword16, newPath_, setup_),
              LEGACY_CANNOT_OPEN);

    Bytes shortFile = good.Build();
    // 843 bytes is one short of an empty legacy wallet (see RefusesShortAndForeignFiles), so the
    // file is refused as not legacy.
    shortFile.resize(843);
    test::WriteBytes(legacyPath_, shortFile);
    EXPECT_EQ(ConvertLegacyWallet(legacyPath_, kPassword16, newPath_, setup_), LEGACY_NOT_LEGACY);
    test::WriteBytes(legacyPath_, Bytes(2000, 'x'));
    EXPECT_EQ(ConvertLegacyWallet(legacyPath_, kPassword16, newPath_, setup_), LEGACY_NOT_LEGACY);

    // Right for the old wallet, too short for a new one.
    EXPECT_EQ(Convert(LegacyWalletWriter("ab").Folder({.number = 1}), u"ab"), LEGACY_CREATE_FAILED);
    // The failed creation leaves no new wallet behind.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.Path(u"Home.ql5"))));
}

// A write that fails anywhere (a passing I/O error, or a disk that fills up at that point):
// the conversion says so, no part of a new wallet stays behind, and the old file is untouched.
TEST_F(ConvertTest, AFailedWriteAnywhereFailsTheConversionAndLeavesNoNewWallet) {
    using Mode = FileFaults::Mode;
    LegacyWalletWriter writer(kPassword);
    writer.Folder({.number = 1, .name = u"Bank"}).Folder({.number = 2, .name = u"Home"});
    // The six cards alternate between the two folders: 1 + n % 2 gives folder 2 for n = 1 and
    // folder 1 for n = 2.
    for (std::uint32_t n = 1; n <= 6; ++n) {
        writer.Card({.number = n,
                     .folder = 1 + n % 2,
                     .formCode = 500,
                     .name = u"Card",
                     .entries = {TextEntry(501, u"value"), TextEntry(400, u"notes")}});
    }
    writer.WriteTo(legacyPath_);
    const Bytes before = ReadFileBytes(legacyPath_);
    const std::u16string target = dir_.Path(u"Home.ql5");
    for (const Mode mode : {Mode::FailOnce, Mode::DiskFull}) {
        // k picks which write fails. The loop raises k from 1 until a conversion finishes without
        // the fault firing, by which point every write step has failed once.
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", step " << k);
            FileFaults faults(k, mode);
            faults.SkipFlushes();
            int result = LEGACY_CONVERTED;
            {
                // The scope removes the fault injection before the checks below, so their reads
                // and the reopening run without faults.
                ScopedFileFaults installed(faults);
                result = ConvertLegacyWallet(legacyPath_, kPassword16, newPath_, setup_);
            }
            EXPECT_EQ(ReadFileBytes(legacyPath_), before);
            if (!faults.Fired()) {
                ASSERT_EQ(result, LEGACY_CONVERTED);
                // Reaching success only after more than ten steps shows that the counted writes
                // include the conversion's own.
                EXPECT_GT(k, 10) << "a conversion writes many times";
                Opened();
                int cards = 0;
                for (int i = 0; i < wallet_.ItemCount(); ++i)
                    cards += wallet_.ItemAt(i)->Kind() == ITEM_CARD;
                EXPECT_EQ(cards, 6);
                wallet_.ReleaseWallet();
                ASSERT_TRUE(RemoveFile(target));  // for the next mode
                break;
            }
            // Either failure code is accepted, but neither the wallet nor its journal may remain.
            EXPECT_TRUE(result == LEGACY_WRITE_FAILED || result == LEGACY_CREATE_FAILED) << result;
            EXPECT_FALSE(FileExists(target));
            EXPECT_FALSE(FileExists(JournalPath(target)));
        }
    }
}

TEST_F(ConvertTest, ASecondConversionFindsTheFirstOnesWallet) {
    ASSERT_EQ(Convert(OneCard({})), LEGACY_CONVERTED);
    // An unchanged write time after the refusal shows the existing wallet was not rewritten.
    const auto written = std::filesystem::last_write_time(std::filesystem::path(newPath_));
    EXPECT_EQ(Convert(OneCard({})), LEGACY_TARGET_EXISTS);
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(newPath_)), written);
}

TEST_F(ConvertTest, AWalletWithoutFoldersLeavesAnEmptyNewWallet) {
    // The only card names folder 1, but no folder record is written.
    ASSERT_EQ(Convert(LegacyWalletWriter(kPassword).Card({.number = 1, .folder = 1})),
              LEGACY_NO_FOLDERS);
    Opened();
    // Even with no folders the result is a wallet, holding only the forms folder.
    EXPECT_EQ(wallet_.ItemCount(), 1);  // the forms folder
    EXPECT_NE(wallet_.FormsFolder(), nullptr);
}

TEST_F(ConvertTest, AMissingDefinitionFileStopsBeforeAnythingIsMade) {
    LegacyWalletWriter writer = OneCard({});
    writer.Definitions(u"Forms.ccd");
    // No Forms.ccd exists yet in the program folder.
    EXPECT_EQ(Convert(writer), LEGACY_NO_DEFINITIONS);
    PutDefinitions({u"<MyForm>", u"Bad", u"1000", u"1", u"1 QLF_PIN", u"<EndForm>"});
    EXPECT_EQ(Convert(writer), LEGACY_NO_DEFINITIONS);  // unparsable counts as missing
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.Path(u"Home.ql5"))));

    const std::u16string old = dir_.Path(u"old");
    std::filesystem::create_directory(std::filesystem::path(old));
    test::WriteBytes(old + u"/Forms.ccd", test::DefinitionFile({}, true));
    // The previous program folder is reached through a callback. A valid file there lets the
    // conversion succeed even though the program folder still holds the unparsable one.
    setup_.definitions.previousProgramFolder = [old] { return old; };
    EXPECT_EQ(Convert(writer), LEGACY_CONVERTED);
}

// The Cyrillic letters of Windows-1251 (U+0430-U+044F at 0xE0-0xFF), enough to show that the
// password goes through the code page the conversion is given.
class CyrillicCodePage final : public CodePage {
  public:
    std::u16string ToUtf16(std::string_view bytes) const override {
        std::u16string text;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            // Bytes from 0xE0 upward map to U+0430 upward, and every lower byte keeps its own
            // value. For example, 0xE5 gives U+0430 + 5 = U+0435.
            text.push_back(b >= 0xE0 ? char16_t(0x0430 + b - 0xE0) : char16_t(b));
        }
        return text;
    }
    bool FromUtf16(std::u16string_view text, std::string& bytes) const override {
        bytes.clear();
        bool complete = true;
        for (const char16_t c : text) {
            const bool cyrillic = c >= 0x0430 && c <= 0x044F;
            // A character outside ASCII and the Cyrillic range becomes '?' and marks the result
            // incomplete. Once false, complete stays false.
            complete = complete && (cyrillic || c < 0x80);
            bytes.push_back(cyrillic ? char(0xE0 + c - 0x0430) : c < 0x80 ? char(c) : '?');
        }
        return complete;
    }
};

TEST_F(ConvertTest, APasswordIsReadInTheSystemCodePage) {
    const std::u16string password = u"\u043F\u0430\u0440\u043E\u043B\u044C";  // parol'
    const LegacyWalletWriter writer =
        LegacyWalletWriter("\xEF\xE0\xF0\xEE\xEB\xFC").Folder({.number = 1, .name = u"Bank"});
    EXPECT_EQ(Convert(writer, password), LEGACY_WRONG_PASSWORD);  // not a Windows-1252 text
    const CyrillicCodePage cyrillic;
    // The setup holds a pointer, so cyrillic must outlive the conversions that use it.
    setup_.codePage = &cyrillic;
    ASSERT_EQ(Convert(writer, password), LEGACY_CONVERTED);
    EXPECT_EQ(wallet_.OpenWallet(newPath_, password, true), OPEN_OK);  // the same password
}

TEST(ConvertedFieldTypeTest, FollowsTheOldTypes) {
    // Masked fields become QLF_PIN whatever their old type. Unmasked 0, 3, 11 and 15 have their
    // own types, and the other listed codes fall back to QLF_MOBILE1.
    const struct {
        int legacy;
        bool masked;
        std::uint32_t type;
    } cases[] = {
        {0, false, QLF_DEFAULT},  {0, true, QLF_PIN},       {15, true, QLF_PIN},
        {3, false, QLF_URL},      {11, false, QLF_TEL},     {15, false, QLF_EMAIL},
        {1, false, QLF_MOBILE1},  {2, false, QLF_MOBILE1},  {8, false, QLF_MOBILE1},
        {9, false, QLF_MOBILE1},  {16, false, QLF_MOBILE1}, {17, false, QLF_MOBILE1},
        {18, false, QLF_MOBILE1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertedFieldType(c.legacy, c.masked), c.type) << c.legacy;
}

}  // namespace
}  // namespace ql
