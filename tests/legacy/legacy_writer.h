// Writes wallets and custom form definition files of the previous generation for tests, built
// from their byte layout alone: no such files exist to test with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ql::test {

using Bytes = std::vector<std::uint8_t>;

struct LegacyEntry {
    std::uint32_t tag = 0;
    Bytes bytes{};
};

// A data block entry holding zero-terminated UTF-16 text, or one u32.
LegacyEntry TextEntry(std::uint32_t tag, std::u16string_view text);
LegacyEntry NumberEntry(std::uint32_t tag, std::uint32_t value);

struct LegacyFolderSpec {
    std::uint32_t number = 0;
    std::uint32_t formCode = 0;
    std::uint32_t icon = 0;
    std::u16string name{};
};

struct LegacyCardSpec {
    std::uint32_t number = 0;
    std::uint32_t folder = 0;
    std::uint32_t formCode = 0;
    std::uint32_t icon = 0;
    std::uint32_t color = 0;
    std::uint32_t backColor = 0;
    std::uint16_t hasImage = 0;
    std::uint8_t boldFlags = 0;   // bit 0 values, bit 1 names
    std::uint8_t soundFlags = 0;  // bit 0 has a sound
    std::u16string name{};
    std::vector<LegacyEntry> entries{};
    bool encrypted = true;
};

class LegacyWalletWriter {
  public:
    // `password` is the 8-bit text the previous program hashed, without its terminator.
    explicit LegacyWalletWriter(std::string password) : password_(std::move(password)) {}

    LegacyWalletWriter& Salt(std::array<std::uint8_t, 8> salt);
    LegacyWalletWriter& Definitions(std::u16string fileName);
    LegacyWalletWriter& Folder(LegacyFolderSpec folder);
    LegacyWalletWriter& Card(LegacyCardSpec card);
    // Bytes appended after the records, such as an unknown record or a truncated one.
    LegacyWalletWriter& Tail(Bytes bytes);

    Bytes Build() const;
    void WriteTo(const std::u16string& path) const;

  private:
    Bytes Header() const;
    Bytes CardBytes(const LegacyCardSpec& card) const;
    std::array<std::uint8_t, 16> Digest() const;
    std::array<std::uint8_t, 16> Key() const;

    std::string password_;
    std::array<std::uint8_t, 8> salt_ = {1, 2, 3, 4, 5, 6, 7, 8};
    std::u16string definitionFile_;
    bool usesDefinitions_ = false;
    std::vector<std::variant<LegacyFolderSpec, LegacyCardSpec>> records_;
    Bytes tail_;
};

// A definition file: the signature line and then `lines`, joined with CR LF, as 8-bit text
// (characters below 256 only) or UTF-16LE.
Bytes DefinitionFile(const std::vector<std::u16string>& lines, bool wide);

void WriteBytes(const std::u16string& path, const Bytes& bytes);

}  // namespace ql::test
