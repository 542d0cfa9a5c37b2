// Card records as bytes: the item header with its icon bytes, then the card contents (display
// block and chunks). Every variable block is encrypted with the given key over its unpadded
// length and followed by 1 to 4 plain zero bytes. Used for the wallet file and for any other
// file that carries card records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/time.h"
#include "store/card_record.h"
#include "store/cipher.h"
#include "store/item_header.h"

namespace ql {

// The card contents: display block, field chunks, image chunk, sound chunk, attachment chunks.
// Empty when the key is not set.
std::vector<uint8_t> EncodeCardContents(const CardRecord& card, const CipherKey& key);

// Parses card contents into `card` (fields, display, image, sound, attachments are replaced).
// RECORD_BAD_FORMAT when shorter than the display block. Fields, images, sounds or attachments
// whose payload does not parse are left out; a chunk that runs past the end is the last one
// read, and of it only a field keeps what lies inside the contents.
[[nodiscard]] int DecodeCardContents(std::span<const uint8_t> contents, const CipherKey& key,
                                     CardRecord& card);

// A whole card record: the header (made ready for writing, with the contents size), its icon
// bytes and the contents. Empty when the key is not set.
std::vector<uint8_t> EncodeCardRecord(CardRecord& card, const CipherKey& key);

// Reads an item header and its icon bytes from the start of `bytes`. RECORD_END when `bytes`
// is empty, RECORD_SHORT when it ends inside them, RECORD_BAD_FORMAT for an unknown kind tag.
// The icon size alone places the contents; the padding word is not checked. `consumed` gets
// the header and icon bytes.
[[nodiscard]] int DecodeItemHeader(std::span<const uint8_t> bytes, ItemHeader& header,
                                   std::size_t* consumed);

// Reads a card record from the start of `bytes`: header, icon bytes and contents (at least the
// 64-byte display block). `consumed` gets the whole record's size.
[[nodiscard]] int DecodeCardRecord(std::span<const uint8_t> bytes, const CipherKey& key,
                                   CardRecord& card, std::size_t* consumed);

// Reads the header and icon bytes of a card record at the start of `bytes` into `header` and
// points `contents` at the card contents: DecodeCardRecord's checks and results, without
// decoding the contents.
[[nodiscard]] int DecodeCardRecordHeader(std::span<const uint8_t> bytes, ItemHeader& header,
                                         std::span<const uint8_t>& contents);

// One chunk of card contents.
struct ContentsChunk {
    uint32_t type = 0;
    std::span<const uint8_t> payload;
    bool truncated = false;  // its length ran past the contents: the payload is what is there
};

// Walks the chunks of card contents in order, after the display block. A trailing piece
// shorter than a chunk header ends the walk; contents shorter than the display block end it as
// damaged, and so does a chunk that runs past the end, after handing out what of it is there.
class ContentsChunks {
  public:
    explicit ContentsChunks(std::span<const uint8_t> contents);
    // The next chunk; false at the end.
    bool Next(ContentsChunk& chunk);
    bool Damaged() const { return damaged_; }

  private:
    std::span<const uint8_t> contents_;
    std::size_t pos_;
    bool damaged_ = false;
};

// Whether the contents parse: DecodeCardContents would give RECORD_OK.
bool CardContentsParse(std::span<const uint8_t> contents);

// A field chunk read where it lies, for readers that look at fields without making them (the
// search): its header words, and its texts decrypted into a buffer the caller reuses, exactly
// as DecodeCardContents gives them to the field.
class FieldChunk {
  public:
    // False when the payload is shorter than a field header: a card leaves such a chunk out.
    [[nodiscard]] bool Attach(std::span<const uint8_t> payload);

    uint32_t Type() const;
    SystemTime DateTime() const;
    void Name(const CipherKey& key, std::u16string& text) const;
    void Value(const CipherKey& key, std::u16string& text) const;
    void ListText(const CipherKey& key, std::u16string& text) const;

  private:
    std::span<const uint8_t> payload_;
};

}  // namespace ql
