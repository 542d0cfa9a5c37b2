// The custom forms exchange file (".qlx"): a plain 468-byte header, then one card record in the
// wallet's item format whose encrypted blocks use the forms-file key instead of a wallet's key.
//
//   offset  size  content
//   0       64    signature: 8-bit text, zero-terminated, rest zero
//   64      4     u32 version, 1
//   68      256   description: UTF-16, at most 127 characters, zero-terminated and zero-padded
//   324     128   author: UTF-16, at most 63 characters, zero-terminated and zero-padded
//   452     16    SYSTEMTIME: local time the file was written
//   468     ...   the card record (item header, custom icon bytes, display block, chunks)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/time.h"
#include "store/card_record.h"
#include "store/cipher.h"

namespace ql {

class Wallet;

namespace forms_file_layout {
inline constexpr uint32_t kSize = 468;
inline constexpr uint32_t kSignature = 0;
inline constexpr uint32_t kSignatureSize = 64;
inline constexpr uint32_t kVersion = 64;
inline constexpr uint32_t kDescription = 68;
inline constexpr uint32_t kDescriptionSize = 256;
inline constexpr uint32_t kAuthor = 324;
inline constexpr uint32_t kAuthorSize = 128;
inline constexpr uint32_t kWritten = 452;

inline constexpr uint32_t kVersionNumber = 1;
inline constexpr std::size_t kMaxDescription = 127;
inline constexpr std::size_t kMaxAuthor = 63;
// "Kestrelwright® Quiverleaf® Pro Form" in Windows-1252 (the ® sign is 0xAE).
inline constexpr char kSignatureText[] = "Kestrelwright\xAE Quiverleaf\xAE Pro Form";
}  // namespace forms_file_layout

// The text every copy of the program derives the forms-file key from.
inline constexpr std::u16string_view kFormsFileKeyText = u"tarnwick9";

// A fresh forms-file key.
std::shared_ptr<const CipherKey> FormsFileKey();

class FormsFileHeader {
  public:
    using Bytes = std::array<uint8_t, forms_file_layout::kSize>;

    // All zero: no signature, so not valid until Stamp.
    FormsFileHeader() = default;

    // Signature, version and the time of writing; the texts stay.
    void Stamp(const SystemTime& written);
    // At most 127 and 63 characters; the rest of the area is zeroed.
    void SetDescription(std::u16string_view text);
    void SetAuthor(std::u16string_view text);

    // Up to the first zero, at most 127 and 63 characters, whatever the file holds.
    std::u16string Description() const;
    std::u16string Author() const;
    SystemTime Written() const;

    // The signature matches up to its terminating zero and the version is 1.
    bool IsValid() const;

    Bytes& Raw() { return bytes_; }
    const Bytes& Raw() const { return bytes_; }

  private:
    Bytes bytes_{};
};

// Results of WriteFormsFile besides the card writer's codes (RECORD_FAILED, RECORD_BAD_FORMAT).
enum FormsFileWriteCode : int {
    FORMS_WRITE_OK = 0,
    FORMS_WRITE_HEADER_FAILED = 1,
    FORMS_WRITE_NO_CARD = 6,  // no card header record, or the file is not open
};

// Writes the header and a copy of the card at the file's position: identifiers zeroed, name and
// contents under the forms-file key; with `excludeData` every field value (text and date/time),
// the background image, the sound and the attachments are left out, so only names, types,
// lists, colours and display settings travel. The card itself is not touched. A FormsFileWriteCode
// or the card writer's result.
[[nodiscard]] int WriteFormsFile(const CardRecord& card, File& file, bool excludeData,
                                 std::u16string_view author, std::u16string_view description,
                                 const Clock& clock = LocalClock());

// Reads a forms file from the file's position into `header` and `card`: refused (false) unless
// all 468 header bytes are there with a valid signature and version and the card record reads
// whole. The card is then a new card of `wallet` (fresh identifier and times, no folder, its
// name under the wallet's key), ready to be given a folder and saved.
[[nodiscard]] bool ReadFormsFile(CardRecord& card, File& file, FormsFileHeader& header,
                                 const Wallet& wallet);

// As ReadFormsFile, without making the card the wallet's: the card keeps the forms-file key and
// `name` gets its name.
[[nodiscard]] bool PeekFormsFile(CardRecord& card, File& file, FormsFileHeader& header,
                                 std::u16string& name);

}  // namespace ql
