/*
 * Runs a synchronisation on one worker thread whose state lives in a single static SyncWorker.
 * RunSynchronization first checks the device and starts its companion. It then shows the modal
 * status window, whose begin step calls StartSyncWorker. That function fills the worker's fields,
 * builds a fresh driver with hooks, and starts WorkerMain, which runs the driver. The hooks post
 * progress codes and throttled merge reports to the status window. The window queries
 * SyncWorkerEnded and wallet names, and on close RunSynchronization joins the thread with
 * JoinSyncWorker.
 */
#include "sync/win32/sync_run.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "base/time.h"
#include "sync/sync_codes.h"
#include "sync/sync_driver.h"
#include "sync/win32/rapi_link.h"
#include "sync/win32/sync_status_window.h"
#include "sync_ids.h"

namespace ql::win32 {
namespace {

// Longest wait, 15 seconds, for a worker thread to end, both before a new start and after the
// status window closes.
constexpr DWORD kJoinMs = 15000;

// The one run of the application. Written by the user-interface thread before the worker
// starts and after it has ended; meanwhile the worker owns the driver and the link, and the
// two threads share only the atomics.
struct SyncWorker {
    RapiLink link;
    std::unique_ptr<SyncDriver> driver;
    HANDLE thread = nullptr;
    // Read by the worker on every post. It is cleared only once the thread has been joined.
    std::atomic<HWND> statusWindow{nullptr};
    // Set when a merge report is posted; MergeProgressTaken clears it once the window has handled
    // that report.
    std::atomic<bool> mergeMessagePending{false};
    // Read by the wait hook on the worker thread and written by SetSyncPacing; 0 turns the pauses
    // off.
    std::atomic<DWORD> pacingMs{kSyncPacingMs};
    std::u16string syncFolder;
    std::u16string tempFolder;
    int32_t policy = 0;
};

// One instance for the whole program, built on first use. Its link and driver outlive every run.
SyncWorker& Worker() {
    static SyncWorker worker;
    return worker;
}

// The thread takes no parameter: all inputs are read from Worker(), so they must be written before
// CreateThread. The exit code is 1 whatever Run did.
DWORD WINAPI WorkerMain(void*) {
    SyncWorker& worker = Worker();
    worker.driver->Run(worker.syncFolder, worker.tempFolder, worker.policy);
    return 1;
}

// The argument travels unchanged. The status window reads its low 16 bits as a list index and, for
// merged rows, its high 16 bits as a number.
void PostProgress(int code, uint32_t argument) {
    PostMessageW(Worker().statusWindow.load(), WM_SYNC_PROGRESS, static_cast<WPARAM>(code),
                 static_cast<LPARAM>(argument));
}

// Merge reports are many and fast: one is posted only when the window took the last one; the
// final report always goes.
void PostMergeProgress(int sequence, int stage) {
    SyncWorker& worker = Worker();
    // exchange(true) returns the previous flag, so a report made while one is still unhandled is
    // dropped. The complete stage skips the exchange and always posts.
    if (stage != MERGE_STAGE_COMPLETE && worker.mergeMessagePending.exchange(true)) return;
    PostMessageW(worker.statusWindow.load(), WM_MERGE_PROGRESS, static_cast<WPARAM>(sequence),
                 static_cast<LPARAM>(stage));
}

}  // namespace

void SetSyncPacing(DWORD ms) { Worker().pacingMs.store(ms); }

bool StartSyncWorker(HWND statusWindow, const std::u16string& syncFolder,
                     const std::u16string& tempFolder, int32_t policy) {
    SyncWorker& worker = Worker();
    // If the old thread is still alive after 15 seconds, it is kept, and the next line refuses to
    // start.
    JoinSyncWorker(kJoinMs);  // a run never starts while another one's thread lives
    if (worker.thread) return false;
    worker.statusWindow.store(statusWindow);
    // A flag left set by the last run's final, unhandled report would otherwise block every merge
    // report of this run.
    worker.mergeMessagePending.store(false);
    worker.syncFolder = syncFolder;
    worker.tempFolder = tempFolder;
    worker.policy = policy;
    SyncHooks hooks;
    hooks.post = PostProgress;
    hooks.mergeProgress = PostMergeProgress;
    // Sleeps the shorter of the requested time and the pacing. For example, a 3000 ms request
    // under 1000 ms pacing sleeps 1000 ms, and pacing 0 sleeps not at all.
    hooks.wait = [](uint32_t ms) {
        const DWORD pacing = Worker().pacingMs.load();
        if (pacing) Sleep(std::min<DWORD>(ms, pacing));
    };
    // Replacing the pointer destroys the previous run's driver. This happens only after the thread
    // check above has passed.
    worker.driver = std::make_unique<SyncDriver>(worker.link, LocalClock(), std::move(hooks));
    worker.thread = CreateThread(nullptr, 0, WorkerMain, nullptr, 0, nullptr);
    return worker.thread != nullptr;
}

// Before the first run there is no driver, and the call does nothing.
void RequestStop() {
    if (Worker().driver) Worker().driver->RequestStop();
}

// A zero wait never blocks. No thread counts as ended, so a window whose worker never started also
// sees an end.
bool SyncWorkerEnded() {
    HANDLE thread = Worker().thread;
    return !thread || WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
}

void JoinSyncWorker(DWORD ms) {
    SyncWorker& worker = Worker();
    if (!worker.thread) return;
    // On timeout the handle and status window stay, so a later call can try again.
    if (WaitForSingleObject(worker.thread, ms) != WAIT_OBJECT_0) return;  // still running
    CloseHandle(worker.thread);
    worker.thread = nullptr;
    worker.statusWindow.store(nullptr);
}

void MergeProgressTaken() { Worker().mergeMessagePending.store(false); }

// An empty name for a missing driver or an out-of-range index makes the status window skip that
// row.
std::u16string SyncDesktopWalletName(int index) {
    const SyncDriver* driver = Worker().driver.get();
    if (!driver || index < 0 || index >= driver->DesktopWalletCount()) return {};
    return driver->DesktopWallets()[static_cast<std::size_t>(index)].name;
}

std::u16string SyncDeviceWalletName(int index) {
    const SyncDriver* driver = Worker().driver.get();
    if (!driver || index < 0 || index >= driver->DeviceWalletCount()) return {};
    return driver->DeviceWallets()[static_cast<std::size_t>(index)].name;
}

// Returns 0 at once while an earlier worker thread still lives.
INT_PTR RunSynchronization(HWND owner) {
    SyncWorker& worker = Worker();
    if (!SyncWorkerEnded()) return 0;
    if (!worker.link.Connect(kConnectWaitMs)) {
        MessageBoxW(owner, LoadSyncString(IDS_SYNC_NO_DEVICE).c_str(),
                    LoadSyncString(IDS_SYNC_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
        return 0;
    }
    // The link connects here, on the interface thread, only to start the companion, and is
    // disconnected before the window opens.
    StartDeviceCompanion(worker.link);
    worker.link.Disconnect();
    // Modal: returns only once the status window has ended itself.
    const INT_PTR result = ShowSyncStatusWindow(owner);
    JoinSyncWorker(kJoinMs);
    return result;
}

}  // namespace ql::win32
