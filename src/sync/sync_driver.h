// One synchronisation run between the synchronisation folder on this computer and a connected
// device: find the wallets on both sides, pair them by name (letter case aside), copy wallets
// found on one side only to the other, merge each pair and copy merged wallets back. The run
// reports through posted progress codes (sync_codes.h) and stops at fixed checkpoints when
// asked to; it reaches the device only through a DeviceLink.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/time.h"
#include "sync/device_link.h"
#include "sync/merge.h"

namespace ql {

inline constexpr int kMaxSyncWallets = 64;  // per side
inline constexpr uint32_t kSyncPacingMs = 1000;

struct DesktopWalletEntry {
    std::u16string name;
    std::u16string path;
    bool merged = false;
    int32_t changedCount = 0;
    std::u16string partnerPath;  // the device wallet, set after a successful merge
};

struct DeviceWalletEntry {
    std::u16string name;
    std::u16string path;
    bool readOk = false;
};

struct SyncHooks {
    // Posts a progress code; never waits for the receiver.
    std::function<void(int code, uint32_t argument)> post;
    // The merge's own progress reports.
    MergeProgress mergeProgress;
    // The pauses between the first stages; tests leave it empty.
    std::function<void(uint32_t ms)> wait;
};

// "Sync" followed by the day, month, four-digit year, hour, minute and second of `now`.
std::u16string TemporaryFolderPath(const std::u16string& syncFolder, const SystemTime& now);
// Deletes the wallet files in the folder, then the folder if it is then empty.
void RemoveTemporaryFolder(const std::u16string& path);

// "folder\name" on the device; empty when it would not fit or the name is not a plain name.
std::u16string JoinDevicePath(const std::u16string& folder, const std::u16string& name);
// A name the device may hold and this computer may use: no "\", "/", ":", no "." or "..".
bool IsPlainFileName(const std::u16string& name);

// The whole-file copies; 0 or a CopyResult.
uint32_t CopyFromDevice(DeviceLink& link, const std::u16string& remotePath,
                        const std::u16string& localPath, bool failIfExists);
// With failIfExists the device file is made new; without it the device's old file is replaced
// only once the new contents are whole on the device.
uint32_t CopyToDevice(DeviceLink& link, const std::u16string& localPath,
                      const std::u16string& remotePath, bool failIfExists);

class SyncDriver {
  public:
    SyncDriver(DeviceLink& link, const Clock& clock, SyncHooks hooks)
        : link_(link), clock_(clock), hooks_(std::move(hooks)) {}

    // The worker's whole run over `syncFolder`, with the device copies in `tempFolder` (made by
    // the caller). Ends with code 4, 7, 18 or 27; the link is closed before that code is posted.
    void Run(const std::u16string& syncFolder, const std::u16string& tempFolder, int32_t policy);

    // Any thread: the run stops at its next checkpoint.
    void RequestStop() { keepRunning_.store(false); }
    void Reset() { keepRunning_.store(true); }

    // The lists. While the run goes on, another thread may read the names of the first
    // ...Count() entries: entries never move (the lists are reserved in full) and each is
    // complete before it is counted.
    const std::vector<DesktopWalletEntry>& DesktopWallets() const { return desktop_; }
    const std::vector<DeviceWalletEntry>& DeviceWallets() const { return device_; }
    int DesktopWalletCount() const { return desktopCount_.load(); }
    int DeviceWalletCount() const { return deviceCount_.load(); }

  private:
    bool StopHere();
    void Post(int code, uint32_t argument = 0) {
        if (hooks_.post) hooks_.post(code, argument);
    }
    void Wait(uint32_t ms) {
        if (hooks_.wait) hooks_.wait(ms);
    }
    void FindDesktopWallets(const std::u16string& folder);
    void FindDeviceWallets();
    void SearchDeviceFolder(const std::u16string& folder, int depth);
    void CopyDeviceWalletsIn(const std::u16string& tempFolder);
    void CopyNewWalletsToDesktop(const std::u16string& syncFolder, const std::u16string& tempFolder);
    bool CopyNewWalletsToDevice(const std::u16string& documents);
    void MergePairs(const std::u16string& tempFolder, int32_t policy);
    void CopyMergedBack();
    int DeviceIndexOf(const std::u16string& name) const;
    int DesktopIndexOf(const std::u16string& name) const;

    DeviceLink& link_;
    const Clock& clock_;
    SyncHooks hooks_;
    std::atomic<bool> keepRunning_{true};
    std::vector<DesktopWalletEntry> desktop_;
    std::vector<DeviceWalletEntry> device_;
    std::atomic<int> desktopCount_{0};
    std::atomic<int> deviceCount_{0};
};

}  // namespace ql
