/*
 * Fills the device information dialog from a device link the dialog opens and closes itself,
 * separate from any synchronisation run. ShowDeviceInfoDialog runs the modal dialog,
 * DeviceInfoProc handles its messages, and OnInitDialog reads the device and writes the numbers or
 * a not-connected text into the controls.
 */
#include "sync/win32/device_info_dialog.h"

#include <cstdio>

#include "shell/win32/app_state.h"
#include "sync/win32/rapi_link.h"
#include "sync/win32/sync_status_window.h"
#include "sync_ids.h"

namespace ql::win32 {
namespace {

void SetNumber(HWND dialog, int control, unsigned value) {
    wchar_t text[32];
    // Each value is written as an unsigned decimal, so the 16-bit processor fields widen without
    // change.
    std::swprintf(text, 32, L"%u", value);
    SetDlgItemTextW(dialog, control, text);
}

void ShowInfo(HWND dialog, const DeviceInfo& info) {
    const SYSTEM_INFO& system = info.system;
    SetNumber(dialog, IDC_SYNC_DEVICE_OEM, system.dwOemId);
    SetNumber(dialog, IDC_SYNC_DEVICE_PROCESSOR_TYPE, system.dwProcessorType);
    SetNumber(dialog, IDC_SYNC_DEVICE_ARCHITECTURE, system.wProcessorArchitecture);
    SetNumber(dialog, IDC_SYNC_DEVICE_LEVEL, system.wProcessorLevel);
    SetNumber(dialog, IDC_SYNC_DEVICE_REVISION, system.wProcessorRevision);
    // The store and version controls are written only when the device returned those parts, and
    // otherwise keep their dialog text.
    if (info.haveStore) {
        SetNumber(dialog, IDC_SYNC_DEVICE_STORE_SIZE, info.store.dwStoreSize);
        SetNumber(dialog, IDC_SYNC_DEVICE_STORE_FREE, info.store.dwFreeSize);
    }
    if (info.haveVersion) {
        const CeOsVersionInfo& v = info.version;
        wchar_t text[256];
        // The text reads major.minor, then the build in brackets, the platform in parentheses and
        // the service text, e.g. "4.20 [1081] (3) ".
        std::swprintf(text, 256, L"%u.%u [%u] (%u) %ls", static_cast<unsigned>(v.dwMajorVersion),
                      static_cast<unsigned>(v.dwMinorVersion),
                      static_cast<unsigned>(v.dwBuildNumber), static_cast<unsigned>(v.dwPlatformId),
                      v.szCSDVersion);
        SetDlgItemTextW(dialog, IDC_SYNC_DEVICE_VERSION, text);
    }
}

void OnInitDialog(HWND dialog) {
    HICON icon = static_cast<HICON>(
        LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(200), IMAGE_ICON, 16, 16, LR_SHARED));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    RapiLink link;
    DeviceInfo info;
    const bool read = link.Connect(kConnectWaitMs) && link.ReadDeviceInfo(info);
    // The link is closed before ShowInfo or the fallback text runs, so no device call stays open
    // while the dialog is shown.
    link.Disconnect();  // closed before the window shows
    if (read) return ShowInfo(dialog, info);
    const std::wstring notConnected = LoadSyncString(IDS_SYNC_NOT_CONNECTED);
    // The loop steps through every id from OEM to REVISION, so those control ids must stay
    // consecutive; the store and version controls are not changed here.
    for (int control = IDC_SYNC_DEVICE_OEM; control <= IDC_SYNC_DEVICE_REVISION; ++control) {
        SetDlgItemTextW(dialog, control, notConnected.c_str());
    }
}

INT_PTR CALLBACK DeviceInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            // OK and Cancel both close the dialog and return the id of the button pressed.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void ShowDeviceInfoDialog(HWND owner) {
    DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_DEVICE_INFO), owner, DeviceInfoProc, 0);
}

}  // namespace ql::win32
