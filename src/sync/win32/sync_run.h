// A synchronisation run as the application sees it: the device check and companion start, the
// status window over the run, and the one worker thread that carries the run out.
#pragma once

#include <windows.h>

#include <string>

namespace ql::win32 {

// Connects to the device (or explains that none answers), starts its companion program, shows
// the status window and returns its result; 0 when no device answered. The worker has ended
// when this returns.
INT_PTR RunSynchronization(HWND owner);

// Called by the status window once the temporary folder `tempFolder` exists: starts the worker,
// which posts its progress to `statusWindow`.
bool StartSyncWorker(HWND statusWindow, const std::u16string& syncFolder,
                     const std::u16string& tempFolder, int32_t policy);
// The Stop button: the worker ends at its next checkpoint.
void RequestStop();
// Whether a started worker thread has ended.
bool SyncWorkerEnded();
// Waits at most `ms` for the worker to end and releases it.
void JoinSyncWorker(DWORD ms);
// The status window took the last merge progress message: the next one may be posted.
void MergeProgressTaken();
// File names of the run's lists, for the status window's rows; empty for an unknown index.
std::u16string SyncDesktopWalletName(int index);
std::u16string SyncDeviceWalletName(int index);
// The pauses between a run's first stages (1000 ms; tests set 0).
void SetSyncPacing(DWORD ms);

}  // namespace ql::win32
