/*
 * Tests LegacyWallet, the reader for old wallet files. Open checks the file's fixed header and
 * reads the folder and card records after it. CheckPassword must succeed before ReadDataBlock can
 * return an encrypted card's block, and LegacyDataBlock looks up tagged entries in a block. Files
 * come from LegacyWalletWriter, and the fixture writes each one to the same temporary path after
 * resetting the reader.
 */
#include "legacy/legacy_wallet.h"

#include <gtest/gtest.h>

#include "legacy/legacy_writer.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

using test::Bytes;
using test::LegacyCardSpec;
using test::LegacyWalletWriter;
using test::NumberEntry;
using test::TextEntry;

class LegacyWalletTest : public ::testing::Test {
  protected:
    TempDir dir_;
    std::u16string path_ = dir_.Path(u"Home.wal");

    LegacyOpenResult OpenBytes(const Bytes& bytes) {
        wallet_ = LegacyWallet();  // lets go of the file, which Windows would not let us replace
        test::WriteBytes(path_, bytes);
        return wallet_.Open(path_);
    }

    LegacyWallet wallet_;
};

TEST_F(LegacyWalletTest, ReadsFoldersCardsAndDataBlocksInFileOrder) {
    LegacyWalletWriter writer("secret");
    // Two folders and three cards interleaved in the file. CardsOfFolder is expected to return a
    // folder's cards in file order, whatever the other records between them.
    writer.Definitions(u"Custom.ccd")
        .Folder({.number = 7, .formCode = 512, .icon = 3, .name = u"Banking"})
        .Card({.number = 1,
               .folder = 7,
               .formCode = 501,
               .icon = 9,
               .color = 0x112233,
               .backColor = 0x445566,
               .hasImage = 1,
               .boldFlags = 2,
               .soundFlags = 1,
               .name = u"Current account",
               .entries = {TextEntry(500, u"12-34"), NumberEntry(451, 2)}})
        .Folder({.number = 8, .name = u"Home"})
        .Card({.number = 2,
               .folder = 8,
               .name = u"Unencrypted",
               .entries = {TextEntry(400, u"plain notes")},
               .encrypted = false})
        .Card({.number = 3, .folder = 7, .name = u"Empty"});
    ASSERT_EQ(OpenBytes(writer.Build()), LegacyOpenResult::Ok);
    // Checked before any data block is read, since encrypted blocks need it.
    ASSERT_TRUE(wallet_.CheckPassword(u"secret", Windows1252()));

    EXPECT_TRUE(wallet_.UsesCustomForms());
    EXPECT_EQ(wallet_.DefinitionFileName(), u"Custom.ccd");
    ASSERT_EQ(wallet_.Folders().size(), 2u);
    const LegacyFolder& banking = wallet_.Folders()[0];
    EXPECT_EQ(banking.number, 7u);
    EXPECT_EQ(banking.formCode, 512u);
    EXPECT_EQ(banking.icon, 3u);
    EXPECT_EQ(banking.name, u"Banking");
    EXPECT_EQ(wallet_.Folders()[1].name, u"Home");

    const std::vector<LegacyCard> cards = wallet_.CardsOfFolder(7);
    ASSERT_EQ(cards.size(), 2u);
    const LegacyCard& account = cards[0];
    EXPECT_EQ(account.name, u"Current account");
    EXPECT_EQ(account.formCode, 501u);
    EXPECT_EQ(account.icon, 9u);
    EXPECT_EQ(account.color, 0x112233u);
    EXPECT_EQ(account.backColor, 0x445566u);
    EXPECT_TRUE(account.hasImage);
    // boldFlags 2 sets namesBold but not valuesBold.
    EXPECT_FALSE(account.valuesBold);
    EXPECT_TRUE(account.namesBold);
    EXPECT_TRUE(account.hasSound);
    EXPECT_EQ(cards[1].name, u"Empty");

    const std::optional<LegacyDataBlock> block = wallet_.ReadDataBlock(account);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Text(500), u"12-34");
    EXPECT_EQ(block->Number(451), 2u);
    // A tag the block does not hold reads as empty text.
    EXPECT_EQ(block->Text(400), u"");

    const std::vector<LegacyCard> home = wallet_.CardsOfFolder(8);
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(wallet_.ReadDataBlock(home[0])->Text(400), u"plain notes");
    // A folder number with no records gives an empty list.
    EXPECT_TRUE(wallet_.CardsOfFolder(9).empty());
}

