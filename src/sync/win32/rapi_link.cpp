/*
 * Implements DeviceLink over the device library in the system folder, which Connect loads and
 * Disconnect frees. Every call takes a CallGuard on busy_ first, so a call from a second thread
 * during another call is refused instead of waiting. Each call looks its library function up by
 * name and, when refused or when the function is missing, returns the type's failure value
 * (invalid handle, 0, false or empty). File handles travel as integer Handles and turn back into
 * HANDLEs for the library.
 */
#include "sync/win32/rapi_link.h"

#include <vector>

namespace ql::win32 {
namespace {

constexpr wchar_t kProgramKey[] = L"SOFTWARE\\Kestrelwright\\Quiverleaf Pro 5";
// 520 bytes are 260 UTF-16 units, the most the registry query may write.
constexpr DWORD kAppPathBytes = 520;

// This relies on wchar_t being the same 16-bit unit as char16_t, which holds on Windows.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

HANDLE ToDeviceHandle(DeviceLink::Handle handle) {
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
}

// Holds the link for one call into the library; a second thread's call is refused meanwhile.
class CallGuard {
  public:
    // exchange returns the earlier value, so only the call that found busy false owns the guard
    // and clears it again.
    explicit CallGuard(std::atomic<bool>& busy) : busy_(busy), owned_(!busy.exchange(true)) {}
    ~CallGuard() {
        if (owned_) busy_.store(false);
    }
    explicit operator bool() const { return owned_; }

  private:
    std::atomic<bool>& busy_;
    bool owned_;
};

}  // namespace

std::wstring DeviceLibraryPath() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A return of MAX_PATH or more is the size the buffer would need, so the path did not fit and
    // no path is returned.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\rapi.dll";
}

// The library is loaded and freed again just to learn whether it can be loaded.
bool DeviceLinkAvailable() {
    const std::wstring path = DeviceLibraryPath();
    HMODULE library = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    if (!library) return false;
    FreeLibrary(library);
    return true;
}

bool RapiLink::Connect(uint32_t waitMs) {
    CallGuard guard(busy_);
    // A second Connect while the library is loaded fails, and the existing connection stays as it
    // is.
    if (!guard || library_) return false;
    const std::wstring path = DeviceLibraryPath();
    library_ = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    if (!library_) return false;
    const auto init = Lookup<CeRapiInitExFn>("CeRapiInitEx");
    const auto uninit = Lookup<CeRapiUninitFn>("CeRapiUninit");
    bool connected = false;
    bool initCalled = false;
    if (init) {
        RapiInit record{sizeof(RapiInit), nullptr, E_FAIL};
        const HRESULT started = init(&record);
        initCalled = true;
        // The connection counts only when the start call succeeds, its event is signalled within
        // waitMs, and the result stored in the record then succeeds.
        connected = SUCCEEDED(started) && record.heRapiInit &&
                    WaitForSingleObject(record.heRapiInit, waitMs) == WAIT_OBJECT_0 &&
                    SUCCEEDED(record.hrRapiInit);
    }
    if (!connected) {
        // Every initialisation is undone, also one that timed out.
        if (initCalled && uninit) uninit();
        FreeLibrary(library_);
        library_ = nullptr;
    }
    return connected;
}

void RapiLink::Disconnect() {
    CallGuard guard(busy_);
    // A call made while another call holds the guard does nothing, and the library stays loaded.
    if (!guard || !library_) return;
    if (const auto uninit = Lookup<CeRapiUninitFn>("CeRapiUninit")) uninit();
    FreeLibrary(library_);
    library_ = nullptr;
}

