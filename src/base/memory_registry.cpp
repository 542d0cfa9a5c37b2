/*
 * Backs MemoryRegistry. CreateKey lower-cases the path into a key name and refuses names in the
 * denied set. Otherwise it hands out an OpenKey holding references to the key's map entry, made on
 * first use, and to the shared log. Each OpenKey read, write or delete first appends a line to the
 * log, then works on the lower-cased value name. An OpenKey must not outlive the MemoryRegistry
 * that made it.
 */
#include "base/memory_registry.h"

#include <cstring>

#include "base/text.h"

namespace ql {
namespace {

// Only A-Z change, so "Run" and "RUN" reach the same entry while other letters keep their case.
std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = AsciiLower(c);
    return out;
}

}  // namespace

class MemoryRegistry::OpenKey : public RegistryKey {
  public:
    OpenKey(Key& key, std::vector<std::string>& log) : key_(key), log_(log) {}

    bool ReadDword(std::u16string_view name, uint32_t& out) override {
        const RegistryValue* value = Find("read", name, RegistryType::Dword);
        // A Dword must be exactly four bytes; a value of any other length fails as if missing, and
        // out is left unchanged.
        if (!value || value->bytes.size() != sizeof(out)) return false;
        std::memcpy(&out, value->bytes.data(), sizeof(out));
        return true;
    }

    bool ReadString(std::u16string_view name, std::u16string& out, std::size_t capacity) override {
        const RegistryValue* value = Find("read", name, RegistryType::String);
        // capacity counts UTF-16 units including the terminator WriteString stores, so "abc" (8
        // bytes) passes with capacity 4 and fails with 3.
        if (!value || value->bytes.size() > capacity * sizeof(char16_t)) return false;
        std::u16string text(value->bytes.size() / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), value->bytes.data(), text.size() * sizeof(char16_t));
        // Text stops at the first zero unit, dropping the stored terminator; with no zero, find
        // gives npos and all of it is kept.
        out = text.substr(0, text.find(u'\0'));
        return true;
    }

    bool ReadBinary(std::u16string_view name, std::span<uint8_t> out) override {
        const RegistryValue* value = Find("read", name, RegistryType::Binary);
        if (!value || value->bytes.size() != out.size()) return false;
        std::memcpy(out.data(), value->bytes.data(), out.size());
        return true;
    }

    bool WriteDword(std::u16string_view name, uint32_t value) override {
        std::vector<uint8_t> bytes(sizeof(value));
        std::memcpy(bytes.data(), &value, sizeof(value));
        return Store(name, RegistryType::Dword, std::move(bytes));
    }

    bool WriteString(std::u16string_view name, std::u16string_view value) override {
        std::vector<uint8_t> bytes((value.size() + 1) * sizeof(char16_t), 0);
        std::memcpy(bytes.data(), value.data(), value.size() * sizeof(char16_t));
        return Store(name, RegistryType::String, std::move(bytes));
    }

    bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) override {
        return Store(name, RegistryType::Binary, {value.begin(), value.end()});
    }

    bool DeleteValue(std::u16string_view name) override {
        Record("delete", name);
        // The delete is logged even when no value had that name, and then the result is false.
        return key_.values.erase(Lower(name)) > 0;
    }

  private:
    void Record(const char* action, std::u16string_view name) {
        log_.push_back(std::string(action) + " " + Utf16ToUtf8(name));
    }

    const RegistryValue* Find(const char* action, std::u16string_view name, RegistryType type) {
        Record(action, name);
        // A value stored under another type is treated as missing.
        const auto found = key_.values.find(Lower(name));
        return found != key_.values.end() && found->second.type == type ? &found->second : nullptr;
    }

    bool Store(std::u16string_view name, RegistryType type, std::vector<uint8_t> bytes) {
        Record("write", name);
        key_.values[Lower(name)] = RegistryValue{type, std::move(bytes)};
        return true;
    }

    Key& key_;
    std::vector<std::string>& log_;
};

MemoryRegistry::KeyName MemoryRegistry::Name(RegistryRoot root, std::u16string_view path) {
    return {root, Lower(path)};
}

std::unique_ptr<RegistryKey> MemoryRegistry::CreateKey(RegistryRoot root,
                                                       std::u16string_view path) {
    const KeyName name = Name(root, path);
    if (denied_.count(name)) return nullptr;
    // keys_[name] creates an empty key on first open, so HasKey is true afterwards even if nothing
    // is written.
    return std::make_unique<OpenKey>(keys_[name], log);
}

void MemoryRegistry::Deny(RegistryRoot root, std::u16string_view path) {
    denied_.insert(Name(root, path));
}

bool MemoryRegistry::HasKey(RegistryRoot root, std::u16string_view path) const {
    return keys_.count(Name(root, path)) > 0;
}

}  // namespace ql
