// Putting a wallet back from its journal: shared by the rollback of a failed change and by the
// recovery of a change a crash interrupted.
#pragma once

#include "base/file.h"

namespace ql {

enum class ReplayResult {
    Applied,  // the saved bytes are back, the length restored and the wallet flushed
    Damaged,  // the header is cut short or wrong: the wallet was never touched
    Failed,   // the wallet could not be written or flushed
};

// Reads `journal` from its start and applies it to `wallet`.
[[nodiscard]] ReplayResult ReplayJournal(File& journal, File& wallet);

}  // namespace ql
