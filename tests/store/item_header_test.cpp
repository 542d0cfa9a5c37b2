/*
 * Exercises ItemHeader, the record behind each card and folder, through a fixture that supplies
 * one shared cipher key, a fixed clock the tests advance by hand, and a folder id made from that
 * clock. Tests build a header with an Init call and change it through setters. They then read both
 * the accessors and the raw record bytes at item_layout offsets, checking the change bits each
 * setter leaves. A separate test checks how NewItemId lays the clock's time into an identifier.
 */
#include "store/item_header.h"

#include <gtest/gtest.h>

#include "store/byte_order.h"
#include "store/md5.h"

namespace ql {
namespace {

// Derives the key from the digest of the eight bytes of "data key", so every header in the fixture
// shares one deterministic key; the length leaves out the string terminator.
std::shared_ptr<const CipherKey> TestKey() {
    auto key = std::make_shared<CipherKey>();
    key->SetKey(Md5Digest("data key", 8));
    return key;
}

class ItemHeaderTest : public ::testing::Test {
  protected:
    // clock_ must be declared before folderId_, since members are initialised in declaration order
    // and folderId_ is made from it; a fixed clock keeps Created and Modified equal to Now() until
    // a test advances it.
    FixedClock clock_{MakeTime(2024, 6, 1, 10, 20, 30)};
    std::shared_ptr<const CipherKey> key_ = TestKey();
    ItemId folderId_ = NewItemId(clock_);

