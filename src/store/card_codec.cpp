/*
 * Turns card records into bytes and back. A record is an item header with its icon bytes, then
 * contents: a display block of 16 words followed by chunks, each a small header holding a type and
 * a length, then a payload. Field and media payloads are a plain fixed header whose size and
 * padding words describe the encrypted blocks after it. PayloadWriter builds these blocks in order
 * and PayloadReader walks them in the same order, so a block can only be found after the ones
 * before it. ContentsChunks does the chunk walk for DecodeCardContents, and FieldChunk reads field
 * texts in place through the same reader.
 */
#include "store/card_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "store/byte_order.h"
#include "store/wallet_layout.h"

namespace ql {

using namespace contents_layout;

// A field chunk's fixed header is exactly the field's own header (72 bytes).
static_assert(kFieldHeaderSize == 72);

namespace {

// Lays each UTF-16 unit out as two bytes through PutU16, so the text "ab" gives 4 bytes and an
// empty text gives none.
std::vector<uint8_t> TextBytes(std::u16string_view text) {
    std::vector<uint8_t> bytes(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) PutU16(bytes.data() + 2 * i, text[i]);
    return bytes;
}

// Builds a payload: a fixed header followed by encrypted, padded blocks whose size and padding
// words go into the header at the given offsets.
class PayloadWriter {
  public:
    // Copies the header but holds the key by reference, so the key must outlive the writer. Every
    // size offset passed later must leave 8 bytes inside this header.
    PayloadWriter(const uint8_t* header, std::size_t headerSize, const CipherKey& key)
        : bytes_(header, header + headerSize), key_(key) {}

    // Returns the padded size.
    uint32_t AddBlock(std::span<const uint8_t> plain, uint32_t sizeOffset) {
        const uint32_t n = static_cast<uint32_t>(plain.size());
        // The size and padding words are written before the vector grows, while the header is all
        // it holds. The padded tail stays zero, because only n bytes are encrypted into it.
        PutU32(bytes_.data() + sizeOffset, PaddedSize(n));
        PutU32(bytes_.data() + sizeOffset + 4, PaddingFor(n));
        const std::size_t at = bytes_.size();
        bytes_.resize(at + PaddedSize(n), 0);
        // An empty block writes its words but encrypts nothing. A failed encryption is only
        // recorded, and the writer goes on, so the caller checks ok() once at the end.
        if (n > 0 && !key_.Encrypt(plain.data(), n, bytes_.data() + at)) ok_ = false;
        return PaddedSize(n);
    }
    void PutWord(uint32_t offset, uint32_t value) { PutU32(bytes_.data() + offset, value); }
    bool ok() const { return ok_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    const CipherKey& key_;
    bool ok_ = true;
};

// Reads the blocks of a payload in order, each only while it lies inside the payload.
class PayloadReader {
  public:
    // Reading starts right after the header. Callers make sure the payload holds at least
    // headerSize bytes, which keeps pos_ within the payload from here on.
    PayloadReader(std::span<const uint8_t> payload, std::size_t headerSize, const CipherKey& key)
        : payload_(payload), pos_(headerSize), key_(key) {}

    // The decrypted block whose size and padding words are at `sizeOffset`; empty when absent
    // or when it (or a block before it) does not fit.
    std::vector<uint8_t> NextBlock(uint32_t sizeOffset) {
        std::vector<uint8_t> plain;
        if (const auto cipher = NextCipher(sizeOffset); !cipher.empty()) {
            plain.resize(cipher.size());
            // A failed decryption gives the same empty block as a missing one.
            if (!key_.Decrypt(cipher.data(), cipher.size(), plain.data())) plain.clear();
        }
        return plain;
    }

    // The same for a UTF-16 text block, decrypted straight into `text` (reused between calls).
    void NextText(uint32_t sizeOffset, std::u16string& text) {
        const auto cipher = NextCipher(sizeOffset, true);
        // Rounds up so an odd byte count still fits: 7 cipher bytes get 4 units (8 bytes) of room,
        // and the resize below keeps 3 units, dropping the odd byte.
        text.resize((cipher.size() + 1) / 2);
        if (cipher.empty() || !key_.Decrypt(cipher.data(), cipher.size(), text.data())) {
            text.clear();
            return;
        }
        text.resize(cipher.size() / 2);
        // Units are read as stored, low byte first, so each one is swapped on a big-endian host.
        if constexpr (std::endian::native == std::endian::big)
            for (char16_t& c : text) c = static_cast<char16_t>((c >> 8) | (c << 8));
    }

