// Start-up decisions that need no window: the command-line argument, the first wallet to open,
// the first-run message and whether a stored window placement can be used.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shell/settings.h"

namespace ql {

// The first argument after the program name, at most kMaxPath - 1 characters; empty if none.
std::u16string WalletArgument(std::span<const std::u16string> arguments);

// True for a custom form file to import: longer than 4 characters, ending in ".qlx" in any case.
bool IsFormFileArgument(std::u16string_view argument);

// The information message on the first run, or on every run when bit 0 of "Info" is set.
bool ShowsStartupInformation(const Settings& settings);

// True when the stored record starts with its own length, 44.
bool IsPlacementUsable(const Placement& placement);

enum class FirstWalletAction { OpenWallet, PromptOpen };

struct FirstWallet {
    FirstWalletAction action = FirstWalletAction::PromptOpen;
    std::u16string path;  // for OpenWallet
};

// The wallet named on the command line when it exists; without an argument the last wallet
// when "OpenLast" is on and it exists; otherwise the Open dialog.
FirstWallet DecideFirstWallet(std::u16string_view argument, const Settings& settings,
                              const std::function<bool(const std::u16string&)>& fileExists);

}  // namespace ql
