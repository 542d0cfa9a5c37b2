// Card records as bytes: the item header with its icon bytes, then the card contents (display
// block and chunks). Every variable block is encrypted with the given key over its unpadded
// length and followed by 1 to 4 plain zero bytes. Used for the wallet file and for any other
// file that carries card records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "store/card_record.h"
#include "store/cipher.h"
#include "store/item_header.h"

namespace ql {

// The card contents: display block, field chunks, image chunk, sound chunk, attachment chunks.
// Empty when the key is not set.
std::vector<uint8_t> EncodeCardContents(const CardRecord& card, const CipherKey& key);

// Parses card contents into `card` (fields, display, image, sound, attachments are replaced).
// RECORD_BAD_FORMAT when shorter than the display block or a chunk runs past the end; fields,
// images, sounds or attachments whose payload does not parse are left out.
[[nodiscard]] int DecodeCardContents(std::span<const uint8_t> contents, const CipherKey& key,
                                     CardRecord& card);

// A whole card record: the header (made ready for writing, with the contents size), its icon
// bytes and the contents. Empty when the key is not set.
std::vector<uint8_t> EncodeCardRecord(CardRecord& card, const CipherKey& key);

// Reads an item header and its icon bytes from the start of `bytes`. RECORD_END when `bytes`
// is empty, RECORD_SHORT when it ends inside them, RECORD_BAD_FORMAT for an unknown kind tag or
// icon size and padding that disagree. `consumed` gets the header and icon bytes.
[[nodiscard]] int DecodeItemHeader(std::span<const uint8_t> bytes, ItemHeader& header,
                                   std::size_t* consumed);

// Reads a card record from the start of `bytes`: header, icon bytes and contents (at least the
// 64-byte display block). `consumed` gets the whole record's size.
[[nodiscard]] int DecodeCardRecord(std::span<const uint8_t> bytes, const CipherKey& key,
                                   CardRecord& card, std::size_t* consumed);

// Whether the icon size and padding of a header record agree (padding 1..4, within the size).
bool IconFieldsAgree(const ItemHeader::Record& record);

}  // namespace ql
