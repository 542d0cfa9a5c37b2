/*
 * Checks the forms file at byte level. WriteFormsFile puts a fixed header before the card:
 * signature, version, description, author and time. The card itself follows in the wallet's own
 * record format. PeekFormsFile reads a file back without binding it to a wallet, and ReadFormsFile
 * makes the card part of a target wallet. Header offsets appear as plain numbers, record offsets
 * come from item_layout, and kSize marks where the record begins. The fixture's WriteCard and Peek
 * open files in fixed modes, so each test reads and writes the same way.
 */
#include "cards/forms_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "forms_exchange_fixture.h"
#include "store/byte_order.h"
#include "store/card_codec.h"
#include "store/wallet_builder.h"

namespace ql {
namespace {

using namespace forms_file_layout;

class FormsFileTest : public FormsExchangeTest {
  protected:
    // Writes card `index` of the source wallet into a new forms file.
    std::u16string WriteCard(int index, bool excludeData, std::u16string_view author = u"Ann",
                             std::u16string_view description = u"A bank card") {
        const std::u16string path = dir_.Path(u"form.qlx");
        const auto card = source_.LoadCardAt(index);
        File file;
        EXPECT_EQ(
            file.Open(path, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::CreateAlways),
            FileOpenError::None);
        EXPECT_EQ(WriteFormsFile(*card, file, excludeData, author, description, clock_),
                  FORMS_WRITE_OK);
        return path;
    }