    // Steps over the next block without decrypting it.
    void Skip(uint32_t sizeOffset) { (void)NextCipher(sizeOffset, true); }

  private:
    // Up to 4 zero bytes at the end of a block, leaving an even length for a text.
    static uint32_t TrailingZeros(std::span<const uint8_t> block, bool evenLength) {
        uint32_t zeros = 0;
        while (zeros < 4 && zeros < block.size() && block[block.size() - 1 - zeros] == 0) ++zeros;
        // Example: a block of 8 bytes ending in 3 zeros leaves 5 bytes, an odd length. For a text
        // only 2 zeros then count, and 6 bytes (3 units) remain.
        if (evenLength && zeros > 0 && (block.size() - zeros) % 2 != 0) --zeros;
        return zeros;
    }

    // The encrypted bytes of the next block, without padding; `evenLength` for a UTF-16 text.
    std::span<const uint8_t> NextCipher(uint32_t sizeOffset, bool evenLength = false) {
        // Once a block has failed to fit, every later call gives nothing without reading its
        // words.
        if (stopped_) return {};
        const uint32_t size = GetU32(payload_.data() + sizeOffset);
        uint32_t padding = GetU32(payload_.data() + sizeOffset + 4);
        // An empty block neither stops the walk nor moves the position. The subtraction in the fit
        // test below cannot wrap, because pos_ never passes the payload's end.
        if (size == 0) return {};
        // A block that does not fit leaves the ones after it nowhere to be found.
        if (size > payload_.size() - pos_) {
            stopped_ = true;
            return {};
        }
        // The size alone places the block; a padding word outside 1..4 only loses the count of
        // plain zero bytes at its end, which the block itself still shows.
        if (padding < 1 || padding > 4 || padding > size)
            padding = TrailingZeros(payload_.subspan(pos_, size), evenLength);
        // The returned block leaves out the padding, but pos_ steps over the full padded size, so
        // the next block starts where the writer put it.
        const auto block = payload_.subspan(pos_, size - padding);
        pos_ += size;
        return block;
    }

