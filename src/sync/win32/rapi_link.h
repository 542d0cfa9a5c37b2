// The device link over "rapi.dll", loaded from the Windows system folder at connection time.
// Every function is looked up by name for each call; a missing one fails that call only. The
// link serves one thread at a time: a call that arrives while another is running fails.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "sync/device_link.h"
#include "sync/win32/rapi_types.h"

namespace ql::win32 {

// What the device information window shows.
struct DeviceInfo {
    SYSTEM_INFO system{};
    bool haveStore = false;
    CeStoreInformation store{};
    bool haveVersion = false;
    CeOsVersionInfo version{};
};

class RapiLink : public DeviceLink {
  public:
    RapiLink() = default;
    ~RapiLink() override { Disconnect(); }
    RapiLink(const RapiLink&) = delete;
    RapiLink& operator=(const RapiLink&) = delete;

    bool Connect(uint32_t waitMs) override;
    void Disconnect() override;
    bool IsConnected() const override { return library_ != nullptr; }

    Handle OpenFile(const std::u16string& path, DeviceCreate create) override;
    uint32_t FileSize(Handle file) override;
    bool Read(Handle file, void* buffer, uint32_t count, uint32_t& done) override;
    bool Write(Handle file, const void* buffer, uint32_t count, uint32_t& done) override;
    void CloseFile(Handle file) override;
    bool DeleteFile(const std::u16string& path) override;
    bool MoveFile(const std::u16string& from, const std::u16string& to) override;
    bool ListFolder(const std::u16string& folder,
                    const std::function<bool(const DeviceEntry&)>& visit) override;
    std::u16string DocumentsFolder() override;
    std::u16string CompanionPath() override;
    bool StartProgram(const std::u16string& path, const std::u16string& commandLine) override;

    // The system, store and version records; false when the system record cannot be read.
    bool ReadDeviceInfo(DeviceInfo& info);

  private:
    template <typename Fn>
    Fn Lookup(const char* name) const {
        return library_ ? reinterpret_cast<Fn>(
                              reinterpret_cast<void*>(GetProcAddress(library_, name)))
                        : nullptr;
    }

    HMODULE library_ = nullptr;
    std::atomic<bool> busy_{false};  // set while a call is inside the library
};

// The full path of the device library: the system folder and "\rapi.dll".
std::wstring DeviceLibraryPath();
// Loads the library and frees it again: whether synchronisation can work on this computer.
bool DeviceLinkAvailable();

}  // namespace ql::win32
