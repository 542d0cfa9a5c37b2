// A stand-in for the device library "rapi.dll": serves a folder of this computer as the mobile
// device, for development and tests only (never shipped). The environment variable QL_DEVICESIM
// names a control folder outside the device:
//   <control>\device         the device's root "\" (its documents folder is "\My Documents")
//   <control>\devicesim.ini  [Knobs] and [Registry], read again at every call
//   <control>\calls.log      one line per call: function, thread, result, and "overlap" when
//                            another call was running, "outside" when no connection was open
// Knobs: Offline=1 (the device refuses), NoConnect=1 (it never answers), ConnectDelayMs,
// CallDelayMs, DropAfterCalls (the cable is pulled after that many calls of a connection),
// FailWriteAfterBytes, FailReadAfterBytes, OpenFile=<name> (a file a device program holds open:
// it cannot be written, deleted or renamed). [Registry] AppPath is the companion's path; every
// started program is logged as "CeCreateProcess" with its path and command line.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <type_traits>

#include "../../src/sync/win32/rapi_types.h"
#include "device_folder.h"

using namespace ql::win32;

namespace {

// Counts calls currently inside the library. A Call takes its overlap flag from the value before
// its own increment.
std::atomic<int> inFlight{0};
// Set by CeRapiInitEx only when neither Offline nor NoConnect is set, and cleared by CeRapiUninit.
// Calls that need a connection while it is false are logged as "outside" and refused.
std::atomic<bool> connected{false};
// Reset by CeRapiInitEx, and advanced only by calls that need a connection while DropAfterCalls is
// set.
std::atomic<long> callsThisConnection{0};
// These byte counters are not reset by CeRapiInitEx, so the byte limits count across connections.
std::atomic<long> bytesWritten{0};
std::atomic<long> bytesRead{0};

// Empty when the variable is unset or does not fit in MAX_PATH. Every control path then starts
// with a bare backslash.
std::wstring ControlFolder() {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QL_DEVICESIM", buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

std::wstring IniPath() { return ControlFolder() + L"\\devicesim.ini"; }

// Reads the ini file again on every call, so an edit takes effect at the next call. A fallback of
// -1 comes back as -1 through the cast.
int Knob(const wchar_t* name, int fallback = 0) {
    return static_cast<int>(GetPrivateProfileIntW(L"Knobs", name, fallback, IniPath().c_str()));
}

std::wstring Text(const wchar_t* section, const wchar_t* name) {
    wchar_t buffer[520] = {};
    // A missing value gives an empty string; longer values are cut to fit the 520-character
    // buffer.
    GetPrivateProfileStringW(section, name, L"", buffer, 520, IniPath().c_str());
    return buffer;
}

// Opens, appends and closes on every call, with read and write sharing, so other processes can
// read the log while calls go on. Each line holds tab-separated fields: function, thread id,
// result, the optional flags, then the detail as UTF-8.
void Log(const char* function, long result, bool overlap, bool outside,
         const std::wstring& detail = {}) {
    const std::wstring path = ControlFolder() + L"\\calls.log";
    HANDLE log = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    char line[1200];
    char detailUtf8[900] = {};
    WideCharToMultiByte(CP_UTF8, 0, detail.c_str(), -1, detailUtf8, sizeof(detailUtf8) - 1,
                        nullptr, nullptr);
    const int length = std::snprintf(line, sizeof(line), "%s\t%lu\t%ld%s%s%s%s\n", function,
                                     GetCurrentThreadId(), result, overlap ? "\toverlap" : "",
                                     outside ? "\toutside" : "", detail.empty() ? "" : "\t",
                                     detailUtf8);
    DWORD written = 0;
    WriteFile(log, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(log);
}

// One call into the stand-in: counts it, notices overlaps and calls without a connection,
// applies the call delay, and logs the result when it ends.
class Call {
  public:
    // The call delay comes before the drop check. With DropAfterCalls=2, the third connected call
    // raises the counter to 3, which is more than 2, so it is dropped. Every later call stays
    // dropped until CeRapiInitEx resets the counter, because the counter only grows.
    explicit Call(const char* function, bool needsConnection = true)
        : function_(function), overlap_(inFlight.fetch_add(1) > 0),
          outside_(needsConnection && !connected.load()) {
        if (const int delay = Knob(L"CallDelayMs")) Sleep(static_cast<DWORD>(delay));
        const int drop = Knob(L"DropAfterCalls", -1);
        dropped_ = needsConnection && drop >= 0 && ++callsThisConnection > drop;
    }
    // Logs at scope end, so it records whatever Result stored last; a call that never reaches
    // Result logs 0.
    ~Call() {
        Log(function_, result_, overlap_, outside_, detail_);
        inFlight.fetch_sub(1);
    }
    // The call may go on: a connection is open and the cable is still in.
    bool Allowed() const { return !outside_ && !dropped_; }
    // Logs -1 for an invalid handle and 1 for any other, never the handle value itself.
    HANDLE Result(HANDLE handle) {
        result_ = handle == INVALID_HANDLE_VALUE ? -1 : 1;
        return handle;
    }
    template <typename T>
        requires std::is_integral_v<T>
    T Result(T value) {
        result_ = static_cast<long>(value);
        return value;
    }
    // Leaves result_ untouched, so a failed call is logged with 0, the value of FALSE.
    BOOL Fail() {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    void Detail(std::wstring detail) { detail_ = std::move(detail); }

  private:
    const char* function_;
    bool overlap_;
    bool outside_;
    bool dropped_ = false;
    long result_ = 0;
    std::wstring detail_;
};

// The host path of a device path, or empty when it would leave the device root.
std::wstring HostPath(LPCWSTR devicePath) {
    if (!devicePath) return {};
    const std::wstring root = ControlFolder() + L"\\device";
    const auto mapped = ql::devicesim::MapDevicePath(
        std::u16string_view(reinterpret_cast<const char16_t*>(root.c_str()), root.size()),
        reinterpret_cast<const char16_t*>(devicePath), u'\\');
    if (!mapped) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(mapped->c_str()), mapped->size());
}

bool IsOpenOnDevice(LPCWSTR devicePath) {
    const std::wstring open = Text(L"Knobs", L"OpenFile");
    if (open.empty() || !devicePath) return false;
    const std::wstring path(devicePath);
    // Only the last name is compared, ignoring case, so a held-open file of that name counts in
    // any folder. Without a backslash, npos + 1 wraps to 0 and the whole path is compared.
    const std::size_t slash = path.rfind(L'\\');
    return lstrcmpiW(path.substr(slash + 1).c_str(), open.c_str()) == 0;
}

void FillFindData(const WIN32_FIND_DATAW& from, CeFindData* to) {
    // Zeroing first leaves every CeFindData field not copied below at zero. The name is cut to
    // MAX_PATH characters including its terminator.
    ZeroMemory(to, sizeof(*to));
    to->dwFileAttributes = from.dwFileAttributes;
    to->ftCreationTime = from.ftCreationTime;
    to->ftLastAccessTime = from.ftLastAccessTime;
    to->ftLastWriteTime = from.ftLastWriteTime;
    to->nFileSizeHigh = from.nFileSizeHigh;
    to->nFileSizeLow = from.nFileSizeLow;
    lstrcpynW(to->cFileName, from.cFileName, MAX_PATH);
}

bool Listed(const WIN32_FIND_DATAW& data) {
    return ql::devicesim::IsListedName(reinterpret_cast<const char16_t*>(data.cFileName));
}

}  // namespace

extern "C" {

HRESULT WINAPI CeRapiInitEx(RapiInit* init) {
    Call call("CeRapiInitEx", false);
    // A wrong cbSize is refused before any state changes.
    if (!init || init->cbSize != sizeof(RapiInit)) return call.Result<HRESULT>(E_INVALIDARG);
    callsThisConnection = 0;
    // A waitable timer is the event: it is signalled after the connect delay with no thread of
    // ours, so nothing runs in this library once it is unloaded.
    HANDLE event = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    init->heRapiInit = event;
    // When Offline is set the timer still fires, but the result it reports is E_FAIL.
    init->hrRapiInit = Knob(L"Offline") ? E_FAIL : S_OK;
    // With NoConnect set the timer is never armed, so the event is never signalled.
    if (!Knob(L"NoConnect")) {
        LARGE_INTEGER due;
        // A negative due time is relative and counted in 100 ns units, so ConnectDelayMs=250 gives
        // -2,500,000. A delay of 0 is turned into -1 so the timer still fires, almost at once.
        due.QuadPart = -10000LL * Knob(L"ConnectDelayMs");
        if (due.QuadPart == 0) due.QuadPart = -1;
        SetWaitableTimer(event, &due, 0, nullptr, nullptr, FALSE);
    }
    connected = !Knob(L"Offline") && !Knob(L"NoConnect");
    return call.Result<HRESULT>(S_OK);
}

// Only clears the flag: the counters and the event given out by CeRapiInitEx are left as they are.
HRESULT WINAPI CeRapiUninit() {
    Call call("CeRapiUninit", false);
    connected = false;
    return call.Result<HRESULT>(S_OK);
}

HANDLE WINAPI CeCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                           DWORD creation, DWORD flags, HANDLE) {
    Call call("CeCreateFile");
    call.Detail(path ? path : L"");
    const std::wstring host = HostPath(path);
    const bool writing = (access & GENERIC_WRITE) != 0;
    // Every refusal reports a sharing violation, whether the cause is no connection, a path
    // outside the root, or the held-open file. Opening the held-open file for reading only is
    // still allowed.
    if (!call.Allowed() || host.empty() || (writing && IsOpenOnDevice(path))) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return call.Result(INVALID_HANDLE_VALUE);
    }
    // Security and template arguments are dropped; flags of 0 become FILE_ATTRIBUTE_NORMAL.
    return call.Result(CreateFileW(host.c_str(), access, share, nullptr, creation,
                                   flags ? flags : FILE_ATTRIBUTE_NORMAL, nullptr));
}

DWORD WINAPI CeGetFileSize(HANDLE file, LPDWORD high) {
    Call call("CeGetFileSize");
    if (!call.Allowed()) return call.Result<DWORD>(INVALID_FILE_SIZE);
    return call.Result(GetFileSize(file, high));
}

BOOL WINAPI CeReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED) {
    Call call("CeReadFile");
    if (done) *done = 0;
    const int limit = Knob(L"FailReadAfterBytes", -1);
    // The limit is checked against the requested count, not the bytes that would come back. With
    // FailReadAfterBytes=100 and 60 bytes already read, a request for 50 fails because 110 is more
    // than 100.
    if (!call.Allowed() || (limit >= 0 && bytesRead + long(count) > limit)) return call.Fail();
    const BOOL ok = ReadFile(file, buffer, count, done, nullptr);
    // Only the bytes actually read are counted. Reads are always synchronous; the OVERLAPPED
    // argument is ignored.
    if (ok && done) bytesRead += long(*done);
    return call.Result(ok);
}

