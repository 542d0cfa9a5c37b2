/*
 * Takes only the command-line arguments and the loaded Settings, without touching any window.
 * DecideFirstWallet receives the file-existence test as a callback, so it does no file-system
 * access of its own.
 */
#include "shell/startup.h"

#include <cstring>

#include "base/text.h"

namespace ql {

std::u16string WalletArgument(std::span<const std::u16string> arguments) {
    // arguments[0] is the program name.
    if (arguments.size() < 2) return {};
    return arguments[1].substr(0, kMaxPath - 1);
}

bool IsFormFileArgument(std::u16string_view argument) {
    // Requiring more than four characters rejects ".qlx" on its own.
    return argument.size() > 4 && EndsWithIgnoreAsciiCase(argument, u".qlx");
}

bool ShowsStartupInformation(const Settings& settings) {
    // A count of 0 means no run has been saved yet.
    return settings.count == 0 || (settings.info & 1) != 0;
}

bool IsPlacementUsable(const Placement& placement) {
    uint32_t length = 0;
    // memcpy reads the first four bytes in host byte order without needing an aligned load.
    std::memcpy(&length, placement.data(), sizeof(length));
    return length == kPlacementSize;
}

FirstWallet DecideFirstWallet(std::u16string_view argument, const Settings& settings,
                              const std::function<bool(const std::u16string&)>& fileExists) {
    std::u16string path(argument);
    if (path.empty()) {
        if (settings.openLast == 0 || settings.mru.empty()) return {};
        path = settings.mru;
    }
    // An argument that names a missing file leads to the Open dialog, not to the last wallet.
    if (!fileExists(path)) return {};
    return {FirstWalletAction::OpenWallet, path};
}

}  // namespace ql
