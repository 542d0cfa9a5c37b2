// Item records read from and written to the wallet file at its current position.
#pragma once

#include <cstddef>

#include "store/card_record.h"
#include "store/cipher.h"
#include "store/item_header.h"
#include "store/record_file.h"

namespace ql {

// Reads a 748-byte item header and its custom icon bytes. RECORD_END at the end of the file
// (a clean end of the item list), RECORD_SHORT when the file ends inside them,
// RECORD_BAD_FORMAT for an unknown kind tag (the icon padding word is not checked).
// `consumed` gets the bytes read; the position is then at the card contents.
[[nodiscard]] int ReadItemHeader(RecordFile& file, ItemHeader& header, std::size_t* consumed);

// Writes a card record: the header with the contents size, icon bytes, display block, chunks.
// RECORD_BAD_FORMAT when the key is not set.
[[nodiscard]] int WriteCard(RecordFile& file, CardRecord& card, const CipherKey& key);

// Reads a card record (header, icon bytes, contents of at least 64 bytes) into `card`.
[[nodiscard]] int ReadCard(RecordFile& file, CardRecord& card, const CipherKey& key);

}  // namespace ql
