// Reader of the previous generation's wallet files (".wal"): an 844-byte header, then 252-byte
// folder and card records in file order, each card record followed by its data block. The
// file is only ever read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/file.h"
#include "legacy/code_page.h"
#include "store/cipher.h"

namespace ql {

constexpr std::size_t kLegacyHeaderSize = 844;
constexpr std::size_t kLegacyRecordSize = 252;
constexpr std::size_t kLegacyPasswordBytesMax = 64;  // with the terminating zero

constexpr std::uint32_t LEGACY_MAGIC_FIRST = 0xB8161967;   // header offset 76
constexpr std::uint32_t LEGACY_MAGIC_SECOND = 0xB1281966;  // header offset 840
constexpr std::uint32_t LEGACY_RECORD_FOLDER = 0x404F4F40;
constexpr std::uint32_t LEGACY_RECORD_CARD = 0x26F4F426;

// Tags of a card's data block besides the field codes of its form.
constexpr std::int64_t LEGACY_TAG_NOTES = 400;
constexpr std::int64_t LEGACY_TAG_IMAGE = 450;
constexpr std::int64_t LEGACY_TAG_IMAGE_MODE = 451;
constexpr std::int64_t LEGACY_TAG_IMAGE_NAME = 452;
constexpr std::int64_t LEGACY_TAG_SOUND = 460;
constexpr std::int64_t LEGACY_TAG_SOUND_NAME = 461;

struct LegacyFolder {
    std::uint32_t number = 0;
    std::uint32_t formCode = 0;  // the folder's default form
    std::uint32_t icon = 0;
    std::u16string name;
};

struct LegacyCard {
    std::uint32_t number = 0;
    bool encrypted = false;  // the data block is encrypted with the file's key
    std::uint32_t folder = 0;
    std::uint32_t formCode = 0;  // a built-in form's code (500-542) or a custom form's identifier
    std::uint32_t icon = 0;
    std::uint32_t color = 0;  // 0x00BBGGRR, of values and names
    std::uint32_t backColor = 0;
    std::uint32_t dataSize = 0;
    bool hasImage = false;
    bool valuesBold = false;
    bool namesBold = false;
    bool hasSound = false;
    std::u16string name;
    std::int64_t dataOffset = 0;  // where the data block starts in the file
};

// A card's decrypted data block: entries of a u32 tag, a u32 length and that many bytes.
class LegacyDataBlock {
  public:
    explicit LegacyDataBlock(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // The bytes of the first non-empty entry with that tag; empty when there is none. An entry
    // that claims more bytes than the block has is cut at the block's end.
    std::span<const std::uint8_t> Entry(std::int64_t tag) const;

    // An entry as zero-terminated UTF-16 text.
    std::u16string Text(std::int64_t tag) const;

    // The first u32 of an entry of at least 4 bytes, else 0.
    std::uint32_t Number(std::int64_t tag) const;

  private:
    std::vector<std::uint8_t> bytes_;
};

enum class LegacyOpenResult {
    Ok,
    CannotOpen,  // the file cannot be opened for reading
    NotLegacy,   // too short, or the signature or a magic differs
};

class LegacyWallet {
  public:
    [[nodiscard]] LegacyOpenResult Open(const std::u16string& path);

    // Tests the password against the header; when it is right, its key decrypts the data
    // blocks. Empty passwords, passwords with characters outside the code page and passwords
    // of more than 63 bytes are wrong.
    [[nodiscard]] bool CheckPassword(std::u16string_view password, const CodePage& codePage);

    bool UsesCustomForms() const { return usesCustomForms_; }
    // The definition file's name as the header gives it (no folder).
    const std::u16string& DefinitionFileName() const { return definitionFile_; }

    const std::vector<LegacyFolder>& Folders() const { return folders_; }
    // The cards whose record names that folder, in file order.
    std::vector<LegacyCard> CardsOfFolder(std::uint32_t folderNumber) const;

    // The card's data block, decrypted when the record says so; nothing when it cannot be read
    // (or is encrypted and no password was accepted). A card without one gets an empty block.
    std::optional<LegacyDataBlock> ReadDataBlock(const LegacyCard& card);

  private:
    bool ReadHeader();
    void ReadBody();

    File file_;
    std::vector<std::uint8_t> header_;
    bool usesCustomForms_ = false;
    std::u16string definitionFile_;
    std::vector<LegacyFolder> folders_;
    std::vector<LegacyCard> cards_;
    CipherKey key_;
};

}  // namespace ql
