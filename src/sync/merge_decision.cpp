/*
 * Decides one item held by both copies from its four times alone: DecideItem marks a conflict when
 * each copy changed after its own last synchronisation, then maps that flag and the policy to an
 * outcome.
 */
#include "sync/merge_decision.h"

#include "sync/merge.h"

namespace ql {

namespace {

// Changed since the last synchronisation; a time of year 0 is never a change.
bool ChangedSince(const SystemTime& change, const SystemTime& sync) {
    return !IsNever(sync) && !IsNever(change) && CompareTimes(change, sync) > 0;
}

}  // namespace

ItemDecision DecideItem(const ItemTimes& times, int32_t policy) {
    ItemDecision decision;
    decision.conflict = ChangedSince(times.desktopChange, times.desktopSync) &&
                        ChangedSince(times.deviceChange, times.deviceSync);
    // A conflict under any other policy falls through to the time test: desktop change at 10,
    // device change at 12 gives TakeNewer, with conflict still true.
    if (decision.conflict && policy == CONFLICT_REPLACE_ON_DEVICE) {
        decision.outcome = ItemOutcome::ConflictKept;
    } else if (decision.conflict && policy == CONFLICT_REPLACE_ON_COMPUTER) {
        decision.outcome = ItemOutcome::ConflictTaken;
    } else if (!IsNever(times.desktopChange) && !IsNever(times.deviceChange) &&
               CompareTimes(times.desktopChange, times.deviceChange) < 0) {
        decision.outcome = ItemOutcome::TakeNewer;
    }
    return decision;
}

}  // namespace ql
