// The wallet's folders and cards as the main window's tree shows them: live items under their
// parents, siblings in tree order, walked depth first.
#pragma once

#include <vector>

#include "base/locale.h"

namespace ql {

class Wallet;

struct TreeEntry {
    int index;   // the item's index in the wallet
    int depth;   // 0 for top-level items
    int parent;  // position of the parent's entry in the walk; -1 at the top level
};

// Every live item reachable from the top level, depth first in display order. Tombstones are
// left out, and so is everything below one, and items whose parent is not in the wallet.
std::vector<TreeEntry> WalletTreeOrder(const Wallet& wallet, const Locale& locale = UserLocale());

}  // namespace ql
