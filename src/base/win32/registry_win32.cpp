/*
 * Backs RegistryKey with an open system registry key. SystemKey owns its HKEY and closes it on
 * destruction, which is why copying is deleted. Every read goes through QuerySize, which accepts a
 * value only when the call succeeds and the stored type matches. Query adds a size check on a
 * scratch copy, and every write goes through Set. CreateKey opens or creates a key under the
 * classes root or the current user and returns null on failure.
 */
#include "base/win32/registry_win32.h"

#include <windows.h>

#include <vector>

namespace ql {
namespace {

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

class SystemKey : public RegistryKey {
  public:
    explicit SystemKey(HKEY key) : key_(key) {}
    ~SystemKey() override { RegCloseKey(key_); }
    SystemKey(const SystemKey&) = delete;
    SystemKey& operator=(const SystemKey&) = delete;

    bool ReadDword(std::u16string_view name, uint32_t& out) override {
        DWORD value = 0;
        // Passes exact = true, so the stored value must be exactly 4 bytes.
        if (!Query(name, REG_DWORD, &value, sizeof(value), true)) return false;
        out = value;
        return true;
    }

    bool ReadString(std::u16string_view name, std::u16string& out, std::size_t capacity) override {
        // The query may fill only `capacity` characters, so the extra character stays null.
        std::vector<char16_t> buffer(capacity + 1, u'\0');  // room for a missing terminator
        DWORD size = 0;
        if (!QuerySize(name, REG_SZ, buffer.data(), capacity * sizeof(char16_t), size)) {
            return false;
        }
        out.assign(buffer.data(), size / sizeof(char16_t));
        // The stored size includes the terminator, so "ab" stored as 6 bytes gives 3 characters,
        // cut at the first null to 2.
        out.resize(out.find(u'\0') == std::u16string::npos ? out.size() : out.find(u'\0'));
        return true;
    }

    bool ReadBinary(std::u16string_view name, std::span<uint8_t> out) override {
        return Query(name, REG_BINARY, out.data(), out.size(), true);
    }

    bool WriteDword(std::u16string_view name, uint32_t value) override {
        const DWORD data = value;
        return Set(name, REG_DWORD, &data, sizeof(data));
    }

    bool WriteString(std::u16string_view name, std::u16string_view value) override {
        const std::u16string text(value);
        // REG_SZ sizes count the terminating null, so a 3-character string is written as 8 bytes.
        return Set(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }

    bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) override {
        return Set(name, REG_BINARY, value.data(), value.size());
    }

    bool DeleteValue(std::u16string_view name) override {
        return RegDeleteValueW(key_, Wide(std::u16string(name))) == ERROR_SUCCESS;
    }

  private:
    bool QuerySize(std::u16string_view name, DWORD wantedType, void* data, std::size_t capacity,
                   DWORD& size) {
        DWORD type = 0;
        size = static_cast<DWORD>(capacity);
        const LONG result = RegQueryValueExW(key_, Wide(std::u16string(name)), nullptr, &type,
                                             static_cast<BYTE*>(data), &size);
        return result == ERROR_SUCCESS && type == wantedType;
    }

    bool Query(std::u16string_view name, DWORD wantedType, void* data, std::size_t capacity,
               bool exact) {
        // Read into a scratch buffer first, so a value of the wrong type or size leaves `data`.
        std::vector<uint8_t> scratch(capacity + 1);
        DWORD size = 0;
        if (!QuerySize(name, wantedType, scratch.data(), scratch.size(), size)) return false;
        // With `exact` the size must match `capacity`; otherwise a shorter value is accepted and
        // only its own bytes are copied.
        if (exact ? size != capacity : size > capacity) return false;
        std::copy(scratch.begin(), scratch.begin() + size, static_cast<uint8_t*>(data));
        return true;
    }

    bool Set(std::u16string_view name, DWORD type, const void* data, std::size_t size) {
        return RegSetValueExW(key_, Wide(std::u16string(name)), 0, type,
                              static_cast<const BYTE*>(data),
                              static_cast<DWORD>(size)) == ERROR_SUCCESS;
    }

    HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> SystemRegistry::CreateKey(RegistryRoot root,
                                                       std::u16string_view path) {
    // Any root other than ClassesRoot maps to the current user.
    HKEY parent = root == RegistryRoot::ClassesRoot ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key when it exists and creates it otherwise.
    if (RegCreateKeyExW(parent, Wide(std::u16string(path)), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<SystemKey>(key);
}

}  // namespace ql
