// The progress codes the synchronisation worker posts to the status window, and the result
// codes of its whole-file copies.
#pragma once

#include <cstdint>

namespace ql {

enum SyncCode : int {
    SYNC_BEGIN = 1,
    SYNC_SEARCH_DESKTOP = 2,
    SYNC_DESKTOP_FOUND = 3,  // desktop index
    SYNC_STOPPED = 4,
    SYNC_CONNECTING = 5,
    SYNC_CONNECTED = 6,
    SYNC_CONNECT_FAILED = 7,
    SYNC_SEARCH_DEVICE = 8,
    SYNC_DEVICE_FOUND = 9,  // device index
    SYNC_READ_DEVICE = 10,
    SYNC_READING = 11,             // device index
    SYNC_READ_FAILED = 12,         // device index, result
    SYNC_COPYING_TO_DEVICE = 13,   // desktop index
    SYNC_WRITE_FAILED = 14,        // desktop index, result
    SYNC_MERGING = 15,             // desktop index
    SYNC_MERGED = 17,              // desktop index, change count
    SYNC_COMPLETE = 18,
    SYNC_READ_DONE = 19,           // device index
    SYNC_COPY_NEW_TO_DEVICE = 20,
    SYNC_COPIED_TO_DEVICE = 21,    // desktop index
    SYNC_MERGE_FAILED = 22,        // desktop index
    SYNC_UPDATE_DEVICE = 23,
    SYNC_COPIED_TO_DESKTOP = 24,   // device index
    SYNC_COPY_NEW_TO_DESKTOP = 25,
    SYNC_DEVICE_UP_TO_DATE = 26,   // desktop index
    SYNC_NOTHING_FOUND = 27,
};

// Window messages of a run.
inline constexpr uint32_t WM_SYNC_PROGRESS = 2024;
inline constexpr uint32_t WM_MERGE_PROGRESS = 2025;

// Results of CopyFromDevice and CopyToDevice: 0 or one of these.
enum CopyResult : uint32_t {
    COPY_OK = 0,
    COPY_DEVICE_OPEN_FAILED = 1,
    COPY_BAD_PATH = 2,  // too short, too long, or a name the device must not use
    COPY_READ_SHORT = 8,
    COPY_DEVICE_EMPTY = 16,
    COPY_DEVICE_CREATE_FAILED = 32,
    COPY_DEVICE_WRITE_FAILED = 64,
    COPY_LOCAL_CREATE_FAILED = 512,
    COPY_LOCAL_WRITE_FAILED = 2048,
    COPY_LOCAL_OPEN_FAILED = 4096,
    COPY_LOCAL_READ_FAILED = 8192,
    COPY_LOCAL_EMPTY = 16384,
    COPY_NO_LINK = 0x10000000,
    COPY_NO_MEMORY = 0x20000000,
};

// The argument of a code that names a list entry and a result: the index in the low 16 bits,
// the result in the high 16 bits (results above 16 bits by their high half).
inline uint32_t SyncArgument(int index, uint32_t result) {
    const uint32_t high = result <= 0xFFFF ? result : result >> 16;
    return (static_cast<uint32_t>(index) & 0xFFFF) | (high << 16);
}

}  // namespace ql
