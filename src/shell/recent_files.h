// The wallets opened last, most recent first: four paths kept under the settings key as
// "MRU1".."MRU4", and the short names the File menu shows for them. No password is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/registry.h"

namespace ql {

inline constexpr std::size_t kMaxRecentFiles = 4;
inline constexpr std::size_t kRecentPathCapacity = 260;  // units read, terminator included
inline constexpr std::size_t kRecentDisplayLimit = 50;

class RecentFiles {
  public:
    // Empties the list, then appends "MRU1".."MRU4" in order, skipping missing and empty ones.
    void Load(RegistryKey& key);
    // Deletes "MRU1".."MRU4" and "MRU1Pass".."MRU4Pass" and writes the entries from "MRU1" on.
    void Save(RegistryKey& key) const;
    // Puts the path first; an entry equal to it ignoring case goes; at most four stay.
    void Add(std::u16string_view path);
    // False outside the list.
    bool Get(std::size_t index, std::u16string& path) const;
    std::size_t Count() const { return paths_.size(); }

  private:
    std::vector<std::u16string> paths_;
};

// The path shortened for the menu to at most `limit` characters where it can be: the extension
// dropped at the last full stop of the file name, then leading folders, "\...\" and the name.
std::u16string ShortenRecentPath(std::u16string_view path, std::size_t limit = kRecentDisplayLimit);

// The menu text of entry `index`: "&1 " and the shortened path, each "&" in it doubled so that it
// shows as itself.
std::u16string RecentMenuText(std::size_t index, std::u16string_view path);

}  // namespace ql
