// qlwallet merge DESKTOP DEVICE [--policy 0|1|2] [--dry-run]: merges a copy of the device's
// wallet into the desktop wallet as synchronisation does, and prints the change count. With
// --dry-run the merge runs on a scratch copy of the desktop wallet, prints item by item what it
// would do, and leaves both files as they are.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/file.h"
#include "base/text.h"
#include "base/time.h"
#include "command.h"
#include "sync/merge.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

// The usage that main shows for merge. It also tells what is printed and that --dry-run changes
// nothing.
constexpr const char* kUsage =
    "DESKTOP DEVICE [--policy 0|1|2] [--dry-run]   (prints the change count; --dry-run first "
    "prints what the merge would do, changing nothing)";

// The words printed for each action in a --dry-run listing. A value outside the switch gives "?".
const char* ActionText(ql::MergeAction action) {
    switch (action) {
        case ql::MERGE_ACTION_EQUAL_INFO:
            return "equal information sections";
        case ql::MERGE_ACTION_TAKE_INFO:
            return "take the device's information section";
        case ql::MERGE_ACTION_TAKE_SETTINGS:
            return "take the device's settings section";
        case ql::MERGE_ACTION_DELETE:
            return "delete";
        case ql::MERGE_ACTION_TAKE_DEVICE:
            return "take the device's";
        case ql::MERGE_ACTION_KEEP_DESKTOP:
            return "keep the desktop's";
        case ql::MERGE_ACTION_COPY_IN:
            return "copy in";
    }
    return "?";
}

// Names for the kind passed to onAction. Kind 0 prints no kind column at all, and any other kind
// not listed prints an empty one.
const char* KindText(int32_t kind) {
    switch (kind) {
        case 1:
            return "card";
        case 2:
            return "folder";
        case 3:
            return "forms folder";
        default:
            return "";
    }
}

// A scratch copy of the desktop wallet beside the system's temporary files, removed afterwards.
class ScratchCopy {
  public:
    // Tries qlwallet-dry-run-0.ql5 through -999.ql5 in the temporary folder. copy_file fails with
    // file_exists on a name already taken, so the next number is tried. Any other error stops the
    // loop with no copy made.
    explicit ScratchCopy(const std::u16string& source) {
        std::error_code error;
        const auto folder = std::filesystem::temp_directory_path(error);
        for (int i = 0; !error && i < 1000; ++i) {
            const auto candidate = folder / ("qlwallet-dry-run-" + std::to_string(i) + ".ql5");
            if (std::filesystem::copy_file(std::filesystem::path(source), candidate, error)) {
                path_ = candidate;
                return;
            }
            if (error != std::errc::file_exists) return;
            error.clear();
        }
    }
    // Removes the copy only when one was made. Errors are ignored because a destructor cannot
    // report them.
    ~ScratchCopy() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove(path_, ignored);
    }
    bool Made() const { return !path_.empty(); }
    std::u16string Path() const { return path_.u16string(); }

  private:
    std::filesystem::path path_;
};

// Turns request.failure into a message naming the file concerned. Open failures add the
// OpenCodeText and the numeric open code.
std::string FailureText(const ql::MergeRequest& request, const std::string& desktop,
                        const std::string& device) {
    switch (request.failure) {
        case ql::MERGE_DESKTOP_MISSING:
            return desktop + ": no such file";
        case ql::MERGE_DEVICE_MISSING:
            return device + ": no such file";
        case ql::MERGE_DESKTOP_NOT_OPEN:
        case ql::MERGE_DEVICE_NOT_OPEN: {
            const bool isDesktop = request.failure == ql::MERGE_DESKTOP_NOT_OPEN;
            return "cannot open " + (isDesktop ? desktop : device) + ": " +
                   OpenCodeText(request.openCode) + " (open code " +
                   std::to_string(request.openCode) + ")";
        }
        case ql::MERGE_OTHER_WALLET:
            return desktop + " and " + device +
                   " are not copies of one wallet (or its password was changed on one side); "
                   "neither was changed";
        case ql::MERGE_WRITE_FAILED:
            return "writing " + desktop +
                   " failed; it may hold part of the merge and must not be copied to the device";
        default:
            return "out of memory";
    }
}

int RunMerge(const Arguments& arguments) {
    const auto& words = arguments.Positional();
    if (words.size() != 3) return EXIT_USAGE;
    ql::MergeRequest request;
    request.desktopPath = WidePath(words[1]);
    request.devicePath = WidePath(words[2]);
    // The policy text is compared word for word before stoi, so "01" or " 1" is refused and stoi
    // never sees a bad number.
    if (const auto policy = arguments.Value("policy")) {
        if (*policy != "0" && *policy != "1" && *policy != "2") {
            std::fprintf(stderr, "qlwallet merge: the policy is 0, 1 or 2, not \"%s\"\n",
                         policy->c_str());
            return EXIT_USAGE;
        }
        request.policy = std::stoi(*policy);
    }
    const bool dryRun = arguments.Has("dry-run");
    std::unique_ptr<ScratchCopy> scratch;
    // When the desktop file does not exist, no scratch copy or action listing is set up, and the
    // request keeps the original paths.
    if (dryRun && ql::FileExists(request.desktopPath)) {
        scratch = std::make_unique<ScratchCopy>(request.desktopPath);
        if (!scratch->Made()) return Fail("merge", "cannot make a scratch copy of " + words[1]);
        // From here the merge writes only to the scratch copy. The unique_ptr removes that copy
        // when RunMerge returns, leaving the desktop file as it was.
        request.desktopPath = scratch->Path();
        // Each action prints one line: the action text, then, for a non-zero kind, a tab, the kind
        // and a tab before the item's UTF-8 name.
        request.onAction = [](ql::MergeAction action, int32_t kind, const std::u16string& name) {
            std::printf("%s", ActionText(action));
            if (kind) std::printf("\t%s\t%s", KindText(kind), ql::Utf16ToUtf8(name).c_str());
            std::printf("\n");
        };
    }
    if (ql::MergeWallets(request, ql::LocalClock()) != ql::MERGE_DONE)
        return Fail("merge", FailureText(request, words[1], words[2]));
    // A dry run puts "count " before the number, so it can be told apart from the action lines
    // above it.
    std::printf(dryRun ? "count %d\n" : "%d\n", request.changedCount);
    return EXIT_OK;
}

const CommandRegistration kMerge({.name = "merge",
                                  .usage = kUsage,
                                  .valued = {"policy"},
                                  .flags = {"dry-run"},
                                  .minWords = 2,
                                  .maxWords = 2,
                                  .run = RunMerge});

}  // namespace
}  // namespace qlwallet
