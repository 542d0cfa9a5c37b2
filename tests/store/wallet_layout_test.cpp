// Every byte of a newly created wallet: file header, information and settings sections, and the
// folder records that creation appends.
#include "store/wallet_layout.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/random.h"
#include "base/ui_string.h"
#include "store/md5.h"
#include "store/text_block.h"
#include "store/wallet_keys.h"
#include "wallet_builder.h"

using namespace std::literals;

namespace ql {
namespace {

// Bytes from `offset` on equal `expected`.
::testing::AssertionResult BytesAt(const std::vector<uint8_t>& file, std::size_t offset,
                                   const void* expected, std::size_t size) {
    // The bounds test comes first so memcmp never reads past the vector; it reports a short file
    // as a failure rather than reading stray memory.
    if (offset + size > file.size()) return ::testing::AssertionFailure() << "past the end";
    if (std::memcmp(file.data() + offset, expected, size) != 0)
        return ::testing::AssertionFailure() << "bytes differ at " << offset;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ZeroAt(const std::vector<uint8_t>& file, std::size_t offset,
                                  std::size_t size) {
    // at() throws std::out_of_range if the range runs past the end, so a short file ends the test
    // with an exception, not with this failure message.
    for (std::size_t i = 0; i < size; ++i)
        if (file.at(offset + i) != 0)
            return ::testing::AssertionFailure() << "non-zero byte at " << offset + i;
    return ::testing::AssertionSuccess();
}

class CreatedWalletLayoutTest : public WalletTest {
  protected:
    static constexpr uint32_t kInfo = file_layout::kInfoOffset;
    static constexpr uint32_t kSettings = file_layout::kSettingsOffset;
    static constexpr uint32_t kItems = file_layout::kItemsOffset;

    // Taken from clock_ when the fixture is built; every timestamp and the information key below
    // are expected to match it, which holds only while nothing advances clock_ before Create.
    SystemTime created_ = clock_.Now();

    // The password is passed only when usePassword is set, and the hint is always "my hint".
    // EXPECT rather than ASSERT lets a failed creation still return whatever bytes were written,
    // so the caller's layout checks report what is wrong.
    std::vector<uint8_t> Create(bool usePassword, bool sample) {
        EXPECT_EQ(wallet_.CreateWallet(path_, usePassword,
                                       usePassword ? std::optional(kPassword) : std::nullopt,
                                       u"my hint", sample),
                  CREATE_OK);
        EXPECT_FALSE(wallet_.IsOpen());  // created and closed again
        return FileBytes();
    }
};

TEST_F(CreatedWalletLayoutTest, SizesWithAndWithoutTheSampleFolder) {
    // The two sizes differ by 748 bytes, which is one folder record, the same stride that
    // FolderRecordsOfANewWallet uses between records.
    EXPECT_EQ(Create(true, false).size(), 5728u);
    // The second creation needs the path free again; CreateWallet refuses an existing file with
    // CREATE_EXISTS.
    ASSERT_TRUE(RemoveFile(path_));
    EXPECT_EQ(Create(true, true).size(), 6476u);
}

TEST_F(CreatedWalletLayoutTest, FileHeader) {
    const auto file = Create(true, false);
    const std::string signature =
        "Kestrelwright\xAE Quiverleaf\xAE File\r\nhttp://kestrelwright.com/ql\r\n";
    // A hex escape takes in every hex digit that follows it, so this assert catches an escape that
    // has swallowed a character and shifted every later offset.
    ASSERT_EQ(signature.size(), 62u);
    EXPECT_TRUE(BytesAt(file, 0, signature.data(), 62));
    EXPECT_TRUE(ZeroAt(file, 62, 2));
    // The version tag starts at 64; the lifecycle test changes its byte 65 to get
    // OPEN_OTHER_VERSION.
    EXPECT_TRUE(BytesAt(file, 64, "(5.00a)\0", 8));
    EXPECT_TRUE(BytesAt(file, 72, "PC\0\0", 4));
}

TEST_F(CreatedWalletLayoutTest, InformationSection) {
    const auto file = Create(true, false);
    const uint8_t* info = file.data() + kInfo;
    // The information key depends only on the creation time, so the hint and folder names below
    // can be decrypted without the password.
    const CipherKey infoKey = MakeInfoKey(created_);

    EXPECT_TRUE(BytesAt(file, kInfo + 0, info_layout::kHead.data(), 16));
    EXPECT_EQ(GetTime(info + 16), created_);  // last change
    EXPECT_EQ(GetU32(info + 32), info_layout::kChangedHint | info_layout::kChangedSpecialFolders);
    EXPECT_EQ(GetU32(info + 36), 1u);
    // This check value is also what FolderRecordsOfANewWallet and the no-password test use as the
    // data key.
    const Md5Bytes check = MakePasswordCheck(infoKey, kPassword);
    EXPECT_TRUE(BytesAt(file, kInfo + 40, check.data(), 16));
    const Md5Bytes material = PasswordDigest(kPassword);  // Encrypt(info, dataKey) == D
    EXPECT_TRUE(BytesAt(file, kInfo + 56, material.data(), 16));
    // These words, at 72 and 108, have no fixed value, so only their upper bound is checked.
    EXPECT_LE(GetU32(info + 72), 32767u);
    EXPECT_EQ(GetTime(info + 76), created_);
    EXPECT_TRUE(ZeroAt(file, kInfo + 92, 16));
    EXPECT_LE(GetU32(info + 108), 32767u);
    EXPECT_TRUE(ZeroAt(file, kInfo + 112, 320));
    // The hint sits in a 512-byte encrypted block that holds at most 255 characters; the lifecycle
    // test sees a 300-character hint cut to 255.
    EXPECT_EQ(DecryptTextBlock(infoKey, info + 432, 512, 255), u"my hint");
    EXPECT_TRUE(ZeroAt(file, kInfo + 944, 1024));  // long text
    EXPECT_TRUE(ZeroAt(file, kInfo + 1968, 640));  // ten short texts

    // Each name block is 128 bytes, and the blocks lie at 2608, 2736 and 2864. The icon words are
    // not in the same order: the second folder's icon is at 3000 and the third's at 2996. Icon 128
    // belongs to folder 2, which the lifecycle test reads back after kKeepIcon.
    const struct {
        uint32_t nameOffset, iconOffset, icon;
        int nameId;
    } folders[] = {{2608, 2992, 88, 20200}, {2736, 3000, 128, 20201}, {2864, 2996, 78, 20202}};
    for (const auto& f : folders) {
        // A name holds at most 63 characters, and the lifecycle test sees a 70-character name cut
        // to 63.
        EXPECT_EQ(DecryptTextBlock(infoKey, info + f.nameOffset, 128, 63), UiString(f.nameId));
        EXPECT_EQ(GetU32(info + f.iconOffset), f.icon) << f.nameId;
    }
    EXPECT_TRUE(ZeroAt(file, kInfo + 3004, 16));  // never synchronised
    EXPECT_TRUE(ZeroAt(file, kInfo + 3020, 112));
    EXPECT_TRUE(BytesAt(file, kInfo + 3132, info_layout::kTail.data(), 16));
}

TEST_F(CreatedWalletLayoutTest, WalletWithoutPasswordUsesTheDefaultPassword) {
    const auto file = Create(false, false);
    // Without a password the check field stays zero, but the key material is still derived from
    // the built-in default password.
    EXPECT_TRUE(ZeroAt(file, kInfo + 40, 16));
    const Md5Bytes material = PasswordDigest(u"MarbleFinch42");
    EXPECT_TRUE(BytesAt(file, kInfo + 56, material.data(), 16));

    // It opens with any password or none, and its data key is that of "MarbleFinch42".
    for (const auto& password : {std::optional<std::u16string_view>(), std::optional(u"x"sv)}) {
        ASSERT_EQ(wallet_.OpenSections(path_, password, true), OPEN_OK);
        EXPECT_FALSE(wallet_.HasPassword());
        // Even a wallet without a password has a data key, computed from the default password just
        // as a real one would be, whichever password the caller gives.
        EXPECT_EQ(wallet_.DataKey()->Key(),
                  MakePasswordCheck(MakeInfoKey(created_), u"MarbleFinch42"));
    }
}

TEST_F(CreatedWalletLayoutTest, SettingsSectionDefaults) {
    const auto file = Create(true, false);
    const uint8_t* s = file.data() + kSettings;
    EXPECT_TRUE(BytesAt(file, kSettings, settings_layout::kHead.data(), 16));
    EXPECT_EQ(GetTime(s + 16), created_);
    const struct {
        uint32_t offset, value;
    } words[] = {
        {32, 0},  {36, 0},        {40, 0xFFFFFF}, {44, 0x800000},  {48, 0xFFFFFF},
        {52, 0},  {56, 0xFFFFFF}, {60, 0xFF0000}, {64, 9},         {68, 0},
        {72, 0},  {76, 0},        {80, 9},        {84, 0},         {88, 0},
        {92, 0},  {96, 0},        {100, 5},       {104, 5},        {108, 0},
        {112, 5}, {116, 0},       {120, 0},       {124, 0xFF0000}, {128, 0},
        {288, 0}, {292, 0},       {296, 0},
    };
    // The offset is streamed so that a failing row can be told apart in the output.
    for (const auto& w : words) EXPECT_EQ(GetU32(s + w.offset), w.value) << "offset " << w.offset;
    EXPECT_TRUE(ZeroAt(file, kSettings + 132, 156));
    EXPECT_TRUE(ZeroAt(file, kSettings + 300, 1440));  // three id lists and the zero area
    EXPECT_TRUE(BytesAt(file, kSettings + 1740, settings_layout::kTail.data(), 16));
}

TEST_F(CreatedWalletLayoutTest, FolderRecordsOfANewWallet) {
    // With the sample folder, creation writes two 748-byte records: the sample folder first, then
    // the forms folder.
    const auto file = Create(true, true);
    const CipherKey infoKey = MakeInfoKey(created_);
    CipherKey dataKey;
    // The data key is built the way the wallet builds it, from the same value stored as the
    // password check.
    dataKey.SetKey(MakePasswordCheck(infoKey, kPassword));

    const struct {
        uint32_t offset;
        const Magic16& tag;
        uint32_t icon;
        int nameId;
    } records[] = {
        {kItems, item_layout::kFolderTag, 72, 20510},
        {kItems + 748, item_layout::kFormsFolderTag, 55, 20203},
    };
    for (const auto& r : records) {
        const uint8_t* h = file.data() + r.offset;
        EXPECT_TRUE(BytesAt(file, r.offset, r.tag.data(), 16));
        EXPECT_EQ(GetU16(h + 16 + 4), 3);  // an ItemId
        EXPECT_TRUE(ZeroAt(file, r.offset + 32, 16)) << "top level";
        EXPECT_EQ(GetU32(h + 48), ITEM_CREATED | ITEM_NAME_CHANGED | ITEM_ICON_CHANGED);
        EXPECT_EQ(GetTime(h + 52), created_);
        EXPECT_EQ(GetTime(h + 68), created_);
        EXPECT_TRUE(ZeroAt(file, r.offset + 84, 16));
        // Folder names are encrypted with the data key, not the information key, so reading them
        // needs the password.
        EXPECT_EQ(DecryptTextBlock(dataKey, h + 100, 512, 255), UiString(r.nameId));
        EXPECT_TRUE(ZeroAt(file, r.offset + 612, 12));  // deleted flag, zero
        EXPECT_EQ(GetU32(h + 624), 0xFFFFFFFFu);
        EXPECT_TRUE(ZeroAt(file, r.offset + 628, 80));  // default form, zero
        EXPECT_EQ(GetU32(h + 708), r.icon);
        EXPECT_TRUE(ZeroAt(file, r.offset + 712, 36));  // no icon bytes, no contents
    }
    // The two records must have different ids; the 16 bytes at offset 16 of each record are
    // compared.
    EXPECT_NE(std::memcmp(file.data() + kItems + 16, file.data() + kItems + 748 + 16, 16), 0);
}

}  // namespace
}  // namespace ql
