// Synchronisation runs against a folder served as the device: each run sets up wallets on both
// sides and device faults, runs the driver with no pauses, and looks at the codes it posted and
// at the files on both sides afterwards.
#include <algorithm>
#include <atomic>
#include <thread>

#include "folder_device_link.h"
#include "merge_fixture.h"
#include "base/text.h"
#include "sync/sync_codes.h"
#include "sync/sync_driver.h"

namespace ql {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Desktop sync folder and device root both live in the fixture's temporary folder. link_ serves
// deviceRoot_ as the device. posts_ records every code the driver posts, and onPost_ lets a test
// act on a code while the driver runs.
class SyncDriverTest : public MergeFixture, public ::testing::Test {
  protected:
    fs::path sync_ = dir_.Root() / "sync";
    fs::path deviceRoot_ = dir_.Root() / "device";
    fs::path documents_ = deviceRoot_ / "My Documents";
    // Members are initialised in declaration order, so deviceRoot_ is set before link_ is built
    // from it.
    FolderDeviceLink link_{deviceRoot_};
    std::u16string temp_;
    // Run never clears this, so a test that runs more than once must clear it itself.
    std::vector<std::pair<int, uint32_t>> posts_;
    std::function<void(SyncDriver&, int code, uint32_t argument)> onPost_;

    SyncDriverTest() { fs::create_directories(sync_); }

    // The wallet of the merge fixture, changed on each side after its last synchronisation.
    void PlacePair(const fs::path& desktop, const fs::path& device,
                   const std::vector<Step>& desktopSteps, const std::vector<Step>& deviceSteps) {
        // Build writes the fixture's own desktop_ and device_ files. Their copies go to the given
        // paths, and the fixture files stay behind in dir_.
        Build();
        Change(desktop_, desktopSteps);
        Change(device_, deviceSteps);
        // Only the device side needs folders made; the desktop files go into sync_, which the
        // constructor made.
        fs::create_directories(device.parent_path());
        fs::copy_file(desktop_, desktop);
        fs::copy_file(device_, device);
    }

