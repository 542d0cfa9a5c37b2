/*
 * Reads a legacy wallet without ever writing to it. Open resets the object and checks the fixed
 * header's signature and its two magic values. ReadBody then walks the records once, indexing
 * folders and cards and noting where each card's data block starts. CheckPassword derives a key
 * from the header's salt and the password, and keeps that key only when it turns the header's
 * check bytes back into the digest. ReadDataBlock seeks to a card's block and decrypts it, so Open
 * must come first and CheckPassword must come before any encrypted block is read. Each
 * LegacyDataBlock searches its tag-length entries afresh on every lookup.
 */
#include "legacy/legacy_wallet.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>

#include "store/byte_order.h"
#include "store/md5.h"

namespace ql {
namespace {

// The first 40 bytes of the wallet signature.
constexpr std::string_view kSignature = "Kestrelwright\xAE Quiverleaf\xAE File\r\nhttp://";

// Offsets into the 844-byte header. The check bytes at 816 span 16 bytes, and the second magic at
// 840 ends exactly at the header's end.
constexpr std::size_t kMagicFirstOffset = 76;
constexpr std::size_t kCustomFormsOffset = 124;
constexpr std::size_t kDefinitionFileOffset = 128;
constexpr std::size_t kDefinitionFileBytes = 520;
constexpr std::size_t kSaltOffset = 752;
constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kCheckOffset = 816;
constexpr std::size_t kMagicSecondOffset = 840;

// Offsets within one 252-byte record: 36 + 216 and 76 + 176 both equal 252, so each name runs to
// the end of its record.
constexpr std::size_t kFolderNameOffset = 36;
constexpr std::size_t kFolderNameBytes = 216;
constexpr std::size_t kCardNameOffset = 76;
constexpr std::size_t kCardNameBytes = 176;

// The data key takes the digest's bytes in this order.
constexpr std::array<std::size_t, 16> kKeyOrder = {12, 9,  11, 3,  7,  2, 10, 1,
                                                   5,  14, 4,  15, 13, 8, 0,  6};

// Zero-terminated UTF-16 text from `bytes` bytes at p; a text that fills them ends there.
std::u16string TextAt(const std::uint8_t* p, std::size_t bytes) {
    std::u16string text;
    // Only whole two-byte units are read, so an odd last byte is ignored and 0 bytes give an empty
    // text. A 216-byte name with no zero yields 108 characters.
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        const char16_t c = GetU16(p + i);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

LegacyFolder ParseFolder(const std::uint8_t* r) {
    LegacyFolder folder;
    folder.number = GetU32(r + 4);
    folder.formCode = GetU32(r + 28);
    folder.icon = GetU32(r + 32);
    folder.name = TextAt(r + kFolderNameOffset, kFolderNameBytes);
    return folder;
}

LegacyCard ParseCard(const std::uint8_t* r) {
    LegacyCard card;
    card.number = GetU32(r + 4);
    // Only a value of exactly 1 counts as encrypted.
    card.encrypted = GetU32(r + 24) == 1;
    card.folder = GetU32(r + 28);
    card.formCode = GetU32(r + 32);
    card.icon = GetU32(r + 36);
    card.color = GetU32(r + 48);
    card.backColor = GetU32(r + 52);
    card.dataSize = GetU32(r + 68);
    card.hasImage = GetU16(r + 72) != 0;
    card.valuesBold = (r[74] & 1) != 0;
    card.namesBold = (r[74] & 2) != 0;
    card.hasSound = (r[75] & 1) != 0;
    card.name = TextAt(r + kCardNameOffset, kCardNameBytes);
    return card;
}

}  // namespace

std::span<const std::uint8_t> LegacyDataBlock::Entry(std::int64_t tag) const {
    const std::uint64_t size = bytes_.size();
    // The entry header needs all 8 bytes. A length that runs past the block moves pos beyond size,
    // which ends the loop. Example: with an entry of tag 400 and length 6 first, a search for 452
    // moves on to offset 14.
    for (std::uint64_t pos = 0; pos + 8 <= size;) {
        const std::uint32_t entryTag = GetU32(bytes_.data() + pos);
        const std::uint64_t length = GetU32(bytes_.data() + pos + 4);
        const std::uint64_t start = pos + 8;
        // The stored tag is an unsigned 32-bit value, so a negative tag never matches. Zero-length
        // entries are skipped and the search goes on.
        if (entryTag == tag && length > 0) {
            // An entry claiming 100 bytes when only 10 remain yields those 10.
            return std::span<const std::uint8_t>(bytes_).subspan(start,
                                                                 std::min(length, size - start));
        }
        pos = start + length;
    }
    return {};
}

std::u16string LegacyDataBlock::Text(std::int64_t tag) const {
    const std::span<const std::uint8_t> entry = Entry(tag);
    return TextAt(entry.data(), entry.size());
}

std::uint32_t LegacyDataBlock::Number(std::int64_t tag) const {
    const std::span<const std::uint8_t> entry = Entry(tag);
    return entry.size() >= 4 ? GetU32(entry.data()) : 0;
}

LegacyOpenResult LegacyWallet::Open(const std::u16string& path) {
    *this = LegacyWallet();
    if (file_.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None) {
        return LegacyOpenResult::CannotOpen;
    }
    if (!ReadHeader()) {
        file_.Close();
        return LegacyOpenResult::NotLegacy;
    }
    ReadBody();
    return LegacyOpenResult::Ok;
}

bool LegacyWallet::ReadHeader() {
    header_.assign(kLegacyHeaderSize, 0);
    // A file shorter than the header fails here and is reported as NotLegacy.
    if (file_.Read(header_.data(), header_.size()) != RECORD_OK) return false;
    if (!std::equal(kSignature.begin(), kSignature.end(), header_.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
        return false;
    }
    if (GetU32(&header_[kMagicFirstOffset]) != LEGACY_MAGIC_FIRST ||
        GetU32(&header_[kMagicSecondOffset]) != LEGACY_MAGIC_SECOND) {
        return false;
    }
    usesCustomForms_ = GetU32(&header_[kCustomFormsOffset]) != 0;
    definitionFile_ = TextAt(&header_[kDefinitionFileOffset], kDefinitionFileBytes);
    return true;
}

// Indexes the records once; a short read or an unknown kind ends the sequence.
void LegacyWallet::ReadBody() {
    std::array<std::uint8_t, kLegacyRecordSize> record;
    std::int64_t pos = kLegacyHeaderSize;
    // The position is set again on every pass because card data sits between records. The file
    // stays open after Open so that ReadDataBlock can read from it.
    while (file_.Seek(pos) && file_.Read(record.data(), record.size()) == RECORD_OK) {
        pos += kLegacyRecordSize;
        const std::uint32_t kind = GetU32(record.data());
        if (kind == LEGACY_RECORD_FOLDER) {
            folders_.push_back(ParseFolder(record.data()));
        } else if (kind == LEGACY_RECORD_CARD) {
            LegacyCard card = ParseCard(record.data());
            // pos has already moved past the record, so the block starts right after it. A card at
            // 844 has its data at 1096, and with a dataSize of 100 the next record starts at 1196.
            card.dataOffset = pos;
            pos += card.dataSize;
            cards_.push_back(std::move(card));
        } else {
            // An unknown kind stops the indexing but Open still reports Ok; records after it are
            // not indexed.
            break;
        }
    }
}

bool LegacyWallet::CheckPassword(std::u16string_view password, const CodePage& codePage) {
    // Cleared first, so that a failed check leaves no key from an earlier success.
    key_.Clear();
    password = password.substr(0, password.find(u'\0'));
    std::string text;
    const bool complete = codePage.FromUtf16(password, text);
    // The terminating zero is hashed and counts toward the limit: 63 converted bytes plus the zero
    // make 64, which is still accepted.
    text.push_back('\0');
    const bool usable =
        !password.empty() && complete && text.size() <= kLegacyPasswordBytesMax && !header_.empty();
    if (!usable) {
        // The converted password bytes are zeroed on every path before the function returns.
        std::fill(text.begin(), text.end(), '\0');
        return false;
    }

    Md5 md5;
    md5.Update(&header_[kSaltOffset], kSaltSize);
    md5.Update(text.data(), text.size());
    std::fill(text.begin(), text.end(), '\0');
    Md5Bytes digest = md5.Final();
    Md5Bytes key;
    // The data key holds the digest's bytes reordered by kKeyOrder, while the check below compares
    // against the digest in its original order.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = digest[kKeyOrder[i]];

    CipherKey candidate;
    candidate.SetKey(key);
    Md5Bytes check;
    const bool right =
        candidate.Decrypt(&header_[kCheckOffset], check.size(), check.data()) && check == digest;
    if (right) key_ = candidate;
    // The working copies of the digest, key and check bytes are zeroed whether or not the password
    // was right.
    digest.fill(0);
    key.fill(0);
    check.fill(0);
    return right;
}

// Each call scans every card once and returns copies.
std::vector<LegacyCard> LegacyWallet::CardsOfFolder(std::uint32_t folderNumber) const {
    std::vector<LegacyCard> cards;
    for (const LegacyCard& card : cards_) {
        if (card.folder == folderNumber) cards.push_back(card);
    }
    return cards;
}

std::optional<LegacyDataBlock> LegacyWallet::ReadDataBlock(const LegacyCard& card) {
    // An empty block is returned without touching the file, even for an encrypted card when no key
    // is held.
    if (card.dataSize == 0) return LegacyDataBlock({});
    const std::int64_t size = file_.Size();
    // The block must lie wholly within the file's current size. The remaining length is compared
    // unsigned because dataSize is a 32-bit unsigned value.
    if (card.dataOffset < 0 || size < card.dataOffset ||
        static_cast<std::uint64_t>(size - card.dataOffset) < card.dataSize) {
        return std::nullopt;
    }
    // Fails before any allocation when an encrypted card cannot be decrypted.
    if (card.encrypted && !key_.IsKeyed()) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(card.dataSize);
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // a block too large for memory counts as unreadable
    }
    if (!file_.Seek(card.dataOffset) || file_.Read(bytes.data(), bytes.size()) != RECORD_OK) {
        return std::nullopt;
    }
    // The block is decrypted in place, into the same buffer.
    if (card.encrypted && !key_.Decrypt(bytes.data(), bytes.size(), bytes.data())) {
        return std::nullopt;
    }
    return LegacyDataBlock(std::move(bytes));
}

}  // namespace ql
