/*
 * Checks the byte encoding of cards. Card contents are a 64-byte display block followed by typed
 * chunks, each with a 12-byte head. The tests also cover the item header with its custom icon, and
 * a full round trip of a card through a wallet file. ContentsBuilder assembles contents by hand so
 * the decoder can be fed unusual chunks. The tests then check that DecodeCardContents keeps what
 * it can read and steps over the rest, and that EncodeCardContents and EncodeCardRecord lay out
 * sizes and padding as pinned here. Every encrypted block uses one CipherKey built from an MD5
 * digest.
 */
#include "store/card_codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store/byte_order.h"
#include "store/md5.h"
#include "wallet_builder.h"

namespace ql {
namespace {

// The key comes from the MD5 of a fixed 8-byte string, so every call yields the same key and
// encode and decode within a test agree.
CipherKey TestKey() {
    CipherKey key;
    key.SetKey(Md5Digest("card key", 8));
    return key;
}

// Low byte first, so the result can be compared with decrypted name and list blocks.
std::vector<uint8_t> Utf16(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// Used to show that plain text does not appear in encoded bytes.
bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// Contents bytes built by hand: display block, then chunks.
class ContentsBuilder {
  public:
    // Starts with a zeroed 64-byte display block, which the decoder needs before any chunk.
    ContentsBuilder() : bytes_(64, 0) {}
    ContentsBuilder& Chunk(uint32_t type, std::vector<uint8_t> payload) {
        // A chunk head is 12 bytes: a word left zero, the type at offset 4 and the payload length
        // at offset 8.
        uint8_t head[12] = {};
        PutU32(head + 4, type);
        PutU32(head + 8, static_cast<uint32_t>(payload.size()));
        bytes_.insert(bytes_.end(), head, head + 12);
        bytes_.insert(bytes_.end(), payload.begin(), payload.end());
        return *this;
    }
    // A field payload whose name block is `name` (encrypted) with the given size words.
    ContentsBuilder& Field(const CipherKey& key, std::u16string_view name, uint32_t type = 1) {
        // A field payload is a 72-byte header followed by its blocks, with the field type in word
        // 0.
        std::vector<uint8_t> payload(72, 0);
        PutU32(payload.data(), type);
        std::vector<uint8_t> block = Utf16(name);
        const uint32_t n = static_cast<uint32_t>(block.size());
        // Encrypted in place over the plain length n, so the encrypted block is still n bytes
        // long; the padding is added after it as zeros.
        EXPECT_TRUE(key.Encrypt(block.data(), n, block.data()));
        // Offset 16 holds the padded size and offset 20 the padding count; a 6-byte name gets 8
        // and 2, as the next test expects.
        PutU32(payload.data() + 16, PaddedSize(n));
        PutU32(payload.data() + 20, PaddingFor(n));
        payload.insert(payload.end(), block.begin(), block.end());
        payload.resize(payload.size() + PaddingFor(n), 0);
        // Type 1 marks a field chunk.
        return Chunk(1, payload);
    }
    std::vector<uint8_t> Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

TEST(CardContentsTest, SizesOfEmptyCardsFieldsAndPadding) {
    const CipherKey key = TestKey();
    CardRecord card;
    card.Header().InitCard({});
    // A card with only an initialised header encodes to 812 bytes, which is 748 header bytes plus
    // the 64-byte display block.
    EXPECT_EQ(EncodeCardRecord(card, key).size(), 812u);

    CardField* field = card.NewField(QLF_DEFAULT);
    field->SetName(u"abc");
    const std::vector<uint8_t> contents = EncodeCardContents(card, key);
    // The display block plus one chunk: a 12-byte head and an 80-byte payload, which is the
    // 72-byte header plus the name padded to 8 bytes.
    ASSERT_EQ(contents.size(), 64u + 92u);
    const uint8_t* chunk = contents.data() + 64;
    // Word 0 of the head is 0, the type is 1 (a field), and the length is 80.
    EXPECT_EQ(GetU32(chunk), 0u);
    EXPECT_EQ(GetU32(chunk + 4), 1u);
    EXPECT_EQ(GetU32(chunk + 8), 80u);
    const uint8_t* header = chunk + 12;
    EXPECT_EQ(GetU32(header + 16), 8u);  // name: 6 bytes + 2 padding
    EXPECT_EQ(GetU32(header + 20), 2u);
    EXPECT_EQ(GetU32(header + 40), 0u);  // an empty value has no block
    EXPECT_EQ(GetU32(header + 44), 0u);
    // Word 56 of the field header is 8 for this default field.
    EXPECT_EQ(GetU32(header + 56), 8u);
    EXPECT_EQ(chunk[12 + 72 + 6], 0);  // padding is plain zero
    EXPECT_EQ(chunk[12 + 72 + 7], 0);
    EXPECT_FALSE(Contains(contents, Utf16(u"abc")));  // the name is encrypted
}

TEST(CardContentsTest, SelectionListsAreStoredAsJoinedText) {
    const CipherKey key = TestKey();
    const struct {
        uint32_t type;
        std::vector<std::u16string> entries;
        std::u16string stored;  // empty: no list block
    } cases[] = {
        {QLF_SELECTION, {u"red", u"blue"}, u"red^blue"},
        {QLF_YESNO, {u"Yes", u"No"}, u"Yes^No"},
        {QLF_DEFAULT, {u"red", u"blue"}, u""},  // only the two list types keep a list
    };
    for (const auto& c : cases) {
        CardRecord card;
        CardField* field = card.NewField(c.type);
        field->ClearEntries();
        for (const auto& e : c.entries) field->AddEntry(e);
        const std::vector<uint8_t> contents = EncodeCardContents(card, key);
        // The first field's header begins after the display block and the chunk head.
        const uint8_t* header = contents.data() + 64 + 12;
        const uint32_t listSize = GetU32(header + 48);
        const uint32_t listPadding = GetU32(header + 52);
        // Size minus padding is the plain byte length, two bytes per character; for QLF_DEFAULT
        // both are zero and there is no block.
        ASSERT_EQ(listSize - listPadding, c.stored.size() * 2) << c.type;
        if (c.stored.empty()) continue;
        // The list block follows the 72-byte header, the padded name block (size at 16) and the
        // value block (size at 40).
        const uint32_t at = 64 + 12 + 72 + GetU32(header + 16) + GetU32(header + 40);
        std::vector<uint8_t> list(contents.begin() + at,
                                  contents.begin() + at + listSize - listPadding);
        // Decrypted in place over the unpadded length only.
        ASSERT_TRUE(key.Decrypt(list.data(), list.size(), list.data()));
        EXPECT_EQ(list, Utf16(c.stored)) << c.type;
    }
}

TEST(CardContentsTest, ReaderSkipsWhatItCannotUse) {
    const CipherKey key = TestKey();
    // 68 zero bytes as a type-6 payload count as one attachment.
    std::vector<uint8_t> attachment(68, 0);
    const struct {
        const char* what;
        std::vector<uint8_t> contents;
        int result;
        int fields;
        int attachments;
    } cases[] = {
        {"types 2 and 5 and unknown types are stepped over",
         ContentsBuilder().Chunk(2, {1, 2, 3}).Chunk(5, {}).Chunk(99, {9}).Field(key, u"x").Bytes(),
         RECORD_OK, 1, 0},
        {"a field payload shorter than its header is left out",
         ContentsBuilder().Chunk(1, std::vector<uint8_t>(71)).Field(key, u"y").Bytes(), RECORD_OK,
         1, 0},
        {"an eleventh attachment is dropped",
         [&] {
             ContentsBuilder b;
             for (int i = 0; i < 11; ++i) b.Chunk(6, attachment);
             return b.Bytes();
         }(),
         RECORD_OK, 0, 10},
        {"fields beyond the 255th are ignored",
         [&] {
             ContentsBuilder b;
             for (int i = 0; i < 257; ++i) b.Field(key, u"f");
             return b.Bytes();
         }(),
         RECORD_OK, 255, 0},
        {"a trailing piece shorter than a chunk header is ignored",
         [&] {
             auto b = ContentsBuilder().Field(key, u"z").Bytes();
             b.resize(b.size() + 11, 0xEE);
             return b;
         }(),
         RECORD_OK, 1, 0},
        {"shorter than the display block", std::vector<uint8_t>(63), RECORD_BAD_FORMAT, 0, 0},
    };
    // The cases are copied by value, and each decodes into a fresh card.
    for (auto c : cases) {
        CardRecord card;
        EXPECT_EQ(DecodeCardContents(c.contents, key, card), c.result) << c.what;
        if (c.result != RECORD_OK) continue;
        EXPECT_EQ(card.FieldCount(), c.fields) << c.what;
        EXPECT_EQ(card.AttachmentCount(), c.attachments) << c.what;
        // A freshly decoded card is not marked changed, even when parts of it were dropped.
        EXPECT_FALSE(card.IsChanged()) << c.what;
    }
}

TEST(CardContentsTest, FieldBlocksAreReadOnlyInsideThePayload) {
    const CipherKey key = TestKey();
    CardRecord card;
    CardField* field = card.NewField(QLF_DEFAULT);
    field->SetName(u"name");
    field->SetValue(u"value");
    const std::vector<uint8_t> good = EncodeCardContents(card, key);
    const struct {
        const char* what;
        uint32_t offset, value;
        const char16_t* name;
        const char16_t* valueText;
    } cases[] = {
        {"value size past the payload", 40, 400, u"name", u""},
        {"name size past the payload", 16, 4000, u"", u""},
        // The sizes still place every block: a wrong padding word loses nothing.
        {"padding larger than the size", 20, 12, u"name", u"value"},
        {"padding of 0 with a size", 44, 0, u"name", u"value"},
        {"padding of 5", 44, 5, u"name", u"value"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The patch lands in the first field's header, 64 + 12 bytes into the contents.
        PutU32(bytes.data() + 64 + 12 + c.offset, c.value);
        CardRecord read;
        ASSERT_EQ(DecodeCardContents(bytes, key, read), RECORD_OK) << c.what;
        ASSERT_EQ(read.FieldCount(), 1) << c.what;
        EXPECT_EQ(read.FieldAt(0)->Name(), c.name) << c.what;
        EXPECT_EQ(read.FieldAt(0)->Value(), c.valueText) << c.what;
    }
}

// A chunk whose length runs past the contents (one damaged length word) is the last one read:
// the chunks before it stay, of it a field keeps what lies inside, and a re-saved card keeps
// all of that.
TEST(CardContentsTest, AChunkPastTheEndKeepsWhatCanBeRead) {
    const CipherKey key = TestKey();
    CardRecord card;
    for (const char16_t* name : {u"first", u"second", u"cut"}) {
        CardField* field = card.NewField(QLF_DEFAULT);
        field->SetName(name);
        field->SetValue(std::u16string(u"value of ") + name);
    }
    CardAttachment attachment;
    attachment.data = {1, 2, 3};
    attachment.fileName = u"a.txt";
    const std::vector<uint8_t> fieldsOnly = EncodeCardContents(card, key);
    card.AddAttachment(attachment);
    const std::vector<uint8_t> good = EncodeCardContents(card, key);
    // Steps over the first two field chunks using each 12-byte head plus its length word, and
    // lands on the start of the third.
    std::size_t lastField = 64;
    for (int k = 0; k < 2; ++k) lastField += 12 + GetU32(&fieldsOnly[lastField + 8]);
    const struct {
        const char* what;
        const std::vector<uint8_t>& contents;
        std::size_t chunk;  // the damaged one
        int fields, attachments;
    } cases[] = {
        {"the last field", fieldsOnly, lastField, 3, 0},
        {"the attachment after the fields", good, fieldsOnly.size(), 3, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = c.contents;
        // Adding 1000 to the length word makes the chunk run past the end of the contents.
        PutU32(&bytes[c.chunk + 8], GetU32(&bytes[c.chunk + 8]) + 1000);
        CardRecord read;
        ASSERT_EQ(DecodeCardContents(bytes, key, read), RECORD_OK) << c.what;
        ASSERT_EQ(read.FieldCount(), c.fields) << c.what;
        EXPECT_EQ(read.AttachmentCount(), c.attachments) << c.what;
        CardRecord again;
        // Encoding what was read and decoding it again must keep the same values.
        ASSERT_EQ(DecodeCardContents(EncodeCardContents(read, key), key, again), RECORD_OK);
        for (int i = 0; i < c.fields; ++i) {
            EXPECT_EQ(read.FieldAt(i)->Value(), card.FieldAt(i)->Value()) << c.what << i;
            EXPECT_EQ(again.FieldAt(i)->Value(), card.FieldAt(i)->Value()) << c.what << i;
        }
    }
}

TEST(ItemHeaderBytesTest, DecodeChecksTagAndIconSizes) {
    CardRecord card;
    card.Header().InitCard({});
    card.Header().SetCustomIcon(std::vector<uint8_t>(10, 7));
    const std::vector<uint8_t> good = EncodeCardRecord(card, TestKey());
    // 748 header bytes, 12 more for the 10-byte icon, then the 64-byte display block.
    ASSERT_EQ(good.size(), 748u + 12u + 64u);
    const struct {
        const char* what;
        std::size_t size;
        uint32_t offset, value;
        int result;
        std::size_t consumed;
    } cases[] = {
        {"whole", good.size(), 0, 0, RECORD_OK, 760},
        {"empty", 0, 0, 0, RECORD_END, 0},
        {"inside the header", 700, 0, 0, RECORD_SHORT, 0},
        {"inside the icon", 752, 0, 0, RECORD_SHORT, 0},
        {"icon size past the end", good.size(), 712, 0xFFFFFFF0, RECORD_SHORT, 0},
        // The size places what follows; the padding word is only a count of zeros.
        {"icon padding 0", good.size(), 716, 0, RECORD_OK, 760},
        {"icon padding 9", good.size(), 716, 9, RECORD_OK, 760},
        {"unknown kind tag", good.size(), 0, 0x12345678, RECORD_BAD_FORMAT, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + c.size);
        // An offset and value of zero mean the bytes are left unpatched.
        if (c.offset || c.value) PutU32(bytes.data() + c.offset, c.value);
        ItemHeader header;
        // consumed starts at 99, so the test sees it reset to 0 on every failure.
        std::size_t consumed = 99;
        EXPECT_EQ(DecodeItemHeader(bytes, header, &consumed), c.result) << c.what;
        EXPECT_EQ(consumed, c.consumed) << c.what;
    }
}

class CardRoundTripTest : public WalletTest {};

TEST_F(CardRoundTripTest, EverythingACardCarriesSurvivesTheFile) {
    CreateAndOpen();
    const int folder = AddFolder(u"Folder");
    auto card = wallet_.NewCardRecord(IdAt(folder));
    card->Header().SetName(u"Everything");
    std::vector<uint8_t> icon(101);
    for (std::size_t i = 0; i < icon.size(); ++i) icon[i] = static_cast<uint8_t>(i * 7);
    card->Header().SetCustomIcon(icon);
    // Sets one display word and word 15, and later compares the whole display block, to check that
    // display words are carried.
    card->SetDisplayWord(DISPLAY_BACKGROUND_COLOUR, 0x123456);
    card->SetDisplayWord(15, 0xCAFE);

    const SystemTime when = MakeTime(2021, 7, 4, 12, 34, 56);
    // One field of each type from 1 to 16: date types take a time, the checkbox takes 1, and the
    // rest take text with non-ASCII characters whose length grows with the type.
    for (uint32_t type = 1; type <= 16; ++type) {
        CardField* f = card->NewField(type);
        f->SetName(u"Name of type " + std::u16string(1, char16_t(u'A' + type)));
        f->SetNameColour(0x1000 + type);
        // Word 60 is checked after reloading to show that the store carries the whole field
        // header.
        f->SetHeaderWord(60, 0xA0 + type);  // a word the store only carries
        if (IsDateType(type)) {
            f->SetDateTime(when);
        } else if (type == QLF_CHECKBOX) {
            f->SetValue(u"1");
        } else {
            f->SetValue(u"value \u00e9\u4e2d " + std::u16string(type, u'v'));
        }
        if (type == QLF_SELECTION) f->SetListFromText(u"one^two^three");
    }
    card->NewField(QLF_DEFAULT);  // a field with no name and no value

    CardImage image;
    // Only the file name is kept, without its folder, and the format comes from the extension, as
    // checked after reloading.
    image.SetFile(std::vector<uint8_t>(333, 0x42), u"C:\\pics\\Back.JPEG");
    image.SetPosition(7);
    image.SetScaleToFit(true);
    card->SetImage(image);
    CardSound sound;
    sound.data = std::vector<uint8_t>(1000, 0x11);
    sound.fileName = u"ding.wav";
    sound.SetPlayWhenViewed(true);
    card->SetSound(sound);
    // Ten attachments of 0 to 45 bytes fill every slot, and AddAttachment returns each slot index;
    // after that CanAddAttachment is false.
    for (int slot = 0; slot < 10; ++slot) {
        CardAttachment a;
        a.data = std::vector<uint8_t>(slot * 5, static_cast<uint8_t>(slot));
        a.fileName = u"file" + std::u16string(1, char16_t(u'0' + slot)) + u".txt";
        a.SetAttachedAt(MakeTime(2020, 1, slot + 1));
        ASSERT_EQ(card->AddAttachment(a), slot);
    }
    EXPECT_FALSE(card->CanAddAttachment());
    const int index = wallet_.SaveCard(*card);
    ASSERT_GE(index, 0);
    // Saving clears the changed flag, and this copy serves as the reference after the reopen.
    EXPECT_FALSE(card->IsChanged());
    const CardRecord expected = *card;

    // The text is nowhere in the file in the clear.
    EXPECT_FALSE(Contains(FileBytes(), Utf16(u"value")));
    // The wallet is closed and opened again so that everything is read back from the file.
    Reopen();
    const auto loaded = wallet_.LoadCardAt(index);
    ASSERT_NE(loaded, nullptr);
    // The header must match byte for byte, not only in its name and icon.
    EXPECT_EQ(loaded->Header().Bytes(), expected.Header().Bytes());
    EXPECT_EQ(loaded->Header().GetName(), u"Everything");
    EXPECT_TRUE(std::ranges::equal(loaded->Header().CustomIconBytes(), icon));
    EXPECT_EQ(loaded->Display(), expected.Display());
    // Sixteen typed fields plus the empty one.
    ASSERT_EQ(loaded->FieldCount(), 17);
    for (int i = 0; i < 17; ++i) {
        const CardField& a = *loaded->FieldAt(i);
        const CardField& b = *expected.FieldAt(i);
        EXPECT_EQ(a.Type(), b.Type()) << i;
        EXPECT_EQ(a.Name(), b.Name()) << i;
        EXPECT_EQ(a.Value(), b.Value()) << i;
        EXPECT_EQ(a.DateTime(), b.DateTime()) << i;
        EXPECT_EQ(a.Entries(), b.Entries()) << i;
        EXPECT_EQ(a.HeaderWord(8), b.HeaderWord(8)) << i;
        EXPECT_EQ(a.HeaderWord(60), b.HeaderWord(60)) << i;
    }
    // Index i holds type i + 1, so index 7 (type 8) carries the date and index 11 (type 12) the
    // selection list.
    EXPECT_EQ(loaded->FieldAt(7)->DateTime(), when);
    EXPECT_EQ(loaded->FieldAt(11)->Entries(),
              (std::vector<std::u16string>{u"one", u"two", u"three"}));
    ASSERT_TRUE(loaded->Image());
    EXPECT_EQ(loaded->Image()->data, image.data);
    EXPECT_EQ(loaded->Image()->fileName, u"Back.JPEG");
    EXPECT_EQ(loaded->Image()->Format(), IMAGE_JPEG);
    EXPECT_EQ(loaded->Image()->Position(), 7u);
    EXPECT_TRUE(loaded->Image()->ScaleToFit());
    ASSERT_TRUE(loaded->Sound());
    EXPECT_EQ(loaded->Sound()->data, sound.data);
    EXPECT_EQ(loaded->Sound()->fileName, sound.fileName);
    EXPECT_TRUE(loaded->Sound()->PlayWhenViewed());
    ASSERT_EQ(loaded->AttachmentCount(), 10);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(loaded->AttachmentAt(slot)->data, expected.AttachmentAt(slot)->data);
        EXPECT_EQ(loaded->AttachmentAt(slot)->fileName, expected.AttachmentAt(slot)->fileName);
        // Each attachment keeps its own attach time after the reload.
        EXPECT_EQ(loaded->AttachmentAt(slot)->AttachedAt(), MakeTime(2020, 1, slot + 1));
    }
    EXPECT_FALSE(loaded->IsChanged());
}

// The format depends only on the extension, ignoring case. Only bmp, jpg, jpeg and gif are known,
// and a name with no dot, such as gif, is unknown.
TEST(ImageFormatTest, FromTheExtensionIgnoringCase) {
    EXPECT_EQ(ImageFormatOf(u"a.BMP"), IMAGE_BMP);
    EXPECT_EQ(ImageFormatOf(u"a.jpg"), IMAGE_JPEG);
    EXPECT_EQ(ImageFormatOf(u"a.Jpeg"), IMAGE_JPEG);
    EXPECT_EQ(ImageFormatOf(u"x.gif"), IMAGE_GIF);
    EXPECT_EQ(ImageFormatOf(u"x.png"), IMAGE_UNKNOWN);
    EXPECT_EQ(ImageFormatOf(u"gif"), IMAGE_UNKNOWN);
}

}  // namespace
}  // namespace ql