BOOL WINAPI CeWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED) {
    Call call("CeWriteFile");
    if (done) *done = 0;
    const int limit = Knob(L"FailWriteAfterBytes", -1);
    // Works like CeReadFile: with FailWriteAfterBytes=0, even a one-byte write is refused.
    if (!call.Allowed() || (limit >= 0 && bytesWritten + long(count) > limit)) return call.Fail();
    const BOOL ok = WriteFile(file, buffer, count, done, nullptr);
    if (ok && done) bytesWritten += long(*done);
    return call.Result(ok);
}

BOOL WINAPI CeCloseHandle(HANDLE handle) {
    Call call("CeCloseHandle");
    // Handles are closed even after the cable is pulled, so the stand-in holds no file open.
    return call.Result(CloseHandle(handle));
}

BOOL WINAPI CeDeleteFile(LPCWSTR path) {
    Call call("CeDeleteFile");
    call.Detail(path ? path : L"");
    const std::wstring host = HostPath(path);
    // Any refusal leaves ERROR_GEN_FAILURE through Fail rather than a path or sharing error.
    if (!call.Allowed() || host.empty() || IsOpenOnDevice(path)) return call.Fail();
    return call.Result(DeleteFileW(host.c_str()));
}

BOOL WINAPI CeMoveFile(LPCWSTR from, LPCWSTR to) {
    Call call("CeMoveFile");
    call.Detail(std::wstring(from ? from : L"") + L" -> " + (to ? to : L""));
    const std::wstring hostFrom = HostPath(from), hostTo = HostPath(to);
    // Both the source and the target names are checked against OpenFile.
    if (!call.Allowed() || hostFrom.empty() || hostTo.empty() || IsOpenOnDevice(from) ||
        IsOpenOnDevice(to)) {
        return call.Fail();
    }
    return call.Result(MoveFileW(hostFrom.c_str(), hostTo.c_str()));
}

