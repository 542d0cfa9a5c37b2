// qlwallet merge DESKTOP DEVICE [--policy 0|1|2]: merges a copy of the device's wallet into
// the desktop wallet as synchronisation does, and prints the change count.
#include <cstdio>
#include <string>

#include "base/time.h"
#include "command.h"
#include "sync/merge.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

constexpr const char* kUsage = "DESKTOP DEVICE [--policy 0|1|2]   (prints the change count)";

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
    if (const auto policy = arguments.Value("policy")) {
        if (*policy != "0" && *policy != "1" && *policy != "2") {
            std::fprintf(stderr, "qlwallet merge: the policy is 0, 1 or 2, not \"%s\"\n",
                         policy->c_str());
            return EXIT_USAGE;
        }
        request.policy = std::stoi(*policy);
    }
    if (ql::MergeWallets(request, ql::LocalClock()) != ql::MERGE_DONE)
        return Fail("merge", FailureText(request, words[1], words[2]));
    std::printf("%d\n", request.changedCount);
    return EXIT_OK;
}

const CommandRegistration kMerge({.name = "merge",
                                  .usage = kUsage,
                                  .valued = {"policy"},
                                  .minWords = 2,
                                  .maxWords = 2,
                                  .run = RunMerge});

}  // namespace
}  // namespace qlwallet