    std::span<const uint8_t> payload_;
    std::size_t pos_;
    const CipherKey& key_;
    bool stopped_ = false;
};

// Decrypted texts pass through here on their way into a field, which copies them.
std::u16string& ScratchText() {
    // There is one buffer per thread, so its capacity carries over from one field to the next.
    // Each read overwrites it, so its text must be copied before the next read.
    thread_local std::u16string text;
    return text;
}

bool IsSelectionType(uint32_t type) { return type == QLF_YESNO || type == QLF_SELECTION; }

std::vector<uint8_t> FieldPayload(const CardField& field, const CipherKey& key, bool& ok) {
    PayloadWriter writer(field.HeaderBytes().data(), kFieldHeaderSize, key);
    // The blocks go in the order the reader expects: name, value, list. total sums their padded
    // sizes and is stored at FIELD_BLOCKS_SIZE.
    uint32_t total = writer.AddBlock(TextBytes(field.Name()), FIELD_NAME_SIZE);
    total += writer.AddBlock(TextBytes(field.Value()), FIELD_VALUE_SIZE);
    // Only yes/no and selection fields save their list. Any other type still gets an empty list
    // block, so its size words are written too.
    const std::u16string list = IsSelectionType(field.Type()) ? field.ListText() : u"";
    total += writer.AddBlock(TextBytes(list), FIELD_LIST_SIZE);
    writer.PutWord(FIELD_BLOCKS_SIZE, total);
    // ok only ever goes from true to false, so one failed block in any chunk makes
    // EncodeCardContents return nothing.
    ok = ok && writer.ok();
    return std::move(writer.Bytes());
}

template <typename Media>
std::vector<uint8_t> MediaPayload(const Media& media, const CipherKey& key, bool& ok) {
    // The media's own header is copied, not changed. In the copy, its size and padding words are
    // replaced by those of the blocks written here.
    PayloadWriter writer(media.header.data(), Media::kHeaderSize, key);
    writer.AddBlock(media.data, Media::kDataSizeOffset);
    writer.AddBlock(TextBytes(media.fileName), Media::kNameSizeOffset);
    ok = ok && writer.ok();
    return std::move(writer.Bytes());
}

void AppendChunk(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& payload) {
    // The chunk header's first 4 bytes stay zero. The type goes at offset 4, and the payload
    // length, which does not count the header, goes at offset 8.
    uint8_t head[kChunkHeaderSize] = {};
    PutU32(head + 4, type);
    PutU32(head + 8, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), head, head + kChunkHeaderSize);
    out.insert(out.end(), payload.begin(), payload.end());
}

bool ParseField(std::span<const uint8_t> payload, const CipherKey& key, CardField& field) {
    FieldChunk chunk;
    if (!chunk.Attach(payload)) return false;
    CardField::Header header;
    // The field's header is taken byte for byte before any of its texts are decrypted.
    std::memcpy(header.data(), payload.data(), kFieldHeaderSize);
    field.SetHeaderBytes(header);
    std::u16string& text = ScratchText();
    // Each text call reads the header afresh and steps over the blocks before its own. The name is
    // set even when empty, while an empty value or list leaves the field's own.
    chunk.Name(key, text);
    field.SetName(text);
    chunk.Value(key, text);
    if (!text.empty()) field.SetValue(text);
    chunk.ListText(key, text);
    if (!text.empty()) field.SetListFromText(text);
    // Setting the texts counts as changes on the field; clearing them makes a freshly loaded field
    // read as unchanged.
    field.ClearChanges();
    return true;
}

template <typename Media>
bool ParseMedia(std::span<const uint8_t> payload, const CipherKey& key, Media& media) {
    // This length check keeps the header copy and the reader's size words inside the payload.
    if (payload.size() < Media::kHeaderSize) return false;
    std::memcpy(media.header.data(), payload.data(), Media::kHeaderSize);
    PayloadReader reader(payload, Media::kHeaderSize, key);
    // A missing, cut-off or undecryptable block gives empty data or an empty name, and the media
    // is kept anyway.
    media.data = reader.NextBlock(Media::kDataSizeOffset);
    reader.NextText(Media::kNameSizeOffset, media.fileName);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeCardContents(const CardRecord& card, const CipherKey& key) {
    // An unkeyed key gives an empty result, the same as a failed encryption below.
    if (!key.IsKeyed()) return {};
    std::vector<uint8_t> out(kDisplayBlockSize);
    for (int i = 0; i < 16; ++i) PutU32(out.data() + 4 * i, card.Display()[i]);
    bool ok = true;
    for (int i = 0; i < card.FieldCount(); ++i)
        AppendChunk(out, kChunkField, FieldPayload(*card.FieldAt(i), key, ok));
    if (card.Image()) AppendChunk(out, kChunkImage, MediaPayload(*card.Image(), key, ok));
    if (card.Sound()) AppendChunk(out, kChunkSound, MediaPayload(*card.Sound(), key, ok));
    // Empty slots write no chunk, so slot numbers are not kept. Attachments in slots 2 and 5 come
    // back from DecodeCardContents in slots 0 and 1.
    for (int slot = 0; slot < CardRecord::kAttachmentSlots; ++slot)
        if (const CardAttachment* a = card.AttachmentAt(slot))
            AppendChunk(out, kChunkAttachment, MediaPayload(*a, key, ok));
    if (!ok) return {};
    return out;
}

int DecodeCardContents(std::span<const uint8_t> contents, const CipherKey& key, CardRecord& card) {
    // Contents that are too short leave the card as it was. Past this check the card is emptied
    // and refilled.
    if (contents.size() < kDisplayBlockSize) return RECORD_BAD_FORMAT;
    DisplayBlock display;
    for (int i = 0; i < 16; ++i) display[i] = GetU32(contents.data() + 4 * i);
    card.SetDisplay(display);
    // Removing everything first means any part missing from the contents is absent after loading.
    // The changes these calls record are cleared at the end.
    card.RemoveAllFields();
    card.RemoveImage();
    card.RemoveSound();
    for (int slot = 0; slot < CardRecord::kAttachmentSlots; ++slot) card.RemoveAttachment(slot);

    ContentsChunks chunks(contents);
    ContentsChunk chunk;
    while (chunks.Next(chunk)) {
        if (chunk.type == kChunkField) {
            // Field chunks past the 255th are dropped, and so is one whose payload is shorter than
            // a field header. A cut-off field keeps whatever blocks lie inside the contents.
            CardField field;
            if (card.FieldCount() < CardRecord::kMaxFields && ParseField(chunk.payload, key, field))
                card.InsertField(std::move(field));
        } else if (chunk.truncated) {
            // Part of a file is not worth keeping: only a cut-off field is read.
        } else if (chunk.type == kChunkImage) {
            CardImage image;
            if (ParseMedia(chunk.payload, key, image)) card.SetImage(std::move(image));
        } else if (chunk.type == kChunkSound) {
            CardSound sound;
            if (ParseMedia(chunk.payload, key, sound)) card.SetSound(std::move(sound));
        } else if (chunk.type == kChunkAttachment) {
            CardAttachment attachment;
            // When all attachment slots are used, AddAttachment refuses the attachment and it is
            // dropped.
            if (ParseMedia(chunk.payload, key, attachment))
                card.AddAttachment(std::move(attachment));
        }
        // Any other type is stepped over by its length.
    }
    // The card counts as loaded even when chunks were dropped.
    card.loaded = true;
    card.ClearChanged();
    return RECORD_OK;
}

std::vector<uint8_t> EncodeCardRecord(CardRecord& card, const CipherKey& key) {
    std::vector<uint8_t> contents = EncodeCardContents(card, key);
    if (contents.empty()) return {};
    ItemHeader& header = card.Header();
    // The header is changed in place to carry the contents size, which is why the card is not
    // const.
    header.PrepareForWrite(static_cast<uint32_t>(contents.size()));
    std::vector<uint8_t> out;
    out.reserve(header.HeaderBytes() + contents.size());
    // The order is header bytes, then padded icon bytes, then contents, the same order the
    // decoding functions read back.
    out.insert(out.end(), header.Bytes().begin(), header.Bytes().end());
    out.insert(out.end(), header.PaddedIconBytes().begin(), header.PaddedIconBytes().end());
    out.insert(out.end(), contents.begin(), contents.end());
    return out;
}

int DecodeItemHeader(std::span<const uint8_t> bytes, ItemHeader& header, std::size_t* consumed) {
    // consumed is zeroed first, so it stays 0 on every failure.
    if (consumed) *consumed = 0;
    // RECORD_END on no bytes lets a caller walking records stop at the end.
    if (bytes.empty()) return RECORD_END;
    if (bytes.size() < item_layout::kSize) return RECORD_SHORT;
    const int tag = header.LoadRecord(bytes.first<item_layout::kSize>());
    if (tag != RECORD_OK) return tag;
    const uint32_t iconSize = GetU32(header.Bytes().data() + item_layout::kIconSize);
    // This subtraction comes after the size check above, so it cannot wrap. An icon size larger
    // than what follows gives RECORD_SHORT rather than a short read.
    if (iconSize > bytes.size() - item_layout::kSize) return RECORD_SHORT;
    const auto icon = bytes.subspan(item_layout::kSize, iconSize);
    header.LoadIconBytes(std::vector<uint8_t>(icon.begin(), icon.end()));
    if (consumed) *consumed = item_layout::kSize + iconSize;
    return RECORD_OK;
}

int DecodeCardRecordHeader(std::span<const uint8_t> bytes, ItemHeader& header,
                           std::span<const uint8_t>& contents) {
    // contents is reset first, so it is empty on every failure.
    contents = {};
    std::size_t headerBytes = 0;
    const int result = DecodeItemHeader(bytes, header, &headerBytes);
    if (result != RECORD_OK) return result;
    // A header that reads correctly but is not a card is a format error here.
    if (header.Kind() != ITEM_CARD) return RECORD_BAD_FORMAT;
    const uint32_t size = header.ContentsSize();
    if (size > bytes.size() - headerBytes) return RECORD_SHORT;
    contents = bytes.subspan(headerBytes, size);
    return RECORD_OK;
}

int DecodeCardRecord(std::span<const uint8_t> bytes, const CipherKey& key, CardRecord& card,
                     std::size_t* consumed) {
    if (consumed) *consumed = 0;
    std::span<const uint8_t> contents;
    // The card's header is filled before the contents are checked, so it is already replaced when
    // DecodeCardContents fails.
    if (const int result = DecodeCardRecordHeader(bytes, card.Header(), contents);
        result != RECORD_OK)
        return result;
    if (const int result = DecodeCardContents(contents, key, card); result != RECORD_OK)
        return result;
    // The pointer difference is the header and icon size, so consumed is that plus the contents
    // size.
    if (consumed) *consumed = std::size_t(contents.data() - bytes.data()) + contents.size();
    return RECORD_OK;
}

// Contents shorter than the display block start as damaged, so Next never computes a size from a
// position past the end.
ContentsChunks::ContentsChunks(std::span<const uint8_t> contents)
    : contents_(contents), pos_(kDisplayBlockSize), damaged_(contents.size() < kDisplayBlockSize) {}

bool ContentsChunks::Next(ContentsChunk& chunk) {
    // damaged_ is tested first, because only then is pos_ known to lie within the contents, so the
    // subtraction cannot wrap.
    if (damaged_ || contents_.size() - pos_ < kChunkHeaderSize) return false;
    const std::size_t rest = contents_.size() - pos_ - kChunkHeaderSize;
    const uint32_t length = GetU32(contents_.data() + pos_ + 8);
    chunk.type = GetU32(contents_.data() + pos_ + 4);
    // Example: with 20 bytes after the chunk header and a length of 50, the payload is those 20
    // bytes and truncated is set. pos_ then moves by the cut payload and lands exactly on the end.
    chunk.truncated = length > rest;
    chunk.payload = contents_.subspan(pos_ + kChunkHeaderSize, std::min<std::size_t>(length, rest));
    // A chunk that runs past the end is the last one: nothing after it can be placed.
    damaged_ = chunk.truncated;
    pos_ += kChunkHeaderSize + chunk.payload.size();
    return true;
}

bool CardContentsParse(std::span<const uint8_t> contents) {
    // DecodeCardContents can only fail on this length; damaged chunks only make it drop parts.
    return contents.size() >= kDisplayBlockSize;
}

namespace {

// The field's blocks in the order they follow its header.
constexpr uint32_t kFieldBlocks[] = {FIELD_NAME_SIZE, FIELD_VALUE_SIZE, FIELD_LIST_SIZE};

void FieldText(std::span<const uint8_t> payload, const CipherKey& key, std::size_t block,
               std::u16string& text) {
    text.clear();
    // For a payload shorter than a header, every text is empty, just as a card would leave the
    // chunk out.
    if (payload.size() < kFieldHeaderSize) return;
    PayloadReader reader(payload, kFieldHeaderSize, key);
    // The blocks before the wanted one are stepped over. If one of them does not fit, the reader
    // stops and this text comes out empty.
    for (std::size_t before = 0; before < block; ++before) reader.Skip(kFieldBlocks[before]);
    reader.NextText(kFieldBlocks[block], text);
}

}  // namespace

bool FieldChunk::Attach(std::span<const uint8_t> payload) {
    // Attaching a short payload also drops any earlier one, so Type gives 0, DateTime gives a
    // zeroed time and the texts come out empty.
    payload_ = payload.size() < kFieldHeaderSize ? std::span<const uint8_t>{} : payload;
    return !payload_.empty();
}

uint32_t FieldChunk::Type() const {
    return payload_.empty() ? 0 : GetU32(payload_.data() + FIELD_TYPE);
}

SystemTime FieldChunk::DateTime() const {
    SystemTime time{};
    if (!payload_.empty()) std::memcpy(&time, payload_.data() + FIELD_DATE_TIME, sizeof time);
    return time;
}

void FieldChunk::Name(const CipherKey& key, std::u16string& text) const {
    FieldText(payload_, key, 0, text);
}

void FieldChunk::Value(const CipherKey& key, std::u16string& text) const {
    FieldText(payload_, key, 1, text);
}

void FieldChunk::ListText(const CipherKey& key, std::u16string& text) const {
    FieldText(payload_, key, 2, text);
}

}  // namespace ql