DeviceLink::Handle RapiLink::OpenFile(const std::u16string& path, DeviceCreate create) {
    CallGuard guard(busy_);
    const auto fn = Lookup<CeCreateFileFn>("CeCreateFile");
    if (!guard || !fn) return kInvalidHandle;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Reads share the file with other readers; writes open it unshared, and CreateNew fails on an
    // existing file while CreateAlways empties it.
    if (create == DeviceCreate::Read) {
        file = fn(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
        file = fn(Wide(path), GENERIC_WRITE, 0, nullptr,
                  create == DeviceCreate::CreateNew ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
    }
    // Both INVALID_HANDLE_VALUE and null are treated as failure.
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return kInvalidHandle;
    return static_cast<Handle>(reinterpret_cast<uintptr_t>(file));
}

uint32_t RapiLink::FileSize(Handle file) {
    CallGuard guard(busy_);
    const auto fn = Lookup<CeGetFileSizeFn>("CeGetFileSize");
    if (!guard || !fn) return 0;
    DWORD high = 0;
    const DWORD size = fn(ToDeviceHandle(file), &high);
    // A wallet never reaches 4 GB; a size that does, or the failure value, is no size.
    return (size == INVALID_FILE_SIZE || high != 0) ? 0 : size;
}

bool RapiLink::Read(Handle file, void* buffer, uint32_t count, uint32_t& done) {
    // done is zeroed before anything else, so the caller sees 0 bytes on every refusal.
    done = 0;
    CallGuard guard(busy_);
    const auto fn = Lookup<CeReadFileFn>("CeReadFile");
    if (!guard || !fn || count > kMaxDeviceTransfer) return false;
    DWORD moved = 0;
    const BOOL ok = fn(ToDeviceHandle(file), buffer, count, &moved, nullptr);
    done = moved;
    return ok != FALSE;
}

bool RapiLink::Write(Handle file, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    CallGuard guard(busy_);
    const auto fn = Lookup<CeWriteFileFn>("CeWriteFile");
    // Larger requests are refused, so callers must split their data into pieces of at most
    // kMaxDeviceTransfer bytes.
    if (!guard || !fn || count > kMaxDeviceTransfer) return false;
    DWORD moved = 0;
    const BOOL ok = fn(ToDeviceHandle(file), buffer, count, &moved, nullptr);
    done = moved;
    return ok != FALSE;
}

void RapiLink::CloseFile(Handle file) {
    CallGuard guard(busy_);
    if (const auto fn = Lookup<CeCloseHandleFn>("CeCloseHandle"); guard && fn) fn(ToDeviceHandle(file));
}

bool RapiLink::DeleteFile(const std::u16string& path) {
    CallGuard guard(busy_);
    const auto fn = Lookup<CeDeleteFileFn>("CeDeleteFile");
    return guard && fn && fn(Wide(path)) != FALSE;
}

bool RapiLink::MoveFile(const std::u16string& from, const std::u16string& to) {
    CallGuard guard(busy_);
    const auto fn = Lookup<CeMoveFileFn>("CeMoveFile");
    return guard && fn && fn(Wide(from), Wide(to)) != FALSE;
}

bool RapiLink::ListFolder(const std::u16string& folder,
                          const std::function<bool(const DeviceEntry&)>& visit) {
    std::vector<DeviceEntry> entries;
    {
        // The folder is read whole before the entries are visited, so that a visit may search
        // a subfolder while this search is closed.
        CallGuard guard(busy_);
        const auto first = Lookup<CeFindFirstFileFn>("CeFindFirstFile");
        const auto next = Lookup<CeFindNextFileFn>("CeFindNextFile");
        const auto close = Lookup<CeFindCloseFn>("CeFindClose");
        if (!guard || !first || !next || !close) return false;
        // The folder must end with a separator, as SearchDeviceFolder passes it, for the pattern
        // to list its contents.
        const std::u16string pattern = folder + u"*";
        CeFindData data{};
        HANDLE search = first(Wide(pattern), &data);
        // A failed first search is treated like an empty folder: the call returns true and visits
        // nothing. false comes only from a refused guard or a missing function.
        if (search == INVALID_HANDLE_VALUE || search == nullptr) return true;  // empty folder
        do {
            // Forcing the last unit to 0 keeps the name terminated even if the device filled the
            // whole field.
            data.cFileName[MAX_PATH - 1] = 0;
            entries.push_back({data.dwFileAttributes,
                               std::u16string(reinterpret_cast<const char16_t*>(data.cFileName))});
        } while (next(search, &data));
        close(search);
    }
    for (const DeviceEntry& entry : entries) {
        if (!visit(entry)) break;
    }
    return true;
}

std::u16string RapiLink::DocumentsFolder() {
    CallGuard guard(busy_);
    const auto fn = Lookup<CeGetSpecialFolderPathFn>("CeGetSpecialFolderPath");
    if (!guard || !fn) return {};
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = fn(kCePersonalFolder, MAX_PATH, buffer);
    // As with the system folder, a length of MAX_PATH or more means the path did not fit, and
    // nothing is returned.
    if (length == 0 || length >= MAX_PATH) return {};
    buffer[MAX_PATH - 1] = 0;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::u16string RapiLink::CompanionPath() {
    CallGuard guard(busy_);
    const auto open = Lookup<CeRegOpenKeyExFn>("CeRegOpenKeyEx");
    const auto query = Lookup<CeRegQueryValueExFn>("CeRegQueryValueEx");
    const auto close = Lookup<CeRegCloseKeyFn>("CeRegCloseKey");
    if (!guard || !open || !query || !close) return {};
    HKEY key = nullptr;
    if (open(HKEY_CURRENT_USER, kProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    // One unit more than the value may fill, so that the text always ends.
    wchar_t path[kAppPathBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = 0;
    // size is capped at 520 bytes, so the value cannot reach the extra last unit of path, which
    // stays 0.
    DWORD size = kAppPathBytes;
    const LONG read =
        query(key, L"AppPath", nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    close(key);
    // Only a plain string value counts; any other type or a failed read gives an empty path, and
    // StartDeviceCompanion then starts nothing.
    if (read != ERROR_SUCCESS || type != REG_SZ) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

bool RapiLink::StartProgram(const std::u16string& path, const std::u16string& commandLine) {
    CallGuard guard(busy_);
    const auto fn = Lookup<CeCreateProcessFn>("CeCreateProcess");
    if (!guard || !fn) return false;
    return fn(Wide(path), Wide(commandLine), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
              nullptr, nullptr) != FALSE;
}

bool RapiLink::ReadDeviceInfo(DeviceInfo& info) {
    CallGuard guard(busy_);
    const auto system = Lookup<CeGetSystemInfoFn>("CeGetSystemInfo");
    if (!guard || !system) return false;
    // Success depends only on the system information; the store and version parts are optional and
    // flagged by haveStore and haveVersion.
    system(&info.system);
    if (const auto store = Lookup<CeGetStoreInformationFn>("CeGetStoreInformation")) {
        info.haveStore = store(&info.store) != FALSE;
    }
    if (const auto version = Lookup<CeGetVersionExFn>("CeGetVersionEx")) {
        info.version.dwOSVersionInfoSize = sizeof(CeOsVersionInfo);
        info.haveVersion = version(&info.version) != FALSE;
        // A terminator is forced at index 127 so the service text the dialog prints always ends.
        info.version.szCSDVersion[127] = 0;
    }
    return true;
}

}  // namespace ql::win32
