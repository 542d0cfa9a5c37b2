// A device for the driver's tests: a folder of this computer served through the stand-in's
// path mapping, with faults a test switches on (no device, a cable pulled after N calls, a write
// or read that fails after N bytes, a file held open by a program on the device).
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/devicesim/device_folder.h"
#include "sync/device_link.h"

namespace ql {

// Faults a test sets before or during a run; -1 or an empty name leaves each one off.
struct DeviceFaults {
    bool offline = false;
    int dropAfterCalls = -1;       // every call after this many fails, as if the cable was pulled
    long failWriteAfterBytes = -1;  // a write past this many bytes of the run fails
    long failReadAfterBytes = -1;
    std::u16string openFile;  // a file of this name cannot be written, deleted or renamed
};

class FolderDeviceLink : public DeviceLink {
  public:
    // My Documents is made up front so the path DocumentsFolder returns maps to a folder that
    // exists.
    explicit FolderDeviceLink(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::create_directories(root_ / "My Documents");
    }

    DeviceFaults faults;
    std::u16string companion;  // the "AppPath" value
    // Each StartProgram call is recorded as the path and the command line joined by a space.
    std::vector<std::u16string> started;
    // These count successful connects, disconnects and device calls; callOutsideConnection records
    // any call made while disconnected.
    int connects = 0, disconnects = 0, calls = 0;
    bool callOutsideConnection = false;

    // offline refuses the connection before anything is counted; the argument is ignored.
    bool Connect(uint32_t) override {
        if (faults.offline) return false;
        ++connects;
        connected_ = true;
        return true;
    }
    void Disconnect() override {
        if (!connected_) return;
        ++disconnects;
        connected_ = false;
        // Dropping the streams closes every handle opened during the connection.
        files_.clear();
    }
    bool IsConnected() const override { return connected_; }

