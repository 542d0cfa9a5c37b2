// Feeds arbitrary bytes to the readers of item headers and card records: they must give a
// result code and never read outside the bytes. A record that reads back is written again and
// must read back the same. Fields read where they lie must match the decoded fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "store/card_codec.h"
#include "store/md5.h"
#include "store/wallet_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace ql;
    static const CipherKey key = [] {
        CipherKey k;
        k.SetKey(Md5Digest("fuzz", 4));
        return k;
    }();
    const std::span<const uint8_t> bytes(data, size);

    ItemHeader header;
    std::size_t consumed = 0;
    if (DecodeItemHeader(bytes, header, &consumed) == RECORD_OK && consumed > size) std::abort();

    CardRecord card;
    const bool decoded = DecodeCardContents(bytes, key, card) == RECORD_OK;
    if (decoded && card.FieldCount() > 255) std::abort();

    // Reading fields where they lie (the search) agrees with decoding them.
    if (CardContentsParse(bytes) != decoded) std::abort();
    ContentsChunks chunks(bytes);
    ContentsChunk chunk;
    FieldChunk field;
    std::u16string text;
    for (int f = 0; decoded && f < card.FieldCount() && chunks.Next(chunk);) {
        if (chunk.type != contents_layout::kChunkField || !field.Attach(chunk.payload)) continue;
        const CardField& loaded = *card.FieldAt(f++);
        field.Name(key, text);
        if (text != loaded.Name() || field.Type() != loaded.Type()) std::abort();
        field.Value(key, text);
        if (text != loaded.Value()) std::abort();
    }

    CardRecord record;
    if (DecodeCardRecord(bytes, key, record, &consumed) != RECORD_OK) return 0;
    if (consumed > size) std::abort();
    const int fields = record.FieldCount();
    const int attachments = record.AttachmentCount();
    const std::vector<uint8_t> again = EncodeCardRecord(record, key);
    CardRecord reread;
    if (DecodeCardRecord(again, key, reread, &consumed) != RECORD_OK || consumed != again.size() ||
        reread.FieldCount() != fields || reread.AttachmentCount() != attachments)
        std::abort();
    return 0;
}
