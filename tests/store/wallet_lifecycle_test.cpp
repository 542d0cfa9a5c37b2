/*
 * Tests how a wallet file is created, opened, changed and closed, using only the Wallet calls and
 * the fixtures from wallet_builder.h. The checks cover the result code of creation and opening for
 * bad paths, bad passwords, failed writes, damaged or truncated bytes and exhausted memory. They
 * also cover password changes, sync mode, read-only opening, and when section changes reach the
 * disk. OpenCodeTest writes one good file in SetUp, and each case opens a damaged copy of those
 * bytes. FileSizeLimit and AllocationBudget act only inside the braces that hold them, so each
 * limit ends before the next check runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/wallet_layout.h"
#include "test_support/allocation_failure.h"
#include "test_support/file_size_limit.h"
#include "wallet_builder.h"

namespace ql {
namespace {

using namespace std::literals;

using LifecycleTest = WalletTest;

// The order of the cases matters. Each earlier case that uses path_ must fail without creating the
// file, otherwise the final CREATE_OK case would get CREATE_EXISTS. A 3-character and a
// 23-character password pass the length check; 2 and 24 characters do not.
TEST_F(LifecycleTest, CreateCodes) {
    const std::u16string existing = dir_.Path(u"existing.ql5");
    WriteFileBytes(existing, {1, 2, 3});
    const std::u16string noFolder = dir_.Path(u"missing/new.ql5");
    const struct {
        std::u16string path;
        bool usePassword;
        std::optional<std::u16string_view> password;
        int code;
    } cases[] = {
        {u"", true, u"abc", CREATE_BAD_PATH},
        {u"/a.ql5", true, u"abc", CREATE_BAD_PATH},  // 7 characters
        {path_, true, std::nullopt, CREATE_NO_PASSWORD},
        {path_, true, u"ab", CREATE_BAD_PASSWORD_LENGTH},
        {path_, true, std::u16string_view(u"123456789012345678901234"), CREATE_BAD_PASSWORD_LENGTH},
        {existing, true, u"abc", CREATE_EXISTS},
        {noFolder, true, u"abc", CREATE_CANNOT_CREATE},
        {path_, true, std::u16string_view(u"12345678901234567890123"), CREATE_OK},
    };
    // The message names the path and the password length, so a failing row can be identified.
    for (const auto& c : cases) {
        EXPECT_EQ(wallet_.CreateWallet(c.path, c.usePassword, c.password, std::nullopt, false),
                  c.code)
            << std::filesystem::path(c.path) << " password size "
            << (c.password ? c.password->size() : 0);
    }
    EXPECT_EQ(ReadFileBytes(existing), (std::vector<uint8_t>{1, 2, 3}));  // untouched
    // A failed creation under a missing folder must not leave a file.
    EXPECT_FALSE(FileExists(noFolder));
}

// Each limit lets writing run a little way into one part of the file, so that part's write is the
// first to fail. A limit of 10 stops inside the header, and the others stop 100 bytes into the
// information section, the settings section or the forms-folder record.
TEST_F(LifecycleTest, CreateReportsEachSectionThatCannotBeWritten) {
#ifndef QL_HAS_FILE_SIZE_LIMIT
    GTEST_SKIP() << "needs a file-size limit to make writes fail";
#else
    const struct {
        rlim_t limit;
        int code;
    } cases[] = {
        {10, CREATE_HEADER_FAILED},
        {file_layout::kInfoOffset + 100, CREATE_INFO_FAILED},
        {file_layout::kSettingsOffset + 100, CREATE_SETTINGS_FAILED},
        {file_layout::kItemsOffset + 100, CREATE_CANNOT_CREATE},  // the forms folder
    };
    for (const auto& c : cases) {
        {
            // The limit is scoped so it is lifted before FileExists runs and before the next case
            // starts.
            FileSizeLimit limit(c.limit);
            EXPECT_EQ(wallet_.CreateWallet(path_, true, kPassword, std::nullopt, false), c.code)
                << c.limit;
        }
        EXPECT_FALSE(FileExists(path_)) << "a failed creation leaves no file behind";
    }
#endif
}

// Writes a wallet, lets `damage` change its bytes, and opens it.
class OpenCodeTest : public WalletTest {
  protected:
    // The good file holds three items: the forms folder and two cards, each card with one field.
    // good_ is captured after closing, so it holds the bytes exactly as they are on disk.
    void SetUp() override {
        CreateAndOpen();
        AddCard(u"first", -1, {u"one"});
        AddCard(u"second", -1, {u"two"});
        ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
        good_ = FileBytes();
    }
    // Each call starts from a fresh copy of good_, so the damage from one case never carries into
    // the next. The file is opened for writing.
    int OpenDamaged(const std::function<void(std::vector<uint8_t>&)>& damage) {
        std::vector<uint8_t> bytes = good_;
        damage(bytes);
        WriteFileBytes(path_, bytes);
        return wallet_.OpenWallet(path_, kPassword, false);
    }
    std::vector<uint8_t> good_;
};

TEST_F(OpenCodeTest, EveryOpenCode) {
    // The first card starts one 748-byte record past the start of the item list.
    const std::size_t firstCard = file_layout::kItemsOffset + 748;  // after the forms folder
    const auto cut = [](std::size_t n) { return [n](std::vector<uint8_t>& b) { b.resize(n); }; };
    const auto flip = [](std::size_t at) { return [at](std::vector<uint8_t>& b) { b[at] ^= 1; }; };
    const auto same = [](std::vector<uint8_t>&) {};
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int code;
        int items;  // when it opens
    } cases[] = {
        {"intact", same, OPEN_OK, 3},
        {"shorter than a header", cut(75), OPEN_NOT_A_WALLET, 0},
        {"signature", flip(5), OPEN_NOT_A_WALLET, 0},
        {"version", [](auto& b) { b[65] = '4'; }, OPEN_OTHER_VERSION, 0},
        {"ends inside the information", cut(file_layout::kInfoOffset + 100), OPEN_BAD_INFO, 0},
        {"information head magic", flip(file_layout::kInfoOffset), OPEN_BAD_INFO, 0},
        {"information tail magic", flip(file_layout::kSettingsOffset - 1), OPEN_BAD_INFO, 0},
        {"ends inside the settings", cut(file_layout::kItemsOffset - 1), OPEN_BAD_SETTINGS, 0},
        {"settings tail magic", flip(file_layout::kItemsOffset - 1), OPEN_BAD_SETTINGS, 0},
        {"item kind tag", flip(firstCard), OPEN_DAMAGED_ITEM, 1},
        {"ends inside an item header", cut(firstCard + 300), OPEN_DAMAGED_ITEM, 1},
        {"icon size past the end",
         [&](auto& b) {
             // Sets the card's words at 712 and 716, which in a new folder record are all zero, to
             // values whose sizes point far past the end of the file.
             PutU32(&b[firstCard + 712], 0x7FFFFFF0);
             PutU32(&b[firstCard + 716], 4);
         },
         OPEN_DAMAGED_ITEM, 1},

        {"ends inside the last card's contents", cut(good_.size() - 10), OPEN_DAMAGED_ITEM, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenDamaged(c.damage), c.code) << c.what;
        // A wallet stays open after OPEN_DAMAGED_ITEM with the items read before the damage, so
        // ItemCount is checked for those cases too.
        EXPECT_EQ(wallet_.IsOpen(), c.code == OPEN_OK || c.code == OPEN_DAMAGED_ITEM) << c.what;
        EXPECT_EQ(wallet_.ItemCount(), c.items) << c.what;
        // Released rather than closed, so each case starts from nothing open and no damaged wallet
        // is written back.
        wallet_.ReleaseWallet();
    }

    // Restores the intact file, so the password cases below fail only because of the password.
    ASSERT_EQ(OpenDamaged(same), OPEN_OK);
    wallet_.ReleaseWallet();
    EXPECT_EQ(wallet_.OpenWallet(u"", kPassword, false), OPEN_BAD_PATH);
    EXPECT_EQ(wallet_.OpenWallet(u"/x.ql5", kPassword, false), OPEN_BAD_PATH);
    EXPECT_EQ(wallet_.OpenWallet(dir_.Path(u"missing.ql5"), kPassword, false), OPEN_CANNOT_OPEN);
    EXPECT_EQ(wallet_.OpenWallet(path_, u"wrong", false), OPEN_WRONG_PASSWORD);
    // A missing password gets the same code as a wrong one when the wallet has a password.
    EXPECT_EQ(wallet_.OpenWallet(path_, std::nullopt, false), OPEN_WRONG_PASSWORD);
    EXPECT_FALSE(wallet_.IsOpen());
}

TEST_F(OpenCodeTest, OutOfMemoryKeepsTheItemsLoadedSoFar) {
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    // 200 extra cards make the item list long enough for the allocation budget to run out partway
    // through it.
    for (int i = 0; i < 200; ++i) ASSERT_GE(AddCard(u"more", -1), 0);
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    // Memory runs out halfway between reading the sections and the end of the item list.
    std::size_t before = AllocationCount();
    // Measures the allocations for the sections alone and then for a whole open. Halfway between
    // them runs out after the sections but before the last item: with 10 and 410 allocations, for
    // example, the budget is 210.
    ASSERT_EQ(wallet_.OpenSections(path_, kPassword, false), OPEN_OK);
    const std::size_t sections = AllocationCount() - before;
    before = AllocationCount();
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    const int all = wallet_.ItemCount();
    const std::size_t whole = AllocationCount() - before;
    wallet_.ReleaseWallet();

    int code = 0;
    {
        AllocationBudget budget((sections + whole) / 2);
        code = wallet_.OpenWallet(path_, kPassword, false);
    }
    EXPECT_EQ(code, OPEN_OUT_OF_MEMORY);
    // Running out of memory is not fatal: the wallet stays open with the items loaded so far, and
    // those items can still be loaded as cards.
    EXPECT_TRUE(wallet_.IsOpen());
    EXPECT_GT(wallet_.ItemCount(), 0);
    EXPECT_LT(wallet_.ItemCount(), all);
    EXPECT_NE(wallet_.LoadCardAt(1), nullptr);
}

// One damaged size word: the records after it must survive every change the wallet is asked
// for, so a wallet whose item list ends in a damaged record refuses appends and cuts.
TEST_F(OpenCodeTest, ADamagedContentsSizeLosesNoLaterRecord) {
    const std::size_t firstCard = file_layout::kItemsOffset + 748;
    const std::size_t sizeWord = firstCard + item_layout::kContentsSize;
    const uint32_t realSize = GetU32(&good_[sizeWord]);
    // toTheEnd counts the bytes after the first card's 748-byte header, so toTheEnd + 1 claims
    // exactly one byte more than the file holds.
    const uint32_t toTheEnd = static_cast<uint32_t>(good_.size() - firstCard - 748);
    const auto setSize = [&](std::size_t at, uint32_t size) {
        return [at, size](std::vector<uint8_t>& b) { PutU32(&b[at], size); };
    };
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int items;  // the forms folder and the records read before the damage showed
    } cases[] = {
        {"far past the end of the file", setSize(sizeWord, 0xFFFFFF00), 1},
        {"one byte past the end of the file", setSize(sizeWord, toTheEnd + 1), 1},
        {"a little too long", setSize(sizeWord, realSize + 4), 2},
        {"a little too short", setSize(sizeWord, realSize - 4), 2},
        {"on a folder", setSize(file_layout::kItemsOffset + item_layout::kContentsSize, 100), 1},
        {"the file ends inside the last card", [](auto& b) { b.resize(b.size() - 10); }, 2},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> damaged = good_;
        c.damage(damaged);
        WriteFileBytes(path_, damaged);
        // Each case is written fresh from good_, so the damage never builds up across cases.
        ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_DAMAGED_ITEM) << c.what;
        EXPECT_TRUE(wallet_.ItemsDamaged()) << c.what;
        EXPECT_EQ(wallet_.ItemCount(), c.items) << c.what;
        const int last = wallet_.ItemCount() - 1;
        EXPECT_FALSE(wallet_.DeleteItem(last)) << c.what;
        EXPECT_LT(AddCard(u"new", -1, {u"v"}), 0) << c.what;
        EXPECT_LT(AddFolder(u"new"), 0) << c.what;
        // The card at the last index may fail to load, so the update is tried only when it does
        // load.
        if (auto card = wallet_.LoadCardAt(last)) EXPECT_LT(wallet_.UpdateCard(*card), 0) << c.what;
        EXPECT_FALSE(wallet_.CutRecord(wallet_.ItemAt(last)->Id())) << c.what;
        EXPECT_EQ(wallet_.PurgeTombstones(), 0) << c.what;
        // Closing with save still returns CLOSE_OK, yet the check below shows that nothing was
        // written.
        EXPECT_EQ(wallet_.CloseWallet(true), CLOSE_OK) << c.what;
        // Not a byte written, cut or added: mending the word by hand gives back every record.
        EXPECT_EQ(FileBytes(), damaged) << c.what;
    }
}

TEST_F(OpenCodeTest, AfterADamagedItemNothingIsAppendedOutOfReach) {
    // Changing byte 1 of the first card's kind tag makes that record unreadable, so only the forms
    // folder is loaded.
    ASSERT_EQ(OpenDamaged([&](auto& b) { b[file_layout::kItemsOffset + 748 + 1] ^= 1; }),
              OPEN_DAMAGED_ITEM);
    EXPECT_EQ(wallet_.ItemCount(), 1);  // the forms folder
    EXPECT_LT(AddFolder(u"new"), 0);
    const std::vector<uint8_t> before = FileBytes();
    EXPECT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    // The refused AddFolder wrote nothing, and the close added nothing either.
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(OpenCodeTest, TruncatedAnywhereGivesACodeAndKeepsTheItemsBefore) {
    const std::size_t firstCard = file_layout::kItemsOffset + 748;
    // Takes the second card to start halfway through the bytes after the first card, which treats
    // the two card records as equal in length.
    const std::size_t secondCard = firstCard + (good_.size() - firstCard) / 2;
    const std::size_t starts[] = {file_layout::kItemsOffset, firstCard, secondCard};
    // Every cut near a boundary of the layout, and a sample of the cuts between them.
    std::vector<std::size_t> cuts;
    const std::size_t boundaries[] = {
        0,          file_layout::kInfoOffset, file_layout::kSettingsOffset,
        starts[0],  starts[0] + 748,          firstCard + 748,
        secondCard, secondCard + 748,         good_.size()};
    // Every 37th size, plus each size within 3 bytes of a boundary. For kInfoOffset that gives
    // kInfoOffset-3 through kInfoOffset+3. Writing the test as size + 3 >= b keeps b - 3 from
    // wrapping below zero for the boundary 0. Sizes stop one short of the whole file.
    for (std::size_t size = 0; size < good_.size(); ++size) {
        bool near = size % 37 == 0;
        for (std::size_t b : boundaries) near = near || (size + 3 >= b && size <= b + 3);
        if (near) cuts.push_back(size);
    }
    for (std::size_t size : cuts) {
        WriteFileBytes(path_, std::vector<uint8_t>(good_.begin(), good_.begin() + size));
        // The copy is opened read-only, so the truncated file is never written.
        const int code = wallet_.OpenWallet(path_, kPassword, true);
        int expected = OPEN_OK;
        int items = 0;
        if (size < file_layout::kInfoOffset) {
            expected = OPEN_NOT_A_WALLET;
        } else if (size < file_layout::kSettingsOffset) {
            expected = OPEN_BAD_INFO;
        } else if (size < file_layout::kItemsOffset) {
            expected = OPEN_BAD_SETTINGS;
        } else {
            // A record is read when all of it is there; one cut short is damaged.
            const std::size_t ends[] = {firstCard, secondCard, good_.size()};
            // A cut exactly at a record's end keeps that record and opens with OPEN_OK. At
            // firstCard, for example, the forms folder counts and no record is cut short; at
            // firstCard + 1 the first card is cut short and the code is OPEN_DAMAGED_ITEM.
            for (int r = 0; r < 3; ++r) {
                if (size >= ends[r]) ++items;
                if (size > starts[r] && size < ends[r]) expected = OPEN_DAMAGED_ITEM;
            }
        }
        ASSERT_EQ(code, expected) << "cut at " << size;
        ASSERT_EQ(wallet_.ItemCount(), items) << "cut at " << size;
        // The loop starts at index 1 because index 0 is the forms folder, not a card.
        for (int i = 1; i < items; ++i)
            EXPECT_NE(wallet_.LoadCardAt(i), nullptr) << "card " << i << " cut at " << size;
        wallet_.ReleaseWallet();
    }
}

TEST_F(LifecycleTest, PasswordProbeAndChange) {
    CreateAndOpen();
    const int card = AddCard(u"Bank", -1, {u"1234"});
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);

    // The probe without a password answers that one is needed; the hint is readable.
    EXPECT_EQ(wallet_.OpenSections(path_, std::nullopt, true), OPEN_WRONG_PASSWORD);
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    EXPECT_TRUE(wallet_.HasPassword());
    // The hint is the one CreateAndOpen gave the wallet.
    EXPECT_EQ(wallet_.GetHint(), u"a hint");

    const std::u16string longest(24, u'p');
    // Each rejected change names a different reason: the old password is wrong, the new one is too
    // short, or the new one is too long. The 24-character password is accepted here.
    EXPECT_FALSE(wallet_.ChangePassword(u"wrong", longest));
    EXPECT_FALSE(wallet_.ChangePassword(kPassword, u"ab"));
    EXPECT_FALSE(wallet_.ChangePassword(kPassword, std::u16string(25, u'p')));
    ASSERT_TRUE(wallet_.ChangePassword(kPassword, longest));
    EXPECT_TRUE(wallet_.CheckPassword(longest));
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);

    EXPECT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_WRONG_PASSWORD);
    ASSERT_EQ(wallet_.OpenWallet(path_, longest, false), OPEN_OK);
    EXPECT_EQ(wallet_.ItemAt(card)->GetName(), u"Bank");
    EXPECT_EQ(wallet_.LoadCardAt(card)->FieldAt(0)->Value(), u"1234");
    // The password change is recorded in the information section's change bits, which persist
    // through close and reopen.
    EXPECT_NE(wallet_.Info().ChangeBits() & info_layout::kChangedPassword, 0u);
}

TEST_F(LifecycleTest, WalletWithoutPasswordOpensWithAnyPasswordAndProbesZero) {
    ASSERT_EQ(wallet_.CreateWallet(path_, false, std::nullopt, std::nullopt, false), CREATE_OK);
    EXPECT_EQ(wallet_.OpenSections(path_, std::nullopt, true), OPEN_OK);
    // The wallet was created with no hint, so GetHint gives an empty optional.
    EXPECT_FALSE(wallet_.GetHint());
    for (auto password : {std::optional<std::u16string_view>(), std::optional(u"any"sv)})
        EXPECT_EQ(wallet_.OpenWallet(path_, password, false), OPEN_OK);
}

TEST_F(LifecycleTest, AWalletWithoutPasswordIsGivenOne) {
    ASSERT_EQ(wallet_.CreateWallet(path_, false, std::nullopt, std::nullopt, false), CREATE_OK);
    ASSERT_EQ(wallet_.OpenWallet(path_, std::nullopt, false), OPEN_OK);
    const int card = AddCard(u"Bank", -1, {u"1234"});
    EXPECT_FALSE(wallet_.HasPassword());
    // While the wallet has no password, an empty old password is accepted, but the new password
    // must still have a valid length.
    EXPECT_FALSE(wallet_.ChangePassword(u"", u"ab"));  // the new one is still checked
    ASSERT_TRUE(wallet_.ChangePassword(u"", u"first"));
    EXPECT_TRUE(wallet_.HasPassword());
    // From now on the old password is asked for like any other.
    EXPECT_FALSE(wallet_.ChangePassword(u"", u"second"));
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);

    EXPECT_EQ(wallet_.OpenSections(path_, std::nullopt, true), OPEN_WRONG_PASSWORD);
    EXPECT_EQ(wallet_.OpenWallet(path_, u"wrong", false), OPEN_WRONG_PASSWORD);
    ASSERT_EQ(wallet_.OpenWallet(path_, u"first", false), OPEN_OK);
    EXPECT_EQ(wallet_.ItemAt(card)->GetName(), u"Bank");
    EXPECT_EQ(wallet_.LoadCardAt(card)->FieldAt(0)->Value(), u"1234");
}

TEST_F(LifecycleTest, SyncModeSkipsThePasswordAndKeepsTombstones) {
    CreateAndOpen();
    const int card = AddCard(u"gone", -1);
    ASSERT_TRUE(wallet_.DeleteItem(card));
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    // A normal open leaves out deleted records, so only the forms folder is counted.
    EXPECT_EQ(wallet_.ItemCount(), 1);  // the forms folder; the tombstone is left out

    wallet_.SetSyncMode(true);
    // In sync mode no password is needed, and the deleted card is loaded, marked as deleted.
    ASSERT_EQ(wallet_.OpenWallet(path_, std::nullopt, false), OPEN_OK);
    ASSERT_EQ(wallet_.ItemCount(), 2);
    EXPECT_TRUE(wallet_.ItemAt(1)->IsDeleted());
}

TEST_F(LifecycleTest, SecondWriterIsRefusedReadersAreNot) {
    CreateAndOpen();
    Wallet other(clock_);
    // A second writer is refused while the file is open for writing, but two read-only openers can
    // share it.
    EXPECT_EQ(other.OpenWallet(path_, kPassword, false), OPEN_CANNOT_OPEN);
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);

    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, true), OPEN_OK);
    EXPECT_EQ(other.OpenWallet(path_, kPassword, true), OPEN_OK);
    EXPECT_EQ(other.CloseWallet(true), CLOSE_READ_ONLY);
}

// The card, the folder and a tombstone give the write calls something to act on, so each refusal
// below comes from read-only mode and not from a missing item.
TEST_F(LifecycleTest, ReadOnlyWalletRefusesWritesAndClosesWithoutWriting) {
    CreateAndOpen();
    const int folder = AddFolder(u"Folder");
    const int card = AddCard(u"Card", folder, {u"x"});
    ASSERT_TRUE(wallet_.DeleteItem(AddCard(u"Gone", folder)));
    Reopen(true);
    const std::vector<uint8_t> before = FileBytes();

    EXPECT_FALSE(wallet_.RenameItem(card, u"Renamed"));
    EXPECT_FALSE(wallet_.MoveItem(card, -1));
    EXPECT_FALSE(wallet_.DeleteItem(card));
    EXPECT_LT(AddFolder(u"New"), 0);
    auto loaded = wallet_.LoadCardAt(card);
    ASSERT_NE(loaded, nullptr);
    EXPECT_LT(wallet_.UpdateCard(*loaded), 0);
    EXPECT_EQ(wallet_.PurgeTombstones(), 0);
    // Setting changes are allowed in memory, but the close reports CLOSE_READ_ONLY and the bytes
    // stay the same.
    wallet_.SetAutoCloseMinutes(30);
    EXPECT_EQ(wallet_.CloseWallet(true), CLOSE_READ_ONLY);
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(LifecycleTest, CloseAndFlushCodes) {
    // With nothing open, a close that saves reports CLOSE_NOTHING_OPEN, while one that does not
    // save reports CLOSE_OK.
    EXPECT_EQ(wallet_.CloseWallet(true), CLOSE_NOTHING_OPEN);
    EXPECT_EQ(wallet_.CloseWallet(false), CLOSE_OK);
    CreateAndOpen();
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    // Unchanged sections are not written again (their random words would change).
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    const std::vector<uint8_t> before = FileBytes();
    EXPECT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    EXPECT_EQ(FileBytes(), before);

    // A changed section is written at close, and only then.
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    // Changing a setting writes nothing until close, as the byte comparison on the next line
    // shows.
    wallet_.SetAutoCloseMinutes(30);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    EXPECT_EQ(wallet_.AutoCloseMinutes(), 30u);
    EXPECT_NE(wallet_.Settings().ChangeBits() & 0x10000, 0u);

    // Closing without saving drops section changes.
    wallet_.SetAutoCloseMinutes(45);
    EXPECT_EQ(wallet_.CloseWallet(false), CLOSE_OK);
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    // The 45 was dropped, so the value saved by the earlier close, 30, is still the one read back.
    EXPECT_EQ(wallet_.AutoCloseMinutes(), 30u);

#ifdef QL_HAS_FILE_SIZE_LIMIT
    // A section write that fails releases the wallet with its code.
    wallet_.SetAutoCloseMinutes(50);
    {
        // The limit is far below the settings section's offset, so rewriting that section fails
        // and FlushWallet releases the wallet.
        FileSizeLimit limit(100);
        EXPECT_EQ(wallet_.FlushWallet(), CLOSE_SETTINGS_FAILED);
    }
    EXPECT_FALSE(wallet_.IsOpen());
#endif
}

TEST_F(LifecycleTest, HintSpecialFoldersSyncTimeAndTitle) {
    CreateAndOpen();
    EXPECT_EQ(wallet_.WalletTitle(), u"test");
    // A hint longer than 255 characters is cut to 255.
    wallet_.SetHint(std::u16string(300, u'h'));
    EXPECT_EQ(wallet_.GetHint(), std::u16string(255, u'h'));
    wallet_.SetHint(std::nullopt);
    EXPECT_FALSE(wallet_.GetHint());

    // Only special folders 1 to 3 exist, so 0 and 4 are refused.
    EXPECT_FALSE(wallet_.SetSpecialFolder(0, u"x", 1));
    EXPECT_FALSE(wallet_.SetSpecialFolder(4, u"x", 1));
    // The name is cut to 63 characters, and kKeepIcon leaves the icon that creation gave folder 2,
    // which is 128.
    ASSERT_TRUE(wallet_.SetSpecialFolder(2, std::u16string(70, u'n'), kKeepIcon));
    std::u16string name;
    uint32_t icon = 0;
    ASSERT_TRUE(wallet_.GetSpecialFolder(2, name, icon));
    EXPECT_EQ(name, std::u16string(63, u'n'));
    EXPECT_EQ(icon, 128u);
    ASSERT_TRUE(wallet_.SetSpecialFolder(3, u"Third", 5));

    // The clock is moved forward before StampSyncTime, so the stored time differs from the
    // creation time.
    clock_.AdvanceSeconds(3600);
    wallet_.StampSyncTime();
    Reopen();
    ASSERT_TRUE(wallet_.GetSpecialFolder(3, name, icon));
    EXPECT_EQ(name, u"Third");
    EXPECT_EQ(icon, 5u);
    EXPECT_EQ(wallet_.LastSyncTime(), clock_.Now());
    // The hint cleared before the reopen stays cleared on disk.
    EXPECT_FALSE(wallet_.GetHint());
}

}  // namespace
}  // namespace ql
