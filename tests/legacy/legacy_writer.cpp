/*
 * Builds legacy wallet files as bytes in memory for tests: an 844-byte header, then one record per
 * added folder or card in the order added, then any tail bytes. The setters on LegacyWalletWriter
 * only store values and return the writer for chaining. Build reads everything at the end, so the
 * setters can come in any order; only the order of Folder and Card calls shows in the output. The
 * header holds the salt and the MD5 of salt and password, encrypted with a key taken from that
 * same digest. Card data blocks are encrypted with the same key, and WriteBytes stores any result
 * on disk.
 */
#include "legacy/legacy_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/cipher.h"
#include "store/md5.h"

namespace ql::test {
namespace {

// The header's last field ends at offset 840 + 4, which fills these 844 bytes exactly.
constexpr std::size_t kHeaderSize = 844;
// Folder records are exactly this long; card records are this long plus their data block.
constexpr std::size_t kRecordSize = 252;

// Writes low byte first, with no bounds check: 0x1234 at 0 gives 0x34, 0x12.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Writes low byte first, so 0x01020304 becomes 04 03 02 01.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Zero-terminated UTF-16 text in a field of `size` bytes, cut to leave room for the zero.
void PutText(Bytes& b, std::size_t at, std::size_t size, std::u16string_view text) {
    // The test 2*i+2 < size leaves the field's last two bytes untouched, and the buffer is already
    // zero there. For a 176-byte field this writes at most 87 units: i = 87 would need byte 176.
    for (std::size_t i = 0; i < text.size() && 2 * i + 2 < size; ++i) Put16(b, at + 2 * i, text[i]);
}

void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

// One extra zero unit ends the text: "abc" gives 8 bytes, and empty text gives 2 zero bytes.
LegacyEntry TextEntry(std::uint32_t tag, std::u16string_view text) {
    LegacyEntry entry{tag, Bytes(2 * text.size() + 2, 0)};
    for (std::size_t i = 0; i < text.size(); ++i) Put16(entry.bytes, 2 * i, text[i]);
    return entry;
}

// Four little-endian bytes, with no terminator.
LegacyEntry NumberEntry(std::uint32_t tag, std::uint32_t value) {
    LegacyEntry entry{tag, Bytes(4, 0)};
    Put32(entry.bytes, 0, value);
    return entry;
}

// Replaces the default salt 1..8 set in the class.
LegacyWalletWriter& LegacyWalletWriter::Salt(std::array<std::uint8_t, 8> salt) {
    salt_ = salt;
    return *this;
}

// Sets the flag that Header writes as 1 at offset 124. A later call replaces the name but cannot
// clear the flag.
LegacyWalletWriter& LegacyWalletWriter::Definitions(std::u16string fileName) {
    definitionFile_ = std::move(fileName);
    usesDefinitions_ = true;
    return *this;
}

// Folders and cards share one list, so records keep the order of the calls.
LegacyWalletWriter& LegacyWalletWriter::Folder(LegacyFolderSpec folder) {
    records_.emplace_back(std::move(folder));
    return *this;
}

LegacyWalletWriter& LegacyWalletWriter::Card(LegacyCardSpec card) {
    records_.emplace_back(std::move(card));
    return *this;
}

// Replaces any earlier tail instead of adding to it.
LegacyWalletWriter& LegacyWalletWriter::Tail(Bytes bytes) {
    tail_ = std::move(bytes);
    return *this;
}

// The digest of salt and password (with its terminator), and the key made of its bytes taken
// in the order 12, 9, 11, 3, 7, 2, 10, 1, 5, 14, 4, 15, 13, 8, 0, 6.
Md5Bytes LegacyWalletWriter::Digest() const {
    // Hashes 8 salt bytes, the password bytes and one zero: a password "ab" hashes 11 bytes.
    Bytes input(salt_.begin(), salt_.end());
    input.insert(input.end(), password_.begin(), password_.end());
    input.push_back(0);
    return Md5Digest(input.data(), input.size());
}

// Recomputes the digest on each call; Header calls it both directly and through this key.
std::array<std::uint8_t, 16> LegacyWalletWriter::Key() const {
    const Md5Bytes d = Digest();
    return {d[12], d[9],  d[11], d[3],  d[7],  d[2], d[10], d[1],
            d[5],  d[14], d[4],  d[15], d[13], d[8], d[0],  d[6]};
}

Bytes LegacyWalletWriter::Header() const {
    static constexpr std::string_view kSignature =
        "Kestrelwright\xAE Quiverleaf\xAE File\r\nhttp://";
    // Zero-filled, so every byte not written below stays zero.
    Bytes h(kHeaderSize, 0);
    std::copy(kSignature.begin(), kSignature.end(), h.begin());
    // Fixed value written unchanged into each header.
    Put32(h, 76, 0xB8161967);
    Put32(h, 124, usesDefinitions_ ? 1 : 0);
    // The name field spans offsets 128 to 647 and holds at most 259 units.
    PutText(h, 128, 520, definitionFile_);
    // The salt fills offsets 752 to 759.
    std::copy(salt_.begin(), salt_.end(), h.begin() + 752);

    // The digest is encrypted with a key derived from itself and placed from offset 816. The
    // call's return value is dropped.
    const Md5Bytes digest = Digest();
    CipherKey key;
    key.SetKey(Key().data());
    (void)key.Encrypt(digest.data(), digest.size(), &h[816]);
    // Fixed value in the last four bytes of the header.
    Put32(h, 840, 0xB1281966);
    return h;
}

Bytes LegacyWalletWriter::CardBytes(const LegacyCardSpec& card) const {
    // Each entry becomes an 8-byte head (tag, then length) followed by its bytes: a NumberEntry
    // adds 12 bytes.
    Bytes block;
    for (const LegacyEntry& entry : card.entries) {
        Bytes head(8, 0);
        Put32(head, 0, entry.tag);
        Put32(head, 4, static_cast<std::uint32_t>(entry.bytes.size()));
        Append(block, head);
        Append(block, entry.bytes);
    }
    // Encrypts in place, so the block keeps its length and the size written at offset 68 stays
    // valid. An empty block is left as it is.
    if (card.encrypted && !block.empty()) {
        CipherKey key;
        key.SetKey(Key().data());
        (void)key.Encrypt(block.data(), block.size(), block.data());
    }
    Bytes r(kRecordSize, 0);
    // Fixed value marking a card record; folder records carry a different one.
    Put32(r, 0, 0x26F4F426);
    Put32(r, 4, card.number);
    // Tells a reader whether the block that follows is encrypted.
    Put32(r, 24, card.encrypted ? 1 : 0);
    Put32(r, 28, card.folder);
    Put32(r, 32, card.formCode);
    Put32(r, 36, card.icon);
    Put32(r, 48, card.color);
    Put32(r, 52, card.backColor);
    // Length of the data block that follows the 252 fixed bytes.
    Put32(r, 68, static_cast<std::uint32_t>(block.size()));
    Put16(r, 72, card.hasImage);
    r[74] = card.boldFlags;
    r[75] = card.soundFlags;
    // The name field runs from 76 to the record's end at 252, so at most 87 units.
    PutText(r, 76, 176, card.name);
    // The block follows directly, making the record 252 + block size bytes long.
    Append(r, block);
    return r;
}

Bytes LegacyWalletWriter::Build() const {
    Bytes file = Header();
    for (const auto& record : records_) {
        // Folder records have no data block; their fields sit at their own offsets and the name
        // takes bytes 36 to 251, up to 107 units.
        if (const auto* folder = std::get_if<LegacyFolderSpec>(&record)) {
            Bytes r(kRecordSize, 0);
            Put32(r, 0, 0x404F4F40);
            Put32(r, 4, folder->number);
            Put32(r, 28, folder->formCode);
            Put32(r, 32, folder->icon);
            PutText(r, 36, 216, folder->name);
            Append(file, r);
        } else {
            Append(file, CardBytes(std::get<LegacyCardSpec>(record)));
        }
    }
    // Tail bytes go out as given, after every record.
    Append(file, tail_);
    return file;
}

// Builds the whole file in memory, then writes it in one call.
void LegacyWalletWriter::WriteTo(const std::u16string& path) const { WriteBytes(path, Build()); }

// Puts CR LF before each line and one more at the end: no lines gives the signature line plus CR
// LF. In 8-bit mode only the low byte of each unit is kept. Wide mode writes each unit low byte
// first, with no byte order mark.
Bytes DefinitionFile(const std::vector<std::u16string>& lines, bool wide) {
    std::u16string text = u"<KestrelwrightQuiverleafCustomForms.1>";
    for (const std::u16string& line : lines) text += u"\r\n" + line;
    text += u"\r\n";
    Bytes bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        if (wide) bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

void WriteBytes(const std::u16string& path, const Bytes& bytes) {
    // The UTF-16 path goes through std::filesystem::path; trunc replaces any file already at that
    // path.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace ql::test
