// A registry kept in memory, for tests and for runs without a system registry. Key paths and
// value names compare without regard to ASCII case, as the system registry does. It can refuse
// chosen keys and records every value access, so tests see what was read and written in order.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/registry.h"

namespace ql {

enum class RegistryType { Dword, String, Binary };

struct RegistryValue {
    RegistryType type = RegistryType::Binary;
    std::vector<uint8_t> bytes;  // strings as UTF-16LE with their terminator
};

class MemoryRegistry : public Registry {
  public:
    std::unique_ptr<RegistryKey> CreateKey(RegistryRoot root, std::u16string_view path) override;

    // CreateKey fails for this exact key from now on.
    void Deny(RegistryRoot root, std::u16string_view path);
    bool HasKey(RegistryRoot root, std::u16string_view path) const;

    // "read NAME", "write NAME" and "delete NAME" for each access through any key, in order;
    // failed reads are recorded too.
    std::vector<std::string> log;

  private:
    struct Key {
        std::map<std::u16string, RegistryValue> values;  // by lower-cased name
    };
    class OpenKey;
    using KeyName = std::pair<RegistryRoot, std::u16string>;  // path lower-cased
    static KeyName Name(RegistryRoot root, std::u16string_view path);

    std::map<KeyName, Key> keys_;
    std::set<KeyName> denied_;
};

}  // namespace ql