    static void Put(const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void Run(int32_t policy = CONFLICT_KEEP_LATEST) {
        // The folder name comes from sync_ and Day(20). create_directory returns false for a
        // folder that already exists, so a second Run in one test needs sync_ cleared first.
        temp_ = TemporaryFolderPath(sync_.u16string(), Day(20));
        ASSERT_TRUE(fs::create_directory(fs::path(temp_)));
        FixedClock clock(Day(20));
        SyncHooks hooks;
        // The hook captures this by reference and it is set once the driver exists, so posts made
        // during driver.Run reach onPost_ with the live driver.
        SyncDriver* running = nullptr;
        hooks.post = [&](int code, uint32_t argument) {
            // The link is closed before any code that ends the run.
            if (code == SYNC_STOPPED || code == SYNC_COMPLETE || code == SYNC_NOTHING_FOUND ||
                code == SYNC_CONNECT_FAILED) {
                EXPECT_FALSE(link_.IsConnected()) << "code " << code;
            }
            posts_.emplace_back(code, argument);
            if (onPost_) onPost_(*running, code, argument);
        };
        SyncDriver driver(link_, clock, hooks);
        running = &driver;
        driver.Run(sync_.u16string(), temp_, policy);
        // Every connect must be matched by a disconnect, and the link must have recorded no call
        // made while disconnected.
        EXPECT_EQ(link_.connects, link_.disconnects);
        EXPECT_FALSE(link_.callOutsideConnection);
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& [code, argument] : posts_) codes.push_back(code);
        return codes;
    }
    // The argument of the first post of `code`.
    uint32_t ArgumentOf(int code) const {
        for (const auto& [posted, argument] : posts_) {
            if (posted == code) return argument;
        }
        ADD_FAILURE() << "no code " << code;
        return 0;
    }
    // Tombstones are dropped and names sorted, so the comparison ignores index order.
    std::vector<std::u16string> NamesOf(const std::vector<ItemState>& items) const {
        std::vector<std::u16string> names;
        for (const ItemState& item : items) {
            if (!item.deleted) names.push_back(item.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Lists regular files only, as sorted relative paths with forward slashes, so empty folders
    // and temporary folders that were removed do not show.
    static std::vector<std::string> FilesUnder(const fs::path& root) {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).generic_string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

// The two sides change different cards: A on the desktop on day 5 and B on the device on day 6,
// both after the day-2 stamp.
const std::vector<Step> kDesktopRename = {{Op::Rename, A, Day(5), u"A desktop"}};
const std::vector<Step> kDeviceRename = {{Op::Rename, B, Day(6), u"B device"}};

TEST_F(SyncDriverTest, APairChangedOnBothSidesEndsMergedOnBoth) {
    PlacePair(sync_ / "Home.ql5", documents_ / "Home.ql5", kDesktopRename, kDeviceRename);
    Run();
    const std::vector<int> expected = {1,  2, 3,  5,  6,  8,  9,  10, 11, 19, 25,
                                       20, 15, 17, 23, 26, 18};
    EXPECT_EQ(Codes(), expected);
    const auto merged = Snapshot((sync_ / "Home.ql5").u16string());
    EXPECT_EQ(NamesOf(merged),
              (std::vector<std::u16string>{u"A desktop", u"B device", u"C", u"F", u"G", u"My Forms"}));
    // After the copy-back, the device file equals the merged desktop file byte for byte.
    EXPECT_EQ(ReadBytes((documents_ / "Home.ql5").u16string()),
              ReadBytes((sync_ / "Home.ql5").u16string()));
    EXPECT_FALSE(fs::exists(fs::path(temp_)));
    // The wallet is the only file left on the device.
    EXPECT_EQ(FilesUnder(deviceRoot_), std::vector<std::string>{"My Documents/Home.ql5"});
    EXPECT_EQ(ArgumentOf(SYNC_MERGED) >> 16, 2u);  // the equal information sections, B
}

// Each side has one wallet the other lacks. The desktop-only one goes into My Documents, and the
// device-only one keeps its name, upper-case extension included, in sync_. The text file is not an
// .ql5 file.
TEST_F(SyncDriverTest, WalletsOnOneSideAreCopiedToTheOther) {
    Put(sync_ / "Desk.ql5", "desktop wallet");
    Put(deviceRoot_ / "Storage" / "Cards" / "Pocket.QL5", "device wallet");
    Put(deviceRoot_ / "Storage" / "notes.txt", "not a wallet");
    Run();
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 5, 6, 8, 9, 10, 11, 19, 25, 24, 20, 13, 21, 23,
                                         18}));
    EXPECT_EQ(ReadBytes((documents_ / "Desk.ql5").u16string()), ReadBytes((sync_ / "Desk.ql5").u16string()));
    EXPECT_EQ(ReadBytes((sync_ / "Pocket.QL5").u16string()),
              ReadBytes((deviceRoot_ / "Storage" / "Cards" / "Pocket.QL5").u16string()));
}

// Home.ql5 and home.QL5 are paired, so neither side gains a second file, and each keeps its own
// name and folder.
TEST_F(SyncDriverTest, NamesThatDifferInLetterCaseArePaired) {
    PlacePair(sync_ / "Home.ql5", deviceRoot_ / "Storage" / "home.QL5", kDesktopRename, {});
    Run();
    EXPECT_EQ(FilesUnder(sync_), std::vector<std::string>{"Home.ql5"});
    EXPECT_EQ(FilesUnder(deviceRoot_), std::vector<std::string>{"Storage/home.QL5"});
    EXPECT_EQ(ReadBytes((deviceRoot_ / "Storage" / "home.QL5").u16string()),
              ReadBytes((sync_ / "Home.ql5").u16string()));
}

// Two device files whose names differ only in letter case, in different folders. Only one is
// reported as found, and the desktop copy holds the text from folder A.
TEST_F(SyncDriverTest, TheFirstDeviceWalletOfANameWins) {
    Put(deviceRoot_ / "A" / "Same.ql5", "first");
    Put(deviceRoot_ / "B" / "same.ql5", "second");
    Run();
    const std::vector<int> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SYNC_DEVICE_FOUND), 1);
    std::ifstream in(sync_ / "Same.ql5");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
}

// With the offline fault the run stops after five codes, and the desktop wallet stays byte for
// byte as it was.
TEST_F(SyncDriverTest, NoDeviceEndsTheRunAndChangesNothing) {
    PlacePair(sync_ / "Home.ql5", documents_ / "Home.ql5", kDesktopRename, kDeviceRename);
    const Bytes desktop = ReadBytes((sync_ / "Home.ql5").u16string());
    link_.faults.offline = true;
    Run();
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 5, 7}));
    EXPECT_EQ(ReadBytes((sync_ / "Home.ql5").u16string()), desktop);
}

TEST_F(SyncDriverTest, NothingOnEitherSideEndsWithNothingFound) {
    Run();
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 5, 6, 8, 27}));
}

