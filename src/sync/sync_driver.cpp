/*
 * Runs one synchronisation between a desktop folder and a device reached only through a
 * DeviceLink. Run is the single entry point and calls the stages in a fixed order: list desktop
 * wallets, connect, list device wallets, copy device wallets into the temporary folder, copy
 * one-sided wallets across, merge pairs, write changed merges back. The desktop_ and device_ lists
 * carry state between stages. Each stage posts progress codes through the hooks, and StopHere at
 * the checkpoints between stages ends a run that was asked to stop. The whole-file copy helpers
 * return 0 or a CopyResult, and a failed copy removes the partial target it made.
 */
#include "sync/sync_driver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "base/file.h"
#include "base/locale.h"
#include "base/text.h"
#include "sync/sync_codes.h"

namespace ql {
namespace {

constexpr std::u16string_view kWalletExtension = u".ql5";
constexpr std::u16string_view kDeviceRoot = u"\\";
// SearchDeviceFolder returns once depth exceeds 32, so the root (depth 0) and up to 32 nested
// levels below it are searched.
constexpr int kMaxDeviceDepth = 32;  // a device never nests deeper; guards a looping folder
// IsWalletName only accepts names ending in ".ql5", so a leftover "x.ql5.qlnew" or "x.ql5.qlold"
// is skipped by the device search.
constexpr std::u16string_view kTemporarySuffix = u".qlnew";  // not a wallet name: never listed
constexpr std::u16string_view kOldSuffix = u".qlold";

// Letter case is folded with the user's locale, so "Home.QL5" and "home.ql5" pair as one wallet.
bool SameName(const std::u16string& a, const std::u16string& b) {
    const Locale& locale = UserLocale();
    return locale.ToLower(a) == locale.ToLower(b);
}

// Only the last four characters are compared, after folding case: "Budget.QL5" qualifies and
// "Budget.ql50" does not.
bool IsWalletName(const std::u16string& name) {
    return name.size() >= kWalletExtension.size() &&
           UserLocale().ToLower(name.substr(name.size() - kWalletExtension.size())) ==
               kWalletExtension;
}

std::filesystem::path FsPath(const std::u16string& path) { return std::filesystem::path(path); }

// Reads a whole local file; 0 or the copy's result.
uint32_t ReadLocalFile(const std::u16string& path, std::vector<uint8_t>& bytes) {
    File file;
    if (file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None) {
        return COPY_LOCAL_OPEN_FAILED;
    }
    const int64_t size = file.Size();
    if (size <= 0) return COPY_LOCAL_EMPTY;
    if (size > 0x7FFFFFFF) return COPY_NO_MEMORY;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return COPY_NO_MEMORY;
    }
    if (file.Read(bytes.data(), bytes.size()) != RECORD_OK) return COPY_LOCAL_READ_FAILED;
    return COPY_OK;
}

// Writes all bytes to an open device file; true when every byte arrived.
bool WriteAll(DeviceLink& link, DeviceLink::Handle file, const std::vector<uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // Each piece is at most kMaxDeviceTransfer bytes, the most the link accepts in one Write.
        const uint32_t piece =
            static_cast<uint32_t>(std::min<std::size_t>(bytes.size() - written, kMaxDeviceTransfer));
        uint32_t done = 0;
        // A write that reports 0 bytes counts as a failure, so the loop cannot spin without
        // progress.
        if (!link.Write(file, bytes.data() + written, piece, done) || done == 0) return false;
        // Clamping to the piece keeps written from passing bytes.size() when the link reports more
        // than it was given.
        written += std::min<uint32_t>(done, piece);
    }
    return true;
}

// Writes a device file in full; the file is deleted when the write does not complete.
uint32_t WriteDeviceFile(DeviceLink& link, const std::u16string& path, DeviceCreate create,
                         const std::vector<uint8_t>& bytes) {
    const DeviceLink::Handle file = link.OpenFile(path, create);
    if (file == DeviceLink::kInvalidHandle) return COPY_DEVICE_CREATE_FAILED;
    const bool whole = WriteAll(link, file, bytes);
    link.CloseFile(file);
    if (!whole) {
        // The partial file is removed so that no truncated wallet stays on the device.
        link.DeleteFile(path);
        return COPY_DEVICE_WRITE_FAILED;
    }
    return COPY_OK;
}