TEST_F(LegacyWalletTest, AcceptsOnlyThePasswordThatMadeTheFile) {
    const struct {
        std::string stored;  // the previous program's 8-bit text
        std::u16string typed;
        bool right;
    } cases[] = {
        {"secret", u"secret", true},
        {"secret", u"Secret", false},
        {"secret", u"secret ", false},
        {"secret", u"", false},
        {"caf\xE9\x80", u"caf\u00E9\u20AC", true},               // 8-bit in Windows-1252
        {"a?", u"a\u0100", false},                               // no byte for U+0100, not even '?'
        {std::string(63, 'p'), std::u16string(63, u'p'), true},  // 64 bytes with the zero
        {std::string(64, 'p'), std::u16string(64, u'p'), false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(OpenBytes(LegacyWalletWriter(c.stored).Build()), LegacyOpenResult::Ok);
        EXPECT_EQ(wallet_.CheckPassword(c.typed, Windows1252()), c.right) << c.stored;
    }
}

TEST_F(LegacyWalletTest, AnEncryptedBlockNeedsTheRightPassword) {
    ASSERT_EQ(OpenBytes(LegacyWalletWriter("secret")
                            .Folder({.number = 1})
                            .Card({.number = 1, .folder = 1, .entries = {TextEntry(500, u"x")}})
                            .Build()),
              LegacyOpenResult::Ok);
    const LegacyCard card = wallet_.CardsOfFolder(1).at(0);
    // Before any password check the block is unreadable, and a wrong password leaves it that way.
    EXPECT_FALSE(wallet_.ReadDataBlock(card));
    EXPECT_FALSE(wallet_.CheckPassword(u"wrong", Windows1252()));
    EXPECT_FALSE(wallet_.ReadDataBlock(card));
    EXPECT_TRUE(wallet_.CheckPassword(u"secret", Windows1252()));
    EXPECT_EQ(wallet_.ReadDataBlock(card)->Text(500), u"x");
}

TEST_F(LegacyWalletTest, RefusesShortAndForeignFiles) {
    const Bytes good = LegacyWalletWriter("pw").Build();
    auto changed = [&](std::size_t at) {
        Bytes bytes = good;
        // Flipping the lowest bit of a single byte is enough for the file to be refused.
        bytes[at] ^= 0x01;
        return bytes;
    };
    const Bytes cases[] = {
        Bytes(good.begin(), good.end() - 1),  // 843 bytes
        changed(0),                           // signature
        changed(13),                          // the 0xAE of the signature
        changed(39),                          // its last byte
        changed(76),                          // first magic
        changed(843),                         // second magic
        {},
    };
    for (const Bytes& bytes : cases) EXPECT_EQ(OpenBytes(bytes), LegacyOpenResult::NotLegacy);
    EXPECT_EQ(OpenBytes(good), LegacyOpenResult::Ok);
    // A valid header with no records opens with no folders.
    EXPECT_TRUE(wallet_.Folders().empty());
    EXPECT_EQ(wallet_.Open(dir_.Path(u"missing.wal")), LegacyOpenResult::CannotOpen);
}

TEST_F(LegacyWalletTest, TheRecordsEndAtAnUnknownKindOrAShortRecord) {
    Bytes unknown(252, 0);
    // A record starting with 0x99 is of an unknown kind, so reading stops after the folder before
    // it.
    unknown[0] = 0x99;
    // The second tail is too short to be a whole record, which also ends the reading.
    for (const Bytes& tail : {unknown, Bytes{0x40, 0x4F, 0x4F, 0x40, 9}}) {
        LegacyWalletWriter writer("pw");
        writer.Folder({.number = 1, .name = u"Kept"}).Tail(tail);
        ASSERT_EQ(OpenBytes(writer.Build()), LegacyOpenResult::Ok);
        ASSERT_EQ(wallet_.Folders().size(), 1u);
    }
    // A card whose data block runs past the end of the file keeps its record, not its block.
    Bytes bytes = LegacyWalletWriter("pw")
                      .Folder({.number = 1})
                      .Card({.number = 1, .folder = 1, .entries = {TextEntry(500, u"value")}})
                      .Build();
    bytes.resize(bytes.size() - 1);
    ASSERT_EQ(OpenBytes(bytes), LegacyOpenResult::Ok);
    ASSERT_TRUE(wallet_.CheckPassword(u"pw", Windows1252()));
    ASSERT_EQ(wallet_.CardsOfFolder(1).size(), 1u);
    // The record is kept, but its block cannot be read.
    EXPECT_FALSE(wallet_.ReadDataBlock(wallet_.CardsOfFolder(1)[0]));
}

// Lays each word out little-endian in four bytes, then appends tail. For example, 6 becomes 06 00
// 00 00.
Bytes Block(std::initializer_list<std::uint32_t> words, Bytes tail = {}) {
    Bytes bytes;
    for (const std::uint32_t w : words) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(LegacyDataBlockTest, LooksEntriesUpByTag) {
    // tag 5 empty, tag 6 "A", tag 5 "B" (a later entry of an empty tag is found).
    const LegacyDataBlock block(Block({5, 0, 6, 4, 'A', 5, 2}, Bytes{'B', 0}));
    EXPECT_EQ(block.Text(6), u"A");
    EXPECT_EQ(block.Text(5), u"B");
    // Number reads an entry's four bytes as a little-endian word, and 'A' was written as a whole
    // word.
    EXPECT_EQ(block.Number(6), 'A');
    EXPECT_EQ(block.Number(5), 0u);  // fewer than 4 bytes
    EXPECT_TRUE(block.Entry(7).empty());

    // An entry that claims more than the block has is cut at its end; text without a zero ends
    // there too.
    const LegacyDataBlock cut(Block({9, 1000}, Bytes{'h', 0, 'i', 0}));
    // The claimed 1000 bytes are cut to the 4 that remain.
    EXPECT_EQ(cut.Entry(9).size(), 4u);
    EXPECT_EQ(cut.Text(9), u"hi");

    // Fewer than 8 bytes hold no entry; a huge length does not wrap around.
    EXPECT_TRUE(LegacyDataBlock(Bytes{9, 0, 0, 0, 1, 0, 0}).Entry(9).empty());
    // Tag 1 claims 0xFFFFFFFF bytes. The cut keeps the 12 bytes after its 8-byte header, which
    // swallows the tag-9 entry, so Number(9) finds nothing.
    const LegacyDataBlock huge(Block({1, 0xFFFFFFFF, 9, 4, 7}));
    EXPECT_EQ(huge.Number(9), 0u);
    EXPECT_EQ(huge.Entry(1).size(), 12u);
}

}  // namespace
}  // namespace ql