// The copy-back fails: by a write that fails midway, by a cable pulled after the merge, or by
// the wallet being open on the device. The device keeps its old wallet byte for byte and no
// temporary file stays behind; the desktop holds the merged wallet.
TEST_F(SyncDriverTest, AFailedCopyBackLeavesTheDeviceWalletWhole) {
    // Each fault gets a fresh setup: both trees removed, the link rebuilt with no faults and
    // zeroed counters, and posts_ cleared.
    for (int fault = 0; fault < 3; ++fault) {
        SCOPED_TRACE(fault);
        fs::remove_all(sync_);
        fs::remove_all(deviceRoot_);
        fs::create_directories(sync_);
        posts_.clear();
        link_ = FolderDeviceLink(deviceRoot_);
        PlacePair(sync_ / "Home.ql5", documents_ / "Home.ql5", kDesktopRename, kDeviceRename);
        // fs::copy_file with default options fails on an existing target, so Build's copy to
        // device_ in the next pass needs these files gone.
        fs::remove(desktop_);
        fs::remove(device_);
        const Bytes device = ReadBytes((documents_ / "Home.ql5").u16string());
        // The write fails after half the device file's size, for example after 2000 bytes of a
        // 4000-byte wallet.
        if (fault == 0) link_.faults.failWriteAfterBytes = long(device.size() / 2);
        if (fault == 1) {
            onPost_ = [this](SyncDriver&, int code, uint32_t) {
                // The link drops three calls after the one counted when SYNC_UPDATE_DEVICE is
                // posted, which falls inside the copy-back.
                if (code == SYNC_UPDATE_DEVICE) link_.faults.dropAfterCalls = link_.calls + 3;
            };
        }
        if (fault == 2) link_.faults.openFile = u"Home.ql5";
        Run();
        // Cleared so the drop hook does not carry into the next fault.
        onPost_ = nullptr;
        const std::vector<int> codes = Codes();
        // All three faults end with the same four codes.
        EXPECT_EQ(std::vector<int>(codes.end() - 4, codes.end()),
                  (std::vector<int>{17, 23, 14, 18}));
        EXPECT_EQ(ReadBytes((documents_ / "Home.ql5").u16string()), device);
        // A pulled cable leaves the new contents under their temporary name; nothing else stays.
        std::vector<std::string> expected = {"My Documents/Home.ql5"};
        if (fault == 1) expected.push_back("My Documents/Home.ql5.qlnew");
        EXPECT_EQ(FilesUnder(deviceRoot_), expected);
        EXPECT_EQ(NamesOf(Snapshot((sync_ / "Home.ql5").u16string())),
                  (std::vector<std::u16string>{u"A desktop", u"B device", u"C", u"F", u"G", u"My Forms"}));
    }
}

// Every read fails at once. Home and Pocket each post SYNC_READ_FAILED, with COPY_READ_SHORT in
// the high 16 bits. SYNC_MERGE_FAILED must have been posted with argument 0; a missing post fails
// through ArgumentOf. Pocket is not copied in, and the desktop wallet is left untouched.
TEST_F(SyncDriverTest, AFailedReadCopiesNothingInAndMergesNothing) {
    PlacePair(sync_ / "Home.ql5", documents_ / "Home.ql5", kDesktopRename, kDeviceRename);
    Put(documents_ / "Pocket.ql5", "device only");
    const Bytes desktop = ReadBytes((sync_ / "Home.ql5").u16string());
    link_.faults.failReadAfterBytes = 0;
    Run();
    const std::vector<int> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SYNC_READ_FAILED), 2);
    EXPECT_EQ(ArgumentOf(SYNC_READ_FAILED) >> 16, uint32_t{COPY_READ_SHORT});
    EXPECT_EQ(ArgumentOf(SYNC_MERGE_FAILED), 0u);
    EXPECT_FALSE(fs::exists(sync_ / "Pocket.ql5"));
    EXPECT_EQ(ReadBytes((sync_ / "Home.ql5").u16string()), desktop);
}

// The stop is asked for at the first SYNC_READ_DONE. The run posts 4 last, keeps its temporary
// folder, and copies neither device wallet onto the desktop.
TEST_F(SyncDriverTest, StopBetweenCopiesEndsAfterTheCurrentCopy) {
    Put(documents_ / "One.ql5", "1");
    Put(documents_ / "Two.ql5", "2");
    onPost_ = [](SyncDriver& driver, int code, uint32_t) {
        if (code == SYNC_READ_DONE) driver.RequestStop();
    };
    Run();
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 5, 6, 8, 9, 9, 10, 11, 19, 4}));
    EXPECT_TRUE(fs::exists(fs::path(temp_)));  // a stopped run leaves its copies
    EXPECT_FALSE(fs::exists(sync_ / "One.ql5"));
}