// The size of a device file as the device now reports it; 0 when it cannot be had.
uint32_t DeviceFileSize(DeviceLink& link, const std::u16string& path) {
    const DeviceLink::Handle file = link.OpenFile(path, DeviceCreate::Read);
    // Callers cannot tell this 0 from an empty file, and any 0 fails the size check in
    // ReplaceDeviceFile.
    if (file == DeviceLink::kInvalidHandle) return 0;
    const uint32_t size = link.FileSize(file);
    link.CloseFile(file);
    return size;
}

// Replaces `remotePath` with `bytes` so that the device holds either the old or the new file
// whole at every moment: the new contents go to a temporary name, are checked by size, and only
// then take the old file's place; the old file is removed last.
uint32_t ReplaceDeviceFile(DeviceLink& link, const std::u16string& remotePath,
                           const std::vector<uint8_t>& bytes) {
    const std::u16string fresh = remotePath + std::u16string(kTemporarySuffix);
    const std::u16string old = remotePath + std::u16string(kOldSuffix);
    // The temporary name is the longest of the names used, so this one check covers the final path
    // as well.
    if (fresh.size() > kMaxDevicePath) return COPY_BAD_PATH;
    const uint32_t written = WriteDeviceFile(link, fresh, DeviceCreate::CreateAlways, bytes);
    if (written != COPY_OK) return written;
    // The size the device reports is compared with the bytes sent; any mismatch discards the new
    // copy and leaves the original alone.
    if (DeviceFileSize(link, fresh) != bytes.size()) {
        link.DeleteFile(fresh);
        return COPY_DEVICE_WRITE_FAILED;
    }
    link.DeleteFile(old);  // a leftover of an earlier run that was cut off
    // hadOld is false when the move fails, for example when remotePath does not exist yet; the new
    // file then simply takes its name.
    const bool hadOld = link.MoveFile(remotePath, old);
    if (!link.MoveFile(fresh, remotePath)) {
        // When the original cannot be moved back, the function returns at once, and the new
        // contents stay under the temporary name.
        if (hadOld && !link.MoveFile(old, remotePath)) return COPY_DEVICE_WRITE_FAILED;
        link.DeleteFile(fresh);
        return COPY_DEVICE_WRITE_FAILED;
    }
    // The old file is deleted only after the new one holds the final name, so a cut-off run leaves
    // one of the two whole.
    if (hadOld) link.DeleteFile(old);
    return COPY_OK;
}

}  // namespace

void StartDeviceCompanion(DeviceLink& link) {
    const std::u16string path = link.CompanionPath();
    // An empty path means the device gave no companion program path, and nothing is started.
    if (!path.empty()) link.StartProgram(path, u"SYNC_START");
}

std::u16string TemporaryFolderPath(const std::u16string& syncFolder, const SystemTime& now) {
    char name[64];
    // Each field is padded to at least two digits and the year is printed whole, so hour 9 minute
    // 7 second 1 ends the name with "_090701".
    std::snprintf(name, sizeof(name), "Sync%02d%02d%02d_%02d%02d%02d", now.wDay, now.wMonth,
                  now.wYear, now.wHour, now.wMinute, now.wSecond);
    return JoinPath(syncFolder, Utf8ToUtf16(name));
}

void RemoveTemporaryFolder(const std::u16string& path) {
    std::error_code error;
    std::vector<std::filesystem::path> wallets;
    // Matches are gathered before anything is removed, so no entry is deleted while the directory
    // is being iterated; errors go into error and are not reported.
    for (const auto& entry : std::filesystem::directory_iterator(FsPath(path), error)) {
        if (entry.is_regular_file(error) && IsWalletName(entry.path().filename().u16string())) {
            wallets.push_back(entry.path());
        }
    }
    // Only regular files with wallet names are removed, so any other file keeps the folder, and
    // the final remove then leaves it in place.
    for (const auto& wallet : wallets) std::filesystem::remove(wallet, error);
    std::filesystem::remove(FsPath(path), error);  // fails, as it should, when not empty
}