    Handle OpenFile(const std::u16string& path, DeviceCreate create) override {
        const auto host = Map(path);
        // Call runs before the mapping check, so even a path that does not map uses up one call.
        if (!Call() || !host) return kInvalidHandle;
        const bool exists = std::filesystem::exists(*host);
        if (create == DeviceCreate::Read && !exists) return kInvalidHandle;
        if (create == DeviceCreate::CreateNew && exists) return kInvalidHandle;
        // Only reads are allowed on the file named in faults.openFile.
        if (create != DeviceCreate::Read && IsOpenOnDevice(path)) return kInvalidHandle;
        // Every open other than Read truncates, so an existing file is written from empty.
        auto stream = std::make_unique<std::fstream>(
            *host, std::ios::binary | (create == DeviceCreate::Read
                                           ? std::ios::in
                                           : std::ios::out | std::ios::trunc));
        if (!*stream) return kInvalidHandle;
        // Handles count up from 1 and are never reused during the link's life.
        files_[++lastHandle_] = {std::move(stream), *host};
        return lastHandle_;
    }
    uint32_t FileSize(Handle file) override {
        if (!Call() || !files_.count(file)) return 0;
        std::error_code error;
        // The size comes from the file on disk, which the flush after each write keeps current; an
        // error reads as 0.
        const auto size = std::filesystem::file_size(files_[file].path, error);
        return error ? 0 : static_cast<uint32_t>(size);
    }
    bool Read(Handle file, void* buffer, uint32_t count, uint32_t& done) override {
        done = 0;
        if (!Call() || !files_.count(file) || count > kMaxDeviceTransfer) return false;
        // The check is on the running total: with failReadAfterBytes 100 and 80 bytes already
        // read, a request for 30 fails whole and reads nothing, while a request for 20 passes.
        if (faults.failReadAfterBytes >= 0 && bytesRead_ + count > faults.failReadAfterBytes)
            return false;
        auto& stream = *files_[file].stream;
        stream.read(static_cast<char*>(buffer), count);
        // done may fall short of count at the end of the file while the call still succeeds.
        done = static_cast<uint32_t>(stream.gcount());
        bytesRead_ += done;
        return true;
    }
    bool Write(Handle file, const void* buffer, uint32_t count, uint32_t& done) override {
        done = 0;
        if (!Call() || !files_.count(file) || count > kMaxDeviceTransfer) return false;
        // The byte counters run over the link's whole life; Disconnect does not reset them.
        if (faults.failWriteAfterBytes >= 0 && bytesWritten_ + count > faults.failWriteAfterBytes)
            return false;
        files_[file].stream->write(static_cast<const char*>(buffer), count);
        // Flushed at once so the bytes are on disk for FileSize and for any other reader.
        files_[file].stream->flush();
        done = count;
        bytesWritten_ += count;
        return true;
    }
    void CloseFile(Handle file) override {
        // The handle is forgotten only when the call itself succeeds.
        if (Call()) files_.erase(file);
    }
    bool DeleteFile(const std::u16string& path) override {
        const auto host = Map(path);
        if (!Call() || !host || IsOpenOnDevice(path)) return false;
        std::error_code error;
        return std::filesystem::remove(*host, error);
    }
    bool MoveFile(const std::u16string& from, const std::u16string& to) override {
        const auto hostFrom = Map(from), hostTo = Map(to);
        if (!Call() || !hostFrom || !hostTo || IsOpenOnDevice(from) || IsOpenOnDevice(to))
            return false;
        // A move never replaces an existing target and fails when the source is missing.
        if (std::filesystem::exists(*hostTo) || !std::filesystem::exists(*hostFrom)) return false;
        std::error_code error;
        std::filesystem::rename(*hostFrom, *hostTo, error);
        return !error;
    }
    bool ListFolder(const std::u16string& folder,
                    const std::function<bool(const DeviceEntry&)>& visit) override {
        // The folder's last character is dropped before mapping unless the folder is a single
        // character.
        const auto host = Map(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder);
        if (!Call() || !host) return false;
        std::vector<DeviceEntry> entries;  // in name order, so that runs repeat exactly
        for (const auto& entry : std::filesystem::directory_iterator(*host)) {
            const std::u16string name = entry.path().filename().u16string();
            if (!devicesim::IsListedName(name)) continue;
            entries.push_back({entry.is_directory() ? kDeviceFolderAttribute : 0u, name});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const DeviceEntry& a, const DeviceEntry& b) { return a.name < b.name; });
        for (const DeviceEntry& entry : entries) {
            // Each entry handed out is its own call, so dropAfterCalls can cut a listing partway;
            // a false from visit ends early but still returns true.
            if (!Call()) return false;
            if (!visit(entry)) break;
        }
        return true;
    }
    std::u16string DocumentsFolder() override { return Call() ? u"\\My Documents" : u""; }
    std::u16string CompanionPath() override { return Call() ? companion : u""; }
    bool StartProgram(const std::u16string& path, const std::u16string& commandLine) override {
        if (!Call()) return false;
        started.push_back(path + u" " + commandLine);
        return true;
    }

  private:
    struct OpenFileState {
        std::unique_ptr<std::fstream> stream;
        std::filesystem::path path;
    };

    // Every device operation passes through here: with dropAfterCalls 3, calls 1 to 3 succeed and
    // every later one fails, though each is still counted.
    bool Call() {
        if (!connected_) {
            callOutsideConnection = true;
            return false;
        }
        ++calls;
        return faults.dropAfterCalls < 0 || calls <= faults.dropAfterCalls;
    }
    std::optional<std::filesystem::path> Map(const std::u16string& path) const {
        // Device paths map under root_ with '/' as the host separator; a path that does not map
        // gives nullopt.
        const auto host = devicesim::MapDevicePath(root_.u16string(), path, u'/');
        if (!host) return std::nullopt;
        return std::filesystem::path(*host);
    }
    bool IsOpenOnDevice(const std::u16string& path) const {
        if (faults.openFile.empty()) return false;
        // The name after the last backslash is compared; with no backslash, rfind gives npos, npos
        // + 1 wraps to 0, and the whole path is compared.
        const std::size_t slash = path.rfind(u'\\');
        return path.substr(slash + 1) == faults.openFile;
    }

    std::filesystem::path root_;
    bool connected_ = false;
    Handle lastHandle_ = 0;
    long bytesRead_ = 0, bytesWritten_ = 0;
    std::map<Handle, OpenFileState> files_;
};

}  // namespace ql