// Example: "\My Documents\*.txt" splits into folder "\My Documents\", loses the trailing
// backslash, maps under the device root, and the host search gets "<root>\My Documents\*.txt".
// Matching is then done by FindFirstFileW, not by MatchesPattern.
HANDLE WINAPI CeFindFirstFile(LPCWSTR pattern, CeFindData* data) {
    Call call("CeFindFirstFile");
    call.Detail(pattern ? pattern : L"");
    if (!call.Allowed() || !pattern || !data) return call.Result(INVALID_HANDLE_VALUE);
    const auto split = ql::devicesim::SplitFindPattern(reinterpret_cast<const char16_t*>(pattern));
    if (!split) return call.Result(INVALID_HANDLE_VALUE);
    std::wstring folder(reinterpret_cast<const wchar_t*>(split->folder.c_str()));
    // A lone "\" is kept, so a search of the root maps to the device root itself.
    if (folder.size() > 1) folder.pop_back();  // "\a\" names the folder "\a"
    const std::wstring host = HostPath(folder.c_str());
    if (host.empty()) return call.Result(INVALID_HANDLE_VALUE);
    const std::wstring hostPattern =
        host + L"\\" + reinterpret_cast<const wchar_t*>(split->pattern.c_str());
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(hostPattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return call.Result(INVALID_HANDLE_VALUE);
    // Skips "." and ".."; a folder with nothing else is reported as having no match, and the
    // search is closed.
    while (!Listed(found)) {
        if (!FindNextFileW(search, &found)) {
            FindClose(search);
            return call.Result(INVALID_HANDLE_VALUE);
        }
    }
    FillFindData(found, data);
    // The host search handle is given out as the device handle, so CeFindNextFile and CeFindClose
    // use it directly.
    return call.Result(search);
}

BOOL WINAPI CeFindNextFile(HANDLE search, CeFindData* data) {
    Call call("CeFindNextFile");
    if (!call.Allowed() || !data) return call.Fail();
    WIN32_FIND_DATAW found{};
    do {
        // The host's own last error from FindNextFileW is what the caller sees at the end of the
        // listing.
        if (!FindNextFileW(search, &found)) return call.Result(FALSE);
    } while (!Listed(found));
    FillFindData(found, data);
    return call.Result(TRUE);
}

BOOL WINAPI CeFindClose(HANDLE search) {
    // Not gated by Allowed, so searches can still be closed after a drop.
    Call call("CeFindClose");
    return call.Result(FindClose(search));
}

DWORD WINAPI CeGetSpecialFolderPath(int folder, DWORD length, LPWSTR buffer) {
    Call call("CeGetSpecialFolderPath");
    static const wchar_t kDocuments[] = L"\\My Documents";
    // The buffer must hold the 13 characters plus the terminator, so length must be at least 14.
    // The returned count leaves out the terminator.
    if (!call.Allowed() || folder != kCePersonalFolder || !buffer || length <= DWORD(lstrlenW(kDocuments)))
        return call.Result<DWORD>(0);
    lstrcpyW(buffer, kDocuments);
    return call.Result<DWORD>(lstrlenW(kDocuments));
}

void WINAPI CeGetSystemInfo(LPSYSTEM_INFO info) {
    Call call("CeGetSystemInfo");
    if (!info) return;
    // The structure is zeroed before the Allowed check, so a refused call leaves it all zero. The
    // log shows 0 because this function returns nothing.
    ZeroMemory(info, sizeof(*info));
    if (!call.Allowed()) return;
    info->wProcessorArchitecture = 5;  // ARM
    info->dwProcessorType = 2577;      // StrongARM
    info->wProcessorLevel = 4;
    info->wProcessorRevision = 3;
    info->dwPageSize = 4096;
}

BOOL WINAPI CeGetStoreInformation(CeStoreInformation* store) {
    Call call("CeGetStoreInformation");
    if (!call.Allowed() || !store) return call.Fail();
    // Fixed sizes: 32 MiB in all, of which 16 MiB is free.
    store->dwStoreSize = 33554432;
    store->dwFreeSize = 16777216;
    return call.Result(TRUE);
}

BOOL WINAPI CeGetVersionEx(CeOsVersionInfo* version) {
    Call call("CeGetVersionEx");
    // The caller must set dwOSVersionInfoSize to the exact structure size.
    if (!call.Allowed() || !version || version->dwOSVersionInfoSize != sizeof(CeOsVersionInfo))
        return call.Fail();
    version->dwMajorVersion = 5;
    version->dwMinorVersion = 1;
    version->dwBuildNumber = 1700;
    version->dwPlatformId = 3;  // Windows CE
    lstrcpyW(version->szCSDVersion, L"Stand-in device");
    return call.Result(TRUE);
}

LONG WINAPI CeRegOpenKeyEx(HKEY root, LPCWSTR subKey, DWORD, REGSAM, PHKEY key) {
    Call call("CeRegOpenKeyEx");
    call.Detail(subKey ? subKey : L"");
    // Only one subkey under HKEY_CURRENT_USER is known, compared ignoring case, and it exists only
    // while [Registry] AppPath is set in the ini file.
    if (!call.Allowed() || !key || root != HKEY_CURRENT_USER || !subKey ||
        lstrcmpiW(subKey, L"SOFTWARE\\Kestrelwright\\Quiverleaf Pro 5") != 0 ||
        Text(L"Registry", L"AppPath").empty()) {
        return call.Result<LONG>(ERROR_FILE_NOT_FOUND);
    }
    *key = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x5150));
    return call.Result<LONG>(ERROR_SUCCESS);
}

