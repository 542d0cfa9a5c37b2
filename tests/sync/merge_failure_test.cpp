// Merges that must fail: files that are missing, do not open or belong to another wallet (both
// files left as they were), a desktop wallet that does not open again, and failed writes.
#include <optional>

#include "base/file_faults.h"
#include "merge_fixture.h"

namespace ql {
namespace {

class MergeFailureTest : public MergeFixture, public ::testing::Test {
  protected:
    // Both files are removed first so Build starts from nothing.
    void Rebuild() {
        std::filesystem::remove(desktop_);
        std::filesystem::remove(device_);
        ASSERT_NO_FATAL_FAILURE(Build());
    }
    void FlipByte(const std::u16string& path, std::size_t offset) {
        std::vector<uint8_t> bytes = ReadBytes(path);
        // XOR with a nonzero value always changes the byte, whatever it held; bytes.at throws for
        // an offset past the end.
        WriteBytes(path, {uint8_t(bytes.at(offset) ^ 0x5A)}, offset);
    }
    // Truncates the file and writes the text alone, so nothing of the wallet is left.
    void Replace(const std::u16string& path, const char* text) {
        std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << text;
    }
};

// The same-wallet test compares creation time, key material and password check.
TEST_F(MergeFailureTest, CopiesOfAnotherWalletFailAndChangeNeitherFile) {
    // Each case spoils only the device copy: two flip a byte inside the info block, one changes
    // the password on the device, and one replaces the copy with a new wallet made at another
    // time.
    constexpr std::size_t kInfo = file_layout::kInfoOffset;
    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"creation time", [this] { FlipByte(device_, kInfo + info_layout::kCreationTime + 12); }},
        {"key material", [this] { FlipByte(device_, kInfo + info_layout::kKeyMaterial + 3); }},
        {"password changed on the device", [this] { Change(device_, {{Op::Password}}); }},
        {"another wallet made an hour later",
         [this] {
             std::filesystem::remove(device_);
             FixedClock clock(Day(1, 13));
             Wallet other(clock);
             ASSERT_EQ(other.CreateWallet(device_, true, kPassword, u"hint", false), CREATE_OK);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Rebuild());
        ASSERT_NO_FATAL_FAILURE(c.spoil());
        const auto desktopBytes = ReadBytes(desktop_), deviceBytes = ReadBytes(device_);
        MergeRequest request;
        // Preset to -1 to show that a refused merge leaves changedCount untouched.
        request.changedCount = -1;
        EXPECT_EQ(Merge(request), MERGE_FAILED);
        EXPECT_EQ(request.failure, MERGE_OTHER_WALLET);
        EXPECT_EQ(request.changedCount, -1);
        // The merge reports stages 0, 1 and 2 and goes no further.
        EXPECT_EQ(Stages(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(ReadBytes(desktop_), desktopBytes);
        EXPECT_EQ(ReadBytes(device_), deviceBytes);
    }
}

TEST_F(MergeFailureTest, FilesThatAreMissingOrDoNotOpenFailAndStayAsTheyWere) {
    const struct {
        const char* name;
        std::function<void()> spoil;
        // openCode is expected to stay 0 when a file is missing, since nothing was opened.
        int failure;
        int openCode;
        std::vector<int> stages;
    } cases[] = {
        {"no desktop file",
         [this] { std::filesystem::remove(desktop_); },
         MERGE_DESKTOP_MISSING,
         0,
         {}},
        {"no device file",
         [this] { std::filesystem::remove(device_); },
         MERGE_DEVICE_MISSING,
         0,
         {}},
        {"desktop not a wallet",
         [this] { Replace(desktop_, "not a wallet"); },
         MERGE_DESKTOP_NOT_OPEN,
         OPEN_NOT_A_WALLET,
         {0}},
        {"device of another version",
         [this] { WriteBytes(device_, {'4'}, header_layout::kVersion + 1); },
         MERGE_DEVICE_NOT_OPEN,
         OPEN_OTHER_VERSION,
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Rebuild());
        c.spoil();
        const auto desktopBytes = ReadBytes(desktop_), deviceBytes = ReadBytes(device_);
        MergeRequest request;
        EXPECT_EQ(Merge(request), MERGE_FAILED);
        EXPECT_EQ(request.failure, c.failure);
        EXPECT_EQ(request.openCode, c.openCode);
        // The stages show how far each case got: none for a missing file, one when the desktop
        // copy does not open, two when the device copy does not.
        EXPECT_EQ(Stages(), c.stages);
        EXPECT_EQ(ReadBytes(desktop_), desktopBytes);
        EXPECT_EQ(ReadBytes(device_), deviceBytes);
    }
}

// The desktop wallet holds its file for writing, so a device copy that is the same file
// does not open, rather than being read while it changes.
TEST_F(MergeFailureTest, TheDesktopWalletAsItsOwnDeviceCopyDoesNotOpen) {
    ASSERT_NO_FATAL_FAILURE(Build());
    const auto bytes = ReadBytes(desktop_);
    MergeRequest request;
    // Both paths name the same file; MergeWallets is called directly with its own clock rather
    // than through Merge.
    request.desktopPath = request.devicePath = desktop_;
    FixedClock clock(Day(20));
    EXPECT_EQ(MergeWallets(request, clock), MERGE_FAILED);
    EXPECT_EQ(request.failure, MERGE_DEVICE_NOT_OPEN);
    EXPECT_EQ(request.openCode, OPEN_CANNOT_OPEN);
    EXPECT_EQ(ReadBytes(desktop_), bytes);
}

TEST_F(MergeFailureTest, ADesktopWalletThatDoesNotOpenAgainFailsTheMerge) {
    ASSERT_NO_FATAL_FAILURE(Build());
    // Once the desktop file has been released after the present stage, a one-byte write spoils it,
    // so the next open finds no wallet.
    onStage_ = [&](int stage) {
        if (stage == MERGE_STAGE_RELEASED_AFTER_PRESENT) WriteBytes(desktop_, {'x'});
    };
    MergeRequest request;
    request.changedCount = -1;
    EXPECT_EQ(Merge(request), MERGE_FAILED);
    EXPECT_EQ(request.failure, MERGE_DESKTOP_NOT_OPEN);
    EXPECT_EQ(request.openCode, OPEN_NOT_A_WALLET);
    EXPECT_EQ(request.changedCount, -1);
    const std::vector<int> stages = Stages();
    ASSERT_GE(stages.size(), 4u);
    // The run must end with stages 45, 46, 47 and 48.
    EXPECT_EQ(std::vector<int>(stages.end() - 4, stages.end()), (std::vector<int>{45, 46, 47, 48}));
}

// From a chosen stage on, the next change to a file fails once; the merge must stop and say so
// rather than let a half-merged wallet go to the device.
TEST_F(MergeFailureTest, AFailedWriteToTheDesktopWalletFailsTheMerge) {
    const struct {
        const char* name;
        std::vector<Step> device;
        int stage;  // the next file change after this stage fails
        int lastStage;
    } cases[] = {
        {"cutting a device tombstone", {{Op::Delete, B}}, 6, 6},
        {"writing the synchronisation time", {}, 7, 8},
        {"replacing a card", {{Op::Rename, A, Day(5), u"A device"}}, 20, 20},
        {"appending a new card", {{Op::NewCard, X}}, 52, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Rebuild());
        ASSERT_NO_FATAL_FAILURE(Change(device_, c.device));
        const auto deviceBytes = ReadBytes(device_);
        // With a count of 1 and FailOnce, the first file change after installation fails, and only
        // that one.
        FileFaults faults(1, FileFaults::Mode::FailOnce);
        std::optional<ScopedFileFaults> installed;
        // The fault is installed only when the chosen stage is reported, so every earlier write
        // goes through.
        onStage_ = [&](int stage) {
            if (stage == c.stage) installed.emplace(faults);
        };
        MergeRequest request;
        request.changedCount = -1;
        EXPECT_EQ(Merge(request), MERGE_FAILED);
        // Uninstalled before the checks so that reading the files back runs without faults.
        installed.reset();
        EXPECT_TRUE(faults.Fired());
        EXPECT_EQ(request.failure, MERGE_WRITE_FAILED);
        EXPECT_EQ(request.changedCount, -1);
        // The last stage reported shows where the merge stopped.
        EXPECT_EQ(Stages().back(), c.lastStage);
        EXPECT_EQ(ReadBytes(device_), deviceBytes);
    }
}

}  // namespace
}  // namespace ql
