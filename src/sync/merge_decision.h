// The rule that decides one item present in both copies, from its two change times and the
// two copies' last synchronisation times. Contents are never compared.
#pragma once

#include <cstdint>

#include "base/time.h"

namespace ql {

enum class ItemOutcome {
    Keep,           // the desktop version stays; nothing counted
    TakeNewer,      // the device version is the later change and replaces the desktop's
    ConflictKept,   // changed on both sides; the desktop version stays and counts
    ConflictTaken,  // changed on both sides; the device version replaces the desktop's
};

struct ItemDecision {
    bool conflict = false;  // changed on both sides since their last synchronisations
    ItemOutcome outcome = ItemOutcome::Keep;

    bool TakesDevice() const {
        return outcome == ItemOutcome::TakeNewer || outcome == ItemOutcome::ConflictTaken;
    }
    bool Counts() const { return outcome != ItemOutcome::Keep; }
};

struct ItemTimes {
    SystemTime desktopChange;
    SystemTime deviceChange;
    SystemTime desktopSync;  // last synchronisation of each copy, as read before this merge
    SystemTime deviceSync;
};

ItemDecision DecideItem(const ItemTimes& times, int32_t policy);

}  // namespace ql