bool IsPlainFileName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    // Any "..", even inside a name such as "a..b.ql5", is refused.
    if (name.find(u"..") != std::u16string::npos) return false;
    for (char16_t c : name) {
        if (c == u'\\' || c == u'/' || c == u':' || c == 0) return false;
    }
    return true;
}

std::u16string JoinDevicePath(const std::u16string& folder, const std::u16string& name) {
    if (!IsPlainFileName(name)) return {};
    std::u16string path = folder;
    // A separator is added unless the folder already ends in one, so an empty folder gives
    // "\name".
    if (path.empty() || path.back() != u'\\') path += u'\\';
    path += name;
    return path.size() <= kMaxDevicePath ? path : std::u16string();
}

uint32_t CopyFromDevice(DeviceLink& link, const std::u16string& remotePath,
                        const std::u16string& localPath, bool failIfExists) {
    if (!link.IsConnected()) return COPY_NO_LINK;
    // One character is too short for any path other than the root.
    if (remotePath.size() < 2) return COPY_BAD_PATH;
    const DeviceLink::Handle remote = link.OpenFile(remotePath, DeviceCreate::Read);
    if (remote == DeviceLink::kInvalidHandle) return COPY_DEVICE_OPEN_FAILED;
    const uint32_t size = link.FileSize(remote);
    // FileSize also yields 0 on failure or for a file of 4 GB or more, and all of these are
    // reported as COPY_DEVICE_EMPTY.
    if (size == 0) {
        link.CloseFile(remote);
        return COPY_DEVICE_EMPTY;
    }
    File local;
    // With failIfExists the local file must be new, so an existing file of that name fails with
    // COPY_LOCAL_CREATE_FAILED and is left unchanged.
    if (local.Open(localPath, FileAccess::ReadWrite, FileShare::ShareNone,
                   failIfExists ? FileCreate::CreateNew : FileCreate::CreateAlways) !=
        FileOpenError::None) {
        link.CloseFile(remote);
        return COPY_LOCAL_CREATE_FAILED;
    }
    // Closes both files and deletes the local file this call created; every failure after the
    // local open goes through it or repeats its steps.
    const auto fail = [&](uint32_t result) {
        link.CloseFile(remote);
        local.Close();
        RemoveFile(localPath);  // never leave a part of a wallet behind
        return result;
    };
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return fail(COPY_NO_MEMORY);
    }
    uint32_t received = 0;
    while (received < size) {
        uint32_t done = 0;
        const uint32_t piece = std::min(size - received, kMaxDeviceTransfer);
        // A read that fails or returns 0 bytes ends the loop, and the shortfall is then reported
        // as COPY_READ_SHORT.
        if (!link.Read(remote, bytes.data() + received, piece, done) || done == 0) break;
        received += std::min(done, piece);
    }
    if (received < size) return fail(COPY_READ_SHORT);
    // The device file is closed before the local write, so a slow disk does not hold the device
    // file open.
    link.CloseFile(remote);
    std::size_t written = 0;
    if (local.Write(bytes.data(), bytes.size(), &written) != RECORD_OK || written != size) {
        local.Close();
        RemoveFile(localPath);
        return COPY_LOCAL_WRITE_FAILED;
    }
    local.Close();
    return COPY_OK;
}