    // Returns a card in folderId_ with its change bits cleared, so a test sees only the bits its
    // own calls set.
    ItemHeader Card() {
        ItemHeader h(key_, clock_);
        h.InitCard(folderId_);
        h.ClearChangeBits();
        return h;
    }
};

TEST_F(ItemHeaderTest, InitialisedRecordsCarryTagKindTimesAndReservedWord) {
    // Each kind comes with its expected tag; the forms folder is given folderId_ like the others
    // but is expected to keep no parent.
    struct Case {
        ItemKind kind;
        const Magic16& tag;
        bool expectParent;
    } cases[] = {
        {ITEM_CARD, item_layout::kCardTag, true},
        {ITEM_FOLDER, item_layout::kFolderTag, true},
        {ITEM_FORMS_FOLDER, item_layout::kFormsFolderTag, false},
    };
    for (const Case& c : cases) {
        ItemHeader h(key_, clock_);
        if (c.kind == ITEM_CARD)
            h.InitCard(folderId_);
        else
            h.InitFolder(folderId_, c.kind == ITEM_FORMS_FOLDER);
        const auto& r = h.Bytes();
        EXPECT_EQ(h.Kind(), c.kind);
        // The tag must occupy the first bytes of the raw record.
        EXPECT_TRUE(std::equal(c.tag.begin(), c.tag.end(), r.begin())) << c.kind;
        EXPECT_EQ(h.ParentId(), c.expectParent ? folderId_ : ItemId{}) << c.kind;
        EXPECT_FALSE(h.Id().IsNone());
        EXPECT_EQ(h.ChangeBits(), ITEM_CREATED);
        EXPECT_EQ(h.Created(), clock_.Now());
        EXPECT_EQ(h.Modified(), clock_.Now());
        // A new record sets its reserved word to all ones, not zero.
        EXPECT_EQ(GetU32(r.data() + item_layout::kReserved), 0xFFFFFFFFu);
        EXPECT_TRUE(h.IsLoaded());
        EXPECT_TRUE(h.IsDirty());
    }
}

TEST_F(ItemHeaderTest, NamesAreEncryptedWholeAndCutAt255) {
    ItemHeader h = Card();
    ASSERT_TRUE(h.SetName(u"Bank"));
    EXPECT_EQ(h.GetName(), u"Bank");
    EXPECT_EQ(h.ChangeBits(), ITEM_NAME_CHANGED);
    // The 512-byte block is encrypted whole: decrypting it gives "Bank" and 504 zero bytes.
    uint8_t plain[512];
    // Decrypting the block with the fixture key recovers the name, while the stored first byte
    // differs from 'B', so the field holds ciphertext rather than the text.
    ASSERT_TRUE(key_->Decrypt(h.Bytes().data() + item_layout::kName, 512, plain));
    EXPECT_EQ(GetU16(plain), u'B');
    EXPECT_TRUE(AllZero(plain + 8, 504));
    EXPECT_NE(h.Bytes()[item_layout::kName], 'B');

    // 300 characters exceed the limit; only the first 255 are kept and read back.
    const std::u16string longName(300, u'x');
    ASSERT_TRUE(h.SetName(longName));
    EXPECT_EQ(h.GetName(), longName.substr(0, 255));

    // Clearing the name leaves the 512 stored bytes as plain zeros rather than an encrypted empty
    // block.
    ASSERT_TRUE(h.SetName(std::nullopt));
    EXPECT_EQ(h.GetName(), u"");
    EXPECT_TRUE(AllZero(h.Bytes().data() + item_layout::kName, 512));
}

TEST_F(ItemHeaderTest, NamesOfEveryLengthReadBackIntoAReusedBuffer) {
    ItemHeader h = Card();
    std::u16string name(300, u'?');  // what the buffer held before
    // Lengths sit on and around 32 and 64 characters and at the 255 maximum; each read into the
    // buffer that first held 300 characters must replace its whole contents, so leftovers from a
    // longer earlier value would fail the comparison.
    for (std::size_t length : {255u, 65u, 64u, 63u, 33u, 32u, 31u, 2u, 1u}) {
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(char16_t(u'A' + i % 26));
        ASSERT_TRUE(h.SetName(text));
        h.GetName(name);
        EXPECT_EQ(name, text) << length;
    }
}

TEST_F(ItemHeaderTest, SettingTheSameNameChangesNothing) {
    ItemHeader h = Card();
    ASSERT_TRUE(h.SetName(u"Same"));
    h.ClearChangeBits();
    const SystemTime before = h.Modified();
    // The clock moves a minute after the first set, so an unchanged Modified shows the repeated
    // set did not stamp the time.
    clock_.AdvanceSeconds(60);
    EXPECT_TRUE(h.SetName(u"Same"));
    EXPECT_EQ(h.ChangeBits(), 0u);
    EXPECT_EQ(h.Modified(), before);
    EXPECT_FALSE(h.IsDirty());
}

TEST_F(ItemHeaderTest, NamesNeedAKey) {
    // A null key and a key object never given SetKey both make SetName fail and GetName return
    // empty.
    ItemHeader h(nullptr, clock_);
    h.InitCard({});
    EXPECT_FALSE(h.SetName(u"x"));
    EXPECT_EQ(h.GetName(), u"");
    ItemHeader unkeyed(std::make_shared<CipherKey>(), clock_);
    unkeyed.InitCard({});
    EXPECT_FALSE(unkeyed.SetName(u"x"));
}

TEST_F(ItemHeaderTest, CustomIconsArePaddedWithTheirDigest) {
    // Each case gives an icon length, the padded size the record should store and the padding
    // length: 100 bytes pad to 104 with 4, 101 to 104 with 3 and 1 to 4 with 3, so the size rounds
    // up to a multiple of four and a length already on one still gets four bytes.
    const struct {
        std::size_t count;
        uint32_t padded, padding;
    } cases[] = {{100, 104, 4}, {101, 104, 3}, {102, 104, 2}, {103, 104, 1}, {1, 4, 3}};
    for (const auto& c : cases) {
        ItemHeader h = Card();
        std::vector<uint8_t> icon(c.count, 0x5A);
        h.SetCustomIcon(icon);
        const auto& r = h.Bytes();
        EXPECT_EQ(h.Icon(), ICON_CUSTOM);
        EXPECT_EQ(h.PaddedIconBytes().size(), c.padded) << c.count;
        EXPECT_EQ(GetU32(r.data() + item_layout::kIconSize), c.padded) << c.count;
        EXPECT_EQ(GetU32(r.data() + item_layout::kIconPadding), c.padding) << c.count;
        // The record stores the digest of the unpadded icon bytes, and CustomIconBytes returns
        // those bytes without the padding.
        const Md5Bytes md5 = Md5Digest(icon.data(), icon.size());
        EXPECT_TRUE(std::equal(md5.begin(), md5.end(), r.begin() + item_layout::kIconMd5));
        EXPECT_EQ(h.CustomIconBytes().size(), c.count);
        EXPECT_EQ(h.ChangeBits(), ITEM_ICON_CHANGED);
        // The whole header grows by the padded icon size over a 748-byte base, so 100 icon bytes
        // give 852.
        EXPECT_EQ(h.HeaderBytes(), 748 + c.padded);
    }

    ItemHeader h = Card();
    h.SetCustomIcon(std::vector<uint8_t>(10, 1));
    h.SetIcon(42);  // a built-in icon drops the bytes
    EXPECT_EQ(h.Icon(), 42u);
    EXPECT_TRUE(h.PaddedIconBytes().empty());
    // Switching to a built-in icon zeroes the 28 bytes from the icon size field onward.
    EXPECT_TRUE(AllZero(h.Bytes().data() + item_layout::kIconSize, 28));
    // An empty custom icon leaves icon number 0 rather than ICON_CUSTOM.
    h.SetCustomIcon({});
    EXPECT_EQ(h.Icon(), 0u);
}

TEST_F(ItemHeaderTest, RekeyKeepsTheNameUnderAnotherKey) {
    ItemHeader h = Card();
    ASSERT_TRUE(h.SetName(u"Moving"));
    h.ClearChangeBits();
    auto other = std::make_shared<CipherKey>();
    other->SetKey(Md5Digest("other key", 9));
    // Rekey re-encrypts the name under other without marking it changed; decrypting with other
    // afterwards gives back the first character.
    ASSERT_TRUE(h.Rekey(other));
    EXPECT_EQ(h.GetName(), u"Moving");
    EXPECT_EQ(h.ChangeBits(), 0u);
    uint8_t plain[512];
    ASSERT_TRUE(other->Decrypt(h.Bytes().data() + item_layout::kName, 512, plain));
    EXPECT_EQ(GetU16(plain), u'M');
    EXPECT_FALSE(h.Rekey(std::make_shared<CipherKey>()));  // an unkeyed key is refused
}

TEST_F(ItemHeaderTest, SetIconTouchesOnlyOnADifferentNumber) {
    ItemHeader h = Card();
    // Icon 0 matches the card's icon as made, so no bit is set; 7 differs and sets
    // ITEM_ICON_CHANGED.
    h.SetIcon(0);
    EXPECT_EQ(h.ChangeBits(), 0u);
    h.SetIcon(7);
    EXPECT_EQ(h.ChangeBits(), ITEM_ICON_CHANGED);
}

TEST_F(ItemHeaderTest, ParentNoneIsOnlyForPlainFolders) {
    ItemHeader card = Card();
    // A card refuses an empty parent and keeps its folder and bits; a plain folder may move to
    // none; a forms folder refuses any parent and stays at none.
    EXPECT_FALSE(card.SetParent({}));
    EXPECT_EQ(card.ParentId(), folderId_);
    EXPECT_EQ(card.ChangeBits(), 0u);

    ItemHeader folder(key_, clock_);
    folder.InitFolder(folderId_, false);
    EXPECT_TRUE(folder.SetParent({}));
    EXPECT_TRUE(folder.ParentId().IsNone());
    EXPECT_NE(folder.ChangeBits() & ITEM_PARENT_CHANGED, 0u);

    ItemHeader forms(key_, clock_);
    forms.InitFolder({}, true);
    EXPECT_FALSE(forms.SetParent(folderId_));
    EXPECT_TRUE(forms.ParentId().IsNone());
}

TEST_F(ItemHeaderTest, DeletingStampsTheTimeAndBit) {
    ItemHeader h = Card();
    clock_.AdvanceSeconds(5);
    // The deletion time comes from the clock at the SetDeleted call, five seconds after the card
    // was made.
    h.SetDeleted(true);
    EXPECT_TRUE(h.IsDeleted());
    EXPECT_EQ(h.DeletedAt(), clock_.Now());
    EXPECT_EQ(h.ChangeBits(), ITEM_DELETED_CHANGED);
}

TEST_F(ItemHeaderTest, ReinitCardGivesANewLiveCardWithTheSameLook) {
    ItemHeader h = Card();
    ASSERT_TRUE(h.SetName(u"Original"));
    h.SetIcon(12);
    h.SetDeleted(true);
    // copy starts as a deleted, named card with icon 12; ReinitCard must give it a new id, the new
    // parent, the advanced clock's time as creation time and only ITEM_CREATED, yet keep its name
    // and icon.
    ItemHeader copy = h;
    const ItemId other = NewItemId(clock_);
    clock_.AdvanceSeconds(90);
    copy.ReinitCard(other);
    EXPECT_NE(copy.Id(), h.Id());
    EXPECT_EQ(copy.ParentId(), other);
    EXPECT_EQ(copy.GetName(), u"Original");
    EXPECT_EQ(copy.Icon(), 12u);
    EXPECT_FALSE(copy.IsDeleted());
    EXPECT_EQ(copy.ChangeBits(), ITEM_CREATED);
    EXPECT_EQ(copy.Created(), clock_.Now());
}

TEST_F(ItemHeaderTest, PrepareForWriteNormalisesIconFieldsAndChangeBits) {
    ItemHeader h = Card();
    ASSERT_EQ(h.ChangeBits(), 0u);
    clock_.AdvanceSeconds(1);
    // Even with no change bits set, PrepareForWrite leaves ITEM_CREATED set, stamps Modified with
    // the clock one second on and stores the contents size passed in.
    h.PrepareForWrite(812);
    EXPECT_EQ(h.ChangeBits(), ITEM_CREATED);
    EXPECT_EQ(h.Modified(), clock_.Now());
    EXPECT_EQ(h.ContentsSize(), 812u);

    // Icon number "custom" without bytes becomes 0.
    ItemHeader::Record raw = h.Bytes();
    // The raw record claims a custom icon of 8 bytes with no icon bytes after it; the load
    // succeeds and PrepareForWrite resets both the number and the size field to 0.
    PutU32(raw.data() + item_layout::kIcon, ICON_CUSTOM);
    PutU32(raw.data() + item_layout::kIconSize, 8);
    ItemHeader loaded(key_, clock_);
    ASSERT_EQ(loaded.LoadRecord(raw), 0);
    loaded.PrepareForWrite(0);
    EXPECT_EQ(loaded.Icon(), 0u);
    EXPECT_EQ(GetU32(loaded.Bytes().data() + item_layout::kIconSize), 0u);

    // Flipping one bit of the leading tag makes the same record fail to load with
    // RECORD_BAD_FORMAT.
    raw[0] ^= 1;
    EXPECT_EQ(loaded.LoadRecord(raw), RECORD_BAD_FORMAT);
}

TEST(ItemIdTest, IdentifiersCarryTheTimeAndNeverRepeat) {
    // Two ids from the same fixed clock must still differ, so uniqueness does not rest on the time
    // alone.
    FixedClock clock(MakeTime(2023, 12, 24, 18, 45, 59));
    const ItemId a = NewItemId(clock);
    const ItemId b = NewItemId(clock);
    EXPECT_NE(a, b);
    // The calendar fields sit at fixed offsets: day at 8, month at 9, the year as a 16-bit value
    // at 10, then hour, minute and second at 12 to 14; the leading 32-bit value and the 16-bit
    // value at 6 stay at or below 32767.
    const uint8_t* p = a.bytes.data();
    EXPECT_LE(GetU32(p), 32767u);
    EXPECT_EQ(GetU16(p + 4), 3);
    EXPECT_LE(GetU16(p + 6), 32767);
    EXPECT_EQ(p[8], 24);
    EXPECT_EQ(p[9], 12);
    EXPECT_EQ(GetU16(p + 10), 2023);
    EXPECT_EQ(p[12], 18);
    EXPECT_EQ(p[13], 45);
    EXPECT_EQ(p[14], 59);
    EXPECT_EQ(p[15], 59);
    EXPECT_TRUE(ItemId{}.IsNone());
}

}  // namespace
}  // namespace ql
