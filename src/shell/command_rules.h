// Whether each command of the main window may run now: the state its menu item gets as a menu
// opens (PopupItemStates), and for the commands that work on the open wallet without a flag of
// their own, an open wallet. Menus, keys, toolbar buttons and posted commands all pass here.
#pragma once

#include <vector>

#include "shell/command_flags.h"

namespace ql {

// Every decided item state: PopupItemStates and the rules of the other wallet commands.
[[nodiscard]] std::vector<MenuItemState> CommandStates(const PopupContext& context);

// Whether `command` may run. Commands without a rule always may.
[[nodiscard]] bool IsCommandEnabled(const PopupContext& context, int command);

// Whether the command changes what the tree's clipboard means: every command but Paste ends a
// pending Cut.
[[nodiscard]] bool EndsPendingCut(int command);

}  // namespace ql