uint32_t CopyToDevice(DeviceLink& link, const std::u16string& localPath,
                      const std::u16string& remotePath, bool failIfExists) {
    if (!link.IsConnected()) return COPY_NO_LINK;
    std::vector<uint8_t> bytes;
    // The local file is read in full before the path is checked, so a bad local file is reported
    // ahead of a bad device path.
    if (const uint32_t read = ReadLocalFile(localPath, bytes); read != COPY_OK) return read;
    if (remotePath.size() < 2 || remotePath.size() > kMaxDevicePath) return COPY_BAD_PATH;
    // CreateNew fails on an existing device file, and a partial write deletes only the file this
    // call has just made.
    if (failIfExists) return WriteDeviceFile(link, remotePath, DeviceCreate::CreateNew, bytes);
    return ReplaceDeviceFile(link, remotePath, bytes);
}

// This is the checkpoint between stages: it returns false while the run may continue; otherwise it
// closes the link, posts SYNC_STOPPED and returns true, and the caller must then return.
bool SyncDriver::StopHere() {
    if (keepRunning_.load()) return false;
    link_.Disconnect();
    Post(SYNC_STOPPED);
    return true;
}

// This is a linear search that returns the first entry whose name matches regardless of case, or
// -1 when none matches.
int SyncDriver::DeviceIndexOf(const std::u16string& name) const {
    for (std::size_t i = 0; i < device_.size(); ++i) {
        if (SameName(device_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

int SyncDriver::DesktopIndexOf(const std::u16string& name) const {
    for (std::size_t i = 0; i < desktop_.size(); ++i) {
        if (SameName(desktop_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

void SyncDriver::FindDesktopWallets(const std::u16string& folder) {
    std::error_code error;
    // A listing error ends the search without a report; the wallets already found stay in the
    // list.
    for (auto it = std::filesystem::directory_iterator(FsPath(folder), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // At most kMaxSyncWallets (64) desktop wallets are taken, and any further files in the
        // folder are ignored for this run.
        if (static_cast<int>(desktop_.size()) >= kMaxSyncWallets) break;
        std::error_code typeError;
        // An entry whose type cannot be read is skipped, like any entry that is not a regular
        // file.
        if (!it->is_regular_file(typeError)) continue;
        const std::u16string name = it->path().filename().u16string();
        if (!IsWalletName(name) || !IsPlainFileName(name)) continue;
        desktop_.push_back({name, JoinPath(folder, name), false, 0, {}});
        // The entry is pushed before the count is raised, so a reader that stays within the count
        // sees only complete entries.
        desktopCount_.store(static_cast<int>(desktop_.size()));
        Post(SYNC_DESKTOP_FOUND, static_cast<uint32_t>(desktop_.size() - 1));
    }
}

void SyncDriver::SearchDeviceFolder(const std::u16string& folder, int depth) {
    if (depth > kMaxDeviceDepth) return;
    // ListFolder reads the whole folder first, so the recursive call inside this visit runs with
    // no listing open. Returning the stop flag ends the visits of this folder early.
    link_.ListFolder(folder, [&](const DeviceEntry& entry) {
        if (IsPlainFileName(entry.name)) {
            if (entry.attributes & kDeviceFolderAttribute) {
                const std::u16string sub = JoinDevicePath(folder, entry.name);
                // The size limit is strict so that the appended separator still fits; the trailing
                // "\" lets ListFolder append its pattern directly.
                if (!sub.empty() && sub.size() < kMaxDevicePath) SearchDeviceFolder(sub + u"\\", depth + 1);
            } else if (IsWalletName(entry.name) && DeviceIndexOf(entry.name) < 0 &&
                       static_cast<int>(device_.size()) < kMaxSyncWallets) {
                const std::u16string path = JoinDevicePath(folder, entry.name);
                if (!path.empty()) {
                    device_.push_back({entry.name, path, false});
                    deviceCount_.store(static_cast<int>(device_.size()));
                    Post(SYNC_DEVICE_FOUND, static_cast<uint32_t>(device_.size() - 1));
                }
            }
        }
        return keepRunning_.load();
    });
}

void SyncDriver::FindDeviceWallets() {
    // The count drops to 0 before the list is cleared, so a reader on another thread stops looking
    // at entries before they go away.
    deviceCount_.store(0);
    device_.clear();
    SearchDeviceFolder(std::u16string(kDeviceRoot), 0);
}

void SyncDriver::CopyDeviceWalletsIn(const std::u16string& tempFolder) {
    for (std::size_t i = 0; i < device_.size(); ++i) {
        DeviceWalletEntry& entry = device_[i];
        Post(SYNC_READING, static_cast<uint32_t>(i));
        const uint32_t result =
            CopyFromDevice(link_, entry.path, JoinPath(tempFolder, entry.name), true);
        entry.readOk = result == COPY_OK;
        Post(entry.readOk ? SYNC_READ_DONE : SYNC_READ_FAILED,
             SyncArgument(static_cast<int>(i), result));
        // A stop ends the loop early, and the remaining entries keep readOk false; Run's next
        // checkpoint then ends the run.
        if (!keepRunning_.load()) return;
    }
}

void SyncDriver::CopyNewWalletsToDesktop(const std::u16string& syncFolder,
                                         const std::u16string& tempFolder) {
    Post(SYNC_COPY_NEW_TO_DESKTOP);
    for (std::size_t i = 0; i < device_.size(); ++i) {
        const DeviceWalletEntry& entry = device_[i];
        // Only wallets that were read and have no desktop partner are copied; the copies are not
        // added to desktop_, so this run neither merges them nor sends them back.
        if (!entry.readOk || DesktopIndexOf(entry.name) >= 0) continue;
        std::error_code error;
        // copy_file without options fails when the target exists: never overwrites a wallet
        if (std::filesystem::copy_file(FsPath(JoinPath(tempFolder, entry.name)),
                                       FsPath(JoinPath(syncFolder, entry.name)), error)) {
            // A failed copy posts nothing and the loop goes on.
            Post(SYNC_COPIED_TO_DESKTOP, static_cast<uint32_t>(i));
        }
    }
}

bool SyncDriver::CopyNewWalletsToDevice(const std::u16string& documents) {
    Post(SYNC_COPY_NEW_TO_DEVICE);
    for (std::size_t j = 0; j < desktop_.size(); ++j) {
        const DesktopWalletEntry& entry = desktop_[j];
        if (DeviceIndexOf(entry.name) < 0) {
            Post(SYNC_COPYING_TO_DEVICE, static_cast<uint32_t>(j));
            const std::u16string remote =
                documents.empty() ? std::u16string() : JoinDevicePath(documents, entry.name);
            // A device wallet the search missed is never overwritten: the copy makes a new file.
            const uint32_t result =
                remote.empty() ? COPY_BAD_PATH : CopyToDevice(link_, entry.path, remote, true);
            if (result == COPY_OK) {
                Post(SYNC_COPIED_TO_DEVICE, static_cast<uint32_t>(j));
            } else {
                Post(SYNC_WRITE_FAILED, SyncArgument(static_cast<int>(j), result));
            }
        }
        // The stop check runs after every desktop entry, including those skipped; on true,
        // StopHere has already closed the link and posted SYNC_STOPPED.
        if (StopHere()) return false;
    }
    return true;
}

void SyncDriver::MergePairs(const std::u16string& tempFolder, int32_t policy) {
    for (std::size_t j = 0; j < desktop_.size(); ++j) {
        DesktopWalletEntry& entry = desktop_[j];
        // A pair is made by name only; a desktop wallet without a device partner was handled by
        // CopyNewWalletsToDevice.
        const int i = DeviceIndexOf(entry.name);
        if (i < 0) continue;
        Post(SYNC_MERGING, static_cast<uint32_t>(j));
        const DeviceWalletEntry& partner = device_[static_cast<std::size_t>(i)];
        MergeRequest request;
        request.desktopPath = entry.path;
        request.devicePath = JoinPath(tempFolder, partner.name);
        request.policy = policy;
        request.progress = hooks_.mergeProgress;
        // A device wallet that was not read has no copy to merge (and a stale file of that
        // name must not be taken for it).
        if (partner.readOk && MergeWallets(request, clock_) == MERGE_DONE) {
            entry.merged = true;
            // changedCount is filled in by MergeWallets; CopyMergedBack uses it to decide whether
            // the device needs the merged file.
            entry.changedCount = request.changedCount;
            entry.partnerPath = partner.path;
            const uint32_t count =
                static_cast<uint32_t>(std::clamp<int32_t>(request.changedCount, 0, 0xFFFF));
            Post(SYNC_MERGED, SyncArgument(static_cast<int>(j), count));
        } else {
            Post(SYNC_MERGE_FAILED, static_cast<uint32_t>(j));
        }
    }
}

void SyncDriver::CopyMergedBack() {
    Post(SYNC_UPDATE_DEVICE);
    for (std::size_t j = 0; j < desktop_.size(); ++j) {
        const DesktopWalletEntry& entry = desktop_[j];
        if (!entry.merged) continue;
        // A merge that changed nothing needs no copy and is still reported as up to date;
        // otherwise the desktop file replaces the device partner without the device ever holding a
        // partial file.
        const uint32_t result = entry.changedCount == 0
                                    ? COPY_OK
                                    : CopyToDevice(link_, entry.path, entry.partnerPath, false);
        if (result == COPY_OK) {
            Post(SYNC_DEVICE_UP_TO_DATE, static_cast<uint32_t>(j));
        } else {
            Post(SYNC_WRITE_FAILED, SyncArgument(static_cast<int>(j), result));
        }
    }
}

void SyncDriver::Run(const std::u16string& syncFolder, const std::u16string& tempFolder,
                     int32_t policy) {
    desktopCount_.store(0);
    deviceCount_.store(0);
    desktop_.clear();
    device_.clear();
    // Reserving the full 64 entries means push_back never moves entries while another thread reads
    // them.
    desktop_.reserve(kMaxSyncWallets);
    device_.reserve(kMaxSyncWallets);
    if (StopHere()) return;
    Post(SYNC_BEGIN);
    // Wait does nothing when the hooks give no wait function.
    Wait(kSyncPacingMs);
    Post(SYNC_SEARCH_DESKTOP);
    FindDesktopWallets(syncFolder);
    if (StopHere()) return;

    Wait(kSyncPacingMs);
    Post(SYNC_CONNECTING);
    Wait(kSyncPacingMs);
    // A failed connection is still followed by Disconnect, so the link is closed before
    // SYNC_CONNECT_FAILED is posted, as with every final code.
    if (!link_.Connect(kConnectWaitMs)) {
        link_.Disconnect();
        Post(SYNC_CONNECT_FAILED);
        return;
    }
    Post(SYNC_CONNECTED);
    // The documents folder is read once while connected; CopyNewWalletsToDevice depends on it.
    const std::u16string documents = link_.DocumentsFolder();
    if (StopHere()) return;

    Wait(kSyncPacingMs);
    Post(SYNC_SEARCH_DEVICE);
    FindDeviceWallets();
    if (StopHere()) return;
    // With no wallets on either side the run ends here with code 27 and leaves the temporary
    // folder in place.
    if (desktop_.empty() && device_.empty()) {
        link_.Disconnect();
        Post(SYNC_NOTHING_FOUND);
        return;
    }

    Post(SYNC_READ_DEVICE);
    CopyDeviceWalletsIn(tempFolder);
    if (StopHere()) return;
    // Desktop copies come before device copies, and both work from the lists found earlier, so a
    // wallet copied one way is not copied straight back.
    CopyNewWalletsToDesktop(syncFolder, tempFolder);
    // On false, StopHere has already closed the link and posted the stop code.
    if (!CopyNewWalletsToDevice(documents)) return;
    // After this point no checkpoint is checked: merging and writing back run to the end even
    // after a stop request.
    MergePairs(tempFolder, policy);
    CopyMergedBack();

    link_.Disconnect();
    // The temporary folder is removed only when the run completes; a stopped or failed run leaves
    // it to the caller.
    RemoveTemporaryFolder(tempFolder);
    Post(SYNC_COMPLETE);
}

}  // namespace ql