LONG WINAPI CeRegQueryValueEx(HKEY, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    Call call("CeRegQueryValueEx");
    if (!call.Allowed() || !name || lstrcmpiW(name, L"AppPath") != 0 || !size)
        return call.Result<LONG>(ERROR_FILE_NOT_FOUND);
    const std::wstring value = Text(L"Registry", L"AppPath");
    // The size is in bytes and includes the terminator, so a six-character path needs 14 bytes.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    // The AppPathNotText knob changes only the reported type; the bytes copied are still the text.
    if (type) *type = Knob(L"AppPathNotText") ? REG_BINARY : REG_SZ;
    // With no buffer this is a size query and succeeds; a buffer that is too small gets
    // ERROR_MORE_DATA. In both cases the needed size is written back.
    if (!data || *size < bytes) {
        *size = bytes;
        return call.Result<LONG>(data ? ERROR_MORE_DATA : ERROR_SUCCESS);
    }
    CopyMemory(data, value.c_str(), bytes);
    *size = bytes;
    return call.Result<LONG>(ERROR_SUCCESS);
}

LONG WINAPI CeRegCloseKey(HKEY) {
    Call call("CeRegCloseKey");
    return call.Result<LONG>(call.Allowed() ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

BOOL WINAPI CeCreateProcess(LPCWSTR path, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES,
                            LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW,
                            LPPROCESS_INFORMATION) {
    Call call("CeCreateProcess");
    call.Detail(std::wstring(path ? path : L"") + L" " + (commandLine ? commandLine : L""));
    if (!call.Allowed()) return call.Fail();
    // Nothing is started and the process information is not filled; the call exists so the log
    // shows what would have run.
    return call.Result(TRUE);
}

}  // extern "C"
