// A registry-shaped settings store: keys under a few roots, each holding named values of three
// types. The system registry is one implementation (base/win32); MemoryRegistry is another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ql {

enum class RegistryRoot { CurrentUser, ClassesRoot };

// An open key; closed when destroyed. An empty value name means the key's default value.
class RegistryKey {
  public:
    virtual ~RegistryKey() = default;

    // Each read fails (and leaves `out` alone) when the value is missing or has another type.
    [[nodiscard]] virtual bool ReadDword(std::u16string_view name, uint32_t& out) = 0;
    // Fails when the text with its terminator needs more than `capacity` UTF-16 units.
    [[nodiscard]] virtual bool ReadString(std::u16string_view name, std::u16string& out,
                                          std::size_t capacity) = 0;
    // Fails unless the value has exactly out.size() bytes.
    [[nodiscard]] virtual bool ReadBinary(std::u16string_view name, std::span<uint8_t> out) = 0;

    virtual bool WriteDword(std::u16string_view name, uint32_t value) = 0;
    virtual bool WriteString(std::u16string_view name, std::u16string_view value) = 0;
    virtual bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) = 0;
    virtual bool DeleteValue(std::u16string_view name) = 0;
};

class Registry {
  public:
    virtual ~Registry() = default;

    // Opens the key at a backslash-separated path, creating what is missing; null on failure.
    [[nodiscard]] virtual std::unique_ptr<RegistryKey> CreateKey(RegistryRoot root,
                                                                 std::u16string_view path) = 0;
};

}  // namespace ql