// The stopping thread is joined inside the hook, so RequestStop returns from another thread while
// the driver waits on its own post. The twenty wallets leave work still to do after SYNC_BEGIN.
TEST_F(SyncDriverTest, AStopFromAnotherThreadEndsTheRun) {
    for (int i = 0; i < 20; ++i) Put(documents_ / ("W" + std::to_string(i) + ".ql5"), "w");
    std::atomic<bool> begun{false};
    onPost_ = [&](SyncDriver& driver, int code, uint32_t) {
        if (code != SYNC_BEGIN) return;
        std::thread stopper([&driver] { driver.RequestStop(); });
        stopper.join();
        begun = true;
    };
    Run();
    EXPECT_TRUE(begun);
    EXPECT_EQ(Codes().back(), SYNC_STOPPED);
}

// 65 wallets per side with distinct D and M names, so none pair. The device ones are spread over
// folders F0 to F2 by i mod 3. Exactly 64 per side are found and copied, and the run still
// completes.
TEST_F(SyncDriverTest, AtMostSixtyFourWalletsTakePartOnEachSide) {
    for (int i = 0; i < 65; ++i) {
        Put(sync_ / ("D" + std::to_string(100 + i) + ".ql5"), "d");
        Put(deviceRoot_ / ("F" + std::to_string(i % 3)) / ("M" + std::to_string(100 + i) + ".ql5"),
            "m");
    }
    Run();
    const std::vector<int> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SYNC_DESKTOP_FOUND), 64);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SYNC_DEVICE_FOUND), 64);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SYNC_COPIED_TO_DEVICE), 64);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SYNC_COPIED_TO_DESKTOP), 64);
    EXPECT_EQ(codes.back(), SYNC_COMPLETE);
}

// The name is refused with an empty result when it is a dot entry, holds a separator or drive
// colon, starts with "..", or is empty. A 251-character folder plus the name is refused as well.
TEST(SyncPaths, DeviceNamesThatWouldLeaveTheirFolderAreRefused) {
    EXPECT_EQ(JoinDevicePath(u"\\My Documents", u"Home.ql5"), u"\\My Documents\\Home.ql5");
    EXPECT_EQ(JoinDevicePath(u"\\", u"Home.ql5"), u"\\Home.ql5");
    for (std::u16string bad : {u"..", u".", u"a\\b.ql5", u"a/b.ql5", u"c:x.ql5", u"..x.ql5", u""}) {
        EXPECT_EQ(JoinDevicePath(u"\\My Documents", bad), u"") << Utf16ToUtf8(bad);
    }
    EXPECT_EQ(JoinDevicePath(u"\\" + std::u16string(250, u'f'), u"long-name.ql5"), u"");
    // The folder name is Sync, then the two-digit day, two-digit month and four-digit year, an
    // underscore, and hour, minute and second, joined to the base.
    EXPECT_EQ(TemporaryFolderPath(u"base", MakeTime(2026, 12, 5, 15, 57, 43)),
              JoinPath(u"base", u"Sync05122026_155743"));
}

// MapDevicePath turns a rooted backslash path into a path under the given root with the given
// separator. Relative paths, dot and empty components, drive names and forward slashes give an
// empty result. MatchesPattern ignores letter case and matches the whole name.
TEST(SyncPaths, TheStandInMapsOnlyPathsInsideTheDeviceRoot) {
    using devicesim::MapDevicePath;
    EXPECT_EQ(MapDevicePath(u"/r", u"\\My Documents\\a.ql5", u'/'), u"/r/My Documents/a.ql5");
    EXPECT_EQ(MapDevicePath(u"/r", u"\\", u'/'), u"/r");
    for (std::u16string bad : {u"a.ql5", u"\\..\\x", u"\\a\\.\\b", u"\\a\\\\b", u"\\c:", u"\\a/b"}) {
        EXPECT_FALSE(MapDevicePath(u"/r", bad, u'/')) << Utf16ToUtf8(bad);
    }
    EXPECT_TRUE(devicesim::MatchesPattern(u"*.QL5", u"home.ql5"));
    EXPECT_FALSE(devicesim::MatchesPattern(u"*.ql5", u"home.ql5x"));
}

}  // namespace
}  // namespace ql
