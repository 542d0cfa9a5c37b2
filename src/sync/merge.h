// Merging the device's copy of a wallet into the copy on this computer. Items are matched by
// their ids and decided by their change times against each copy's last synchronisation; every
// change goes into the desktop copy, the device copy is only read. The caller copies the desktop
// wallet back to the device when the change count is not zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/time.h"

namespace ql {

// What happens to an item changed on both sides since their last synchronisation. The values
// are those of the "Sync.Conflicts" setting; any other value acts as CONFLICT_KEEP_LATEST.
enum ConflictPolicy : int32_t {
    CONFLICT_REPLACE_ON_DEVICE = 0,    // the desktop version stays; it counts as a change
    CONFLICT_REPLACE_ON_COMPUTER = 1,  // the device version replaces the desktop version
    CONFLICT_KEEP_LATEST = 2,          // the later-changed version wins
};

// Progress reports: the number of the report within one merge (0, 1, 2, ...) and the stage.
using MergeProgress = std::function<void(int sequence, int stage)>;

// The stages a merge reports, in the order in which they can occur.
enum MergeStage : int {
    MERGE_STAGE_OPEN_DESKTOP = 0,
    MERGE_STAGE_OPEN_DEVICE = 1,
    MERGE_STAGE_BOTH_OPEN = 2,  // before the same-wallet test
    MERGE_STAGE_INFO_SECTIONS = 3,
    MERGE_STAGE_SETTINGS_SECTIONS = 4,
    MERGE_STAGE_COUNT_ITEMS = 5,
    MERGE_STAGE_DEVICE_TOMBSTONES = 6,
    MERGE_STAGE_STAMP_SYNC = 7,
    MERGE_STAGE_STAMP_SYNC_NOW = 8,
    MERGE_STAGE_CLOSE_AFTER_TOMBSTONES = 9,
    MERGE_STAGE_PRESENT_ITEMS = 10,  // the desktop wallet is open again
    MERGE_STAGE_PRESENT_ENTRY = 11,  // every device index position
    MERGE_STAGE_PRESENT_LOOKUP = 12,
    MERGE_STAGE_PRESENT_FOUND = 13,
    MERGE_STAGE_CARD_LOAD = 14,
    MERGE_STAGE_CARD_LOADED = 15,
    MERGE_STAGE_CARD_CONFLICT = 16,
    MERGE_STAGE_CARD_TAKE_DEVICE = 17,
    MERGE_STAGE_CARD_TOOK_DEVICE = 18,
    MERGE_STAGE_CARD_NEWER_RULE = 19,
    MERGE_STAGE_CARD_TAKE_NEWER = 20,
    MERGE_STAGE_CARD_TOOK_NEWER = 21,
    MERGE_STAGE_CARD_RELEASE = 22,
    MERGE_STAGE_CARD_RELEASED = 23,
    MERGE_STAGE_CARD_MISSING = 24,
    MERGE_STAGE_CARD_MISSING_RELEASED = 25,
    MERGE_STAGE_FOLDER_LOAD = 26,
    MERGE_STAGE_FOLDER_LOADED = 27,
    MERGE_STAGE_FOLDER_BOTH = 28,
    MERGE_STAGE_FOLDER_TIMES = 29,
    MERGE_STAGE_FOLDER_DECIDED = 30,
    MERGE_STAGE_FOLDER_TAKE_DEVICE = 31,
    MERGE_STAGE_FOLDER_TOOK_DEVICE = 32,
    MERGE_STAGE_FOLDER_TAKE_NEWER = 33,
    MERGE_STAGE_FOLDER_TOOK_NEWER = 34,
    MERGE_STAGE_FOLDER_RELEASE = 35,
    MERGE_STAGE_FOLDER_RELEASED = 36,
    MERGE_STAGE_FOLDER_MISSING = 37,
    MERGE_STAGE_FOLDER_MISSING_RELEASED = 38,
    MERGE_STAGE_PRESENT_DONE = 39,
    MERGE_STAGE_CLOSE_AFTER_PRESENT = 40,
    MERGE_STAGE_CLOSED_AFTER_PRESENT = 41,
    MERGE_STAGE_RELEASED_AFTER_PRESENT = 42,
    MERGE_STAGE_RECREATED = 43,
    MERGE_STAGE_RECREATE_FAILED = 44,
    MERGE_STAGE_SET_SYNC_MODE = 45,
    MERGE_STAGE_REOPEN = 46,
    MERGE_STAGE_REOPENED = 47,
    MERGE_STAGE_REOPEN_FAILED = 48,
    MERGE_STAGE_NEW_ITEMS = 49,
    MERGE_STAGE_NEW_ENTRY = 50,  // every device entry that is not a tombstone
    MERGE_STAGE_NEW_ABSENT = 51,
    MERGE_STAGE_NEW_CARD_LOAD = 52,
    MERGE_STAGE_NEW_CARD_LOADED = 53,
    MERGE_STAGE_NEW_CARD_ADDED = 54,
    MERGE_STAGE_NEW_FOLDER_LOAD = 55,
    MERGE_STAGE_NEW_FOLDER_LOADED = 56,
    MERGE_STAGE_NEW_FOLDER_PRESENT = 57,
    MERGE_STAGE_NEW_FOLDER_ADDED = 58,
    MERGE_STAGE_WRITE_SECTIONS = 59,
    MERGE_STAGE_CLOSE_DESKTOP = 60,
    MERGE_STAGE_CLOSE_DEVICE = 61,
    MERGE_STAGE_RELEASE_DESKTOP = 62,
    MERGE_STAGE_RELEASE_DEVICE = 63,
    MERGE_STAGE_STORE_COUNT = 64,
    MERGE_STAGE_COUNT_STORED = 65,
    MERGE_STAGE_COMPLETE = 255,
};

// Why a merge failed.
enum MergeFailure : int32_t {
    MERGE_NO_FAILURE = 0,
    MERGE_DESKTOP_MISSING = 1,
    MERGE_DEVICE_MISSING = 2,
    MERGE_DESKTOP_NOT_OPEN = 3,  // openCode says why
    MERGE_DEVICE_NOT_OPEN = 4,   // openCode says why
    MERGE_OTHER_WALLET = 5,      // or the same wallet whose password changed on one side
    MERGE_WRITE_FAILED = 6,      // the desktop wallet may hold part of the merge
    MERGE_NO_MEMORY = 7,
};

// What the merge did to the desktop wallet, one report per counted change.
enum MergeAction : int {
    MERGE_ACTION_EQUAL_INFO = 0,     // the information sections are equal (counted all the same)
    MERGE_ACTION_TAKE_INFO = 1,      // the device's information section is taken
    MERGE_ACTION_TAKE_SETTINGS = 2,  // the device's settings section is taken
    MERGE_ACTION_DELETE = 3,         // deleted on the device: cut out of the desktop wallet
    MERGE_ACTION_TAKE_DEVICE = 4,    // the device's version replaces the desktop's
    MERGE_ACTION_KEEP_DESKTOP = 5,   // changed on both sides; the desktop's version stays
    MERGE_ACTION_COPY_IN = 6,        // new on the device: copied into the desktop wallet
};

// An action on an item (kind as the store's ItemKind; 0 and no name for the sections).
using MergeActionReport =
    std::function<void(MergeAction action, int32_t kind, const std::u16string& name)>;

struct MergeRequest {
    std::u16string desktopPath;  // this file is changed
    std::u16string devicePath;   // the local copy of the device wallet; only read
    int32_t policy = CONFLICT_REPLACE_ON_DEVICE;
    int32_t changedCount = 0;            // out: set when the merge succeeds
    MergeProgress progress;              // may be empty: no reports
    MergeActionReport onAction;          // may be empty
    int32_t failure = MERGE_NO_FAILURE;  // out: set when the merge fails
    int32_t openCode = 0;                // out: the OpenCode of a wallet that did not open
};

// Results of MergeWallets.
enum MergeResult : int {
    MERGE_FAILED = 0,  // stopped early; changedCount untouched, failure set
    MERGE_DONE = 1,
};

// Merges the device copy into the desktop wallet, both opened in sync mode (no password).
// `clock` gives the new last synchronisation time and every change time the merge writes.
// Fails without touching either file when a file is missing, does not open or is another wallet
// than the other; fails too when a write to the desktop wallet fails, which then may hold part
// of the merge and must not be copied to the device.
[[nodiscard]] int MergeWallets(MergeRequest& request, const Clock& clock);

}  // namespace ql
