// The records and function types of the device library "rapi.dll", as its callers pass them.
#pragma once

#include <windows.h>

namespace ql::win32 {

// Record passed to CeRapiInitExFn. The caller sets cbSize; the library fills in the handle and the
// result code.
struct RapiInit {
    DWORD cbSize;  // 12
    HANDLE heRapiInit;
    HRESULT hrRapiInit;
};
// The build fails unless the record is exactly the 12 bytes that cbSize is set to.
static_assert(sizeof(RapiInit) == 12);

// One folder entry, as CeFindFirstFileFn and CeFindNextFileFn fill it. The file size comes in two
// 32-bit halves, high then low.
struct CeFindData {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    // Name of the entry, up to MAX_PATH wide characters including the terminator.
    WCHAR cFileName[MAX_PATH];
};

// Filled by CeGetStoreInformationFn with the store's total and free sizes.
struct CeStoreInformation {
    DWORD dwStoreSize;
    DWORD dwFreeSize;
};

// Filled by CeGetVersionExFn. Its 276 bytes are five 4-byte fields (20 bytes) plus 128 two-byte
// characters (256 bytes).
struct CeOsVersionInfo {
    DWORD dwOSVersionInfoSize;  // 276
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
// Keeps the layout equal to the size written into dwOSVersionInfoSize, so the two cannot drift
// apart.
static_assert(sizeof(CeOsVersionInfo) == 276);

// Has the int type of the folder number taken by CeGetSpecialFolderPathFn.
inline constexpr int kCePersonalFolder = 5;  // CSIDL_PERSONAL on the device

using CeRapiInitExFn = HRESULT(WINAPI*)(RapiInit*);
using CeRapiUninitFn = HRESULT(WINAPI*)();
using CeCreateFileFn = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                       HANDLE);
using CeGetFileSizeFn = DWORD(WINAPI*)(HANDLE, LPDWORD);
using CeReadFileFn = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
using CeWriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using CeCloseHandleFn = BOOL(WINAPI*)(HANDLE);
using CeDeleteFileFn = BOOL(WINAPI*)(LPCWSTR);
using CeMoveFileFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR);
using CeFindFirstFileFn = HANDLE(WINAPI*)(LPCWSTR, CeFindData*);
using CeFindNextFileFn = BOOL(WINAPI*)(HANDLE, CeFindData*);
using CeFindCloseFn = BOOL(WINAPI*)(HANDLE);
using CeGetSpecialFolderPathFn = DWORD(WINAPI*)(int, DWORD, LPWSTR);
using CeGetSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
using CeGetStoreInformationFn = BOOL(WINAPI*)(CeStoreInformation*);
using CeGetVersionExFn = BOOL(WINAPI*)(CeOsVersionInfo*);
using CeRegOpenKeyExFn = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY);
using CeRegQueryValueExFn = LONG(WINAPI*)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using CeRegCloseKeyFn = LONG(WINAPI*)(HKEY);
using CeCreateProcessFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPSECURITY_ATTRIBUTES,
                                        LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPWSTR,
                                        LPSTARTUPINFOW, LPPROCESS_INFORMATION);

}  // namespace ql::win32
