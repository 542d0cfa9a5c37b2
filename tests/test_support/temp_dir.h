// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>

namespace ql {

class TempDir {
  public:
    // Tries names until create_directory reports that it made the folder itself. If a name already
    // exists, the next counter value is tried. The counter is shared by all TempDirs in the
    // process, so two made in the same clock tick still get different names.
    TempDir() {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("qltest-" + std::to_string(Stamp()) + "-" + std::to_string(counter++));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        // A destructor must not throw, so removal errors are dropped.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Root() const { return path_; }
    // Only builds the UTF-16 path of a child of the folder; no file is created.
    std::u16string Path(std::u16string_view name) const {
        return (path_ / std::filesystem::path(std::u16string(name))).u16string();
    }

  private:
    // Keeps the low 28 bits of the clock's tick count so that folders left by separate runs are
    // unlikely to share names.
    static long long Stamp() {
        return static_cast<long long>(
            std::filesystem::file_time_type::clock::now().time_since_epoch().count() & 0xFFFFFFF);
    }
    std::filesystem::path path_;
};

}  // namespace ql