    // Returns false if the file cannot be opened. The header it reads is thrown away; only the
    // card and the name go back to the caller.
    bool Peek(const std::u16string& path, CardRecord& card, std::u16string& name) {
        File file;
        FormsFileHeader header;
        return file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) ==
                   FileOpenError::None &&
               PeekFormsFile(card, file, header, name);
    }
};

TEST_F(FormsFileTest, HeaderAndRecordLayout) {
    const int index = AddRichCard(u"Visa");
    // Seventy and 130 characters exceed the 63 and 127 kept, so the checks below see the cut.
    const std::u16string longAuthor(70, u'a');
    const std::u16string longDescription(130, u'd');
    const std::vector<uint8_t> bytes =
        ReadFileBytes(WriteCard(index, false, longAuthor, longDescription));
    ASSERT_GT(bytes.size(), kSize + item_layout::kSize);

    const char signature[] = "Kestrelwright\xAE Quiverleaf\xAE Pro Form";
    EXPECT_EQ(std::memcmp(bytes.data(), signature, sizeof signature), 0);
    // sizeof counts the signature's terminating zero. Everything after it, up to byte 64, must be
    // zero.
    EXPECT_TRUE(AllZero(bytes.data() + sizeof signature, 64 - sizeof signature));
    EXPECT_EQ(GetU32(bytes.data() + 64), 1u);
    // Texts cut to 127 and 63 characters, each followed by zeros to the end of its area.
    EXPECT_EQ(GetU16(bytes.data() + 68 + 2 * 126), u'd');
    EXPECT_TRUE(AllZero(bytes.data() + 68 + 2 * 127, 2));
    EXPECT_EQ(GetU16(bytes.data() + 324 + 2 * 62), u'a');
    EXPECT_TRUE(AllZero(bytes.data() + 324 + 2 * 63, 2));
    EXPECT_EQ(GetTime(bytes.data() + 452), clock_.Now());

    // The record: a card with its three identifiers zeroed and its name under the key of the
    // first eight characters of "tarnwick9".
    const uint8_t* record = bytes.data() + kSize;
    EXPECT_EQ(std::memcmp(record, item_layout::kCardTag.data(), 16), 0);
    EXPECT_TRUE(AllZero(record + item_layout::kId, 16));
    EXPECT_TRUE(AllZero(record + item_layout::kParentId, 16));
    EXPECT_TRUE(AllZero(record + item_layout::kDefaultForm, 16));
    EXPECT_TRUE(GetU32(record + item_layout::kChangeBits) & ITEM_NAME_CHANGED);
    CipherKey key;
    // This key text differs from the one named above only in its ninth character. The name can
    // still be read only because just the first eight characters make the key.
    ASSERT_TRUE(key.SetKeyFromText(u"tarnwickX"));
    uint8_t name[8];
    ASSERT_TRUE(key.Decrypt(record + item_layout::kName, sizeof name, name));
    // The name is stored as UTF-16 little-endian, so "Visa" takes 8 bytes.
    EXPECT_EQ(std::memcmp(name, "V\0i\0s\0a\0", 8), 0);

    // The rest is the wallet's card record format, readable with that key to the last byte.
    CardRecord card;
    card.Header().Bind(std::make_shared<CipherKey>(key), clock_);
    std::size_t consumed = 0;
    ASSERT_EQ(DecodeCardRecord(std::span(bytes).subspan(kSize), key, card, &consumed), RECORD_OK);
    // The header plus the decoded record equals the whole file: nothing follows the card.
    EXPECT_EQ(kSize + consumed, bytes.size());
    EXPECT_EQ(card.FieldCount(), 5);
    EXPECT_EQ(card.AttachmentCount(), 1);
}

TEST_F(FormsFileTest, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = ReadFileBytes(WriteCard(AddRichCard(u"Visa"), false));
    // Each case keeps the first `length` bytes and may flip one bit at `offset`; `accepted` is
    // what Peek must return.
    struct Case {
        const char* what;
        std::size_t length;  // bytes kept
        std::size_t offset;  // byte changed, or none
        bool accepted;
    };
    const std::size_t none = SIZE_MAX;
    const Case cases[] = {
        {"whole", good.size(), none, true},
        {"a byte past the signature's zero", good.size(), 40, true},
        {"467 bytes", 467, none, false},
        {"header only", kSize, none, false},
        {"card record cut short", good.size() - 1, none, false},
        {"signature's first byte", good.size(), 0, false},
        {"signature's ® sign", good.size(), 13, false},
        {"signature's terminating zero", good.size(), 35, false},
        {"version", good.size(), 64, false},
        {"card kind tag", good.size(), kSize, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + c.length);
        // XOR with 0x01 flips the lowest bit, so the byte always differs from the original.
        if (c.offset != none) bytes[c.offset] ^= 0x01;
        const std::u16string path = dir_.Path(u"damaged.qlx");
        WriteFileBytes(path, bytes);
        CardRecord card;
        std::u16string name;
        EXPECT_EQ(Peek(path, card, name), c.accepted) << c.what;
    }
}

TEST_F(FormsFileTest, PeekKeepsTheExportersNameAndReadWelcomesTheCardIntoTheWallet) {
    const std::u16string path = WriteCard(AddRichCard(u"Visa"), false);
    CardRecord peeked;
    std::u16string name;
    ASSERT_TRUE(Peek(path, peeked, name));
    EXPECT_EQ(name, u"Visa");

    File file;
    ASSERT_EQ(file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting),
              FileOpenError::None);
    CardRecord card;
    FormsFileHeader header;
    // ReadFormsFile gives the card a fresh id, no parent and the target wallet's data key, while
    // keeping its name readable.
    ASSERT_TRUE(ReadFormsFile(card, file, header, target_));
    EXPECT_EQ(header.Author(), u"Ann");
    EXPECT_EQ(header.Description(), u"A bank card");
    EXPECT_FALSE(card.Header().Id().IsNone());
    EXPECT_TRUE(card.Header().ParentId().IsNone());
    EXPECT_EQ(card.Header().Key(), target_.DataKey());
    EXPECT_EQ(card.Header().GetName(), u"Visa");
}

TEST_F(FormsFileTest, WriterRefusesWhatItCannotWrite) {
    const auto card = source_.LoadCardAt(AddRichCard(u"Visa"));
    File closed;
    // A File that was never opened gets the same result as an empty CardRecord below.
    EXPECT_EQ(WriteFormsFile(*card, closed, false, u"", u"", clock_), FORMS_WRITE_NO_CARD);
    File file;
    ASSERT_EQ(file.Open(dir_.Path(u"x.qlx"), FileAccess::ReadWrite, FileShare::ShareRead,
                        FileCreate::CreateAlways),
              FileOpenError::None);
    EXPECT_EQ(WriteFormsFile(CardRecord(), file, false, u"", u"", clock_), FORMS_WRITE_NO_CARD);
    File readOnly;
    // ShareReadWrite lets this read handle open x.qlx while `file` still holds it open for
    // writing.
    ASSERT_EQ(readOnly.Open(dir_.Path(u"x.qlx"), FileAccess::Read, FileShare::ShareReadWrite,
                            FileCreate::OpenExisting),
              FileOpenError::None);
    // With a read-only handle the header write fails first, so this result is returned rather than
    // NO_CARD.
    EXPECT_EQ(WriteFormsFile(*card, readOnly, false, u"", u"", clock_), FORMS_WRITE_HEADER_FAILED);
}

}  // namespace
}  // namespace ql
