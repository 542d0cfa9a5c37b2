// What the synchronisation driver needs of a connected mobile device: its file system, its
// documents folder, the companion program's path from its registry and a way to start it.
// Device paths use "\" and start at the device root "\". The Win32 side implements this over
// the device library; tests implement it over a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ql {

inline constexpr uint32_t kConnectWaitMs = 5000;
inline constexpr uint32_t kDeviceFolderAttribute = 0x10;
inline constexpr uint32_t kMaxDeviceTransfer = 131072;  // bytes per read or write call
inline constexpr std::size_t kMaxDevicePath = 259;       // characters, the terminator aside

enum class DeviceCreate {
    Read,          // existing file only, reads shared
    CreateNew,     // for writing; fails when the file exists
    CreateAlways,  // for writing; creates or empties
};

struct DeviceEntry {
    uint32_t attributes = 0;
    std::u16string name;
};

class DeviceLink {
  public:
    using Handle = uint32_t;
    static constexpr Handle kInvalidHandle = 0;

    virtual ~DeviceLink() = default;

    // Connects, waiting at most `waitMs` for the device to answer.
    [[nodiscard]] virtual bool Connect(uint32_t waitMs) = 0;
    // Closes the connection; nothing happens when there is none.
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;

    virtual Handle OpenFile(const std::u16string& path, DeviceCreate create) = 0;
    // The size of an open file; 0 also when it cannot be had.
    virtual uint32_t FileSize(Handle file) = 0;
    // At most kMaxDeviceTransfer bytes; false when the call failed.
    [[nodiscard]] virtual bool Read(Handle file, void* buffer, uint32_t count, uint32_t& done) = 0;
    [[nodiscard]] virtual bool Write(Handle file, const void* buffer, uint32_t count,
                                     uint32_t& done) = 0;
    virtual void CloseFile(Handle file) = 0;
    virtual bool DeleteFile(const std::u16string& path) = 0;
    // Renames a file; fails when `to` exists.
    [[nodiscard]] virtual bool MoveFile(const std::u16string& from, const std::u16string& to) = 0;

    // Calls `visit` for each entry of `folder` (a path ending in "\") in the device's order, until
    // it answers false. False when the folder cannot be searched.
    virtual bool ListFolder(const std::u16string& folder,
                            const std::function<bool(const DeviceEntry&)>& visit) = 0;

    // The personal documents folder; empty when it cannot be had.
    virtual std::u16string DocumentsFolder() = 0;
    // The "AppPath" value of the program's key in the device registry; empty when missing.
    virtual std::u16string CompanionPath() = 0;
    virtual bool StartProgram(const std::u16string& path, const std::u16string& commandLine) = 0;
};

// Starts the device companion program with "SYNC_START" when the device registry names one.
void StartDeviceCompanion(DeviceLink& link);

}  // namespace ql
