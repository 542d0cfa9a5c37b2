/*
 * Encodes and decodes the journal's 32-byte header and 16-byte record heads as little-endian
 * fields, each guarded by a CRC-32. The record CRC is chained over the change's nonce, the head's
 * first 12 bytes and the saved data. DecodeRecordHead checks only that a head's range fits the
 * original wallet length; RecordDataMatches then settles whether the record belongs to this
 * journal. FreshJournalNonce supplies the nonce written into each new header.
 */
#include "store/journal_format.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include "base/crc32.h"

namespace ql {

namespace {

constexpr uint8_t kMagic[8] = {0x51, 0x4C, 0x35, 0x4A, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kVersion = 1;

void Put32(uint8_t* at, uint32_t value) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01, and Get32 reads it back from at[3]
    // down.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Get32(const uint8_t* at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}
uint64_t Get64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

uint32_t RecordCrc(uint32_t nonce, const uint8_t* head12, const uint8_t* data, uint32_t length) {
    uint8_t seed[4];
    Put32(seed, nonce);
    uint32_t crc = Crc32(seed, 4);
    crc = Crc32(head12, 12, crc);
    return Crc32(data, length, crc);
}

}  // namespace

std::array<uint8_t, kJournalHeaderSize> EncodeJournalHeader(const JournalHeader& header) {
    std::array<uint8_t, kJournalHeaderSize> bytes{};
    std::memcpy(bytes.data(), kMagic, 8);
    Put32(&bytes[8], kVersion);
    Put32(&bytes[12], header.nonce);
    Put64(&bytes[16], header.originalLength);
    Put32(&bytes[28], Crc32(bytes.data(), 28));
    return bytes;
}

std::optional<JournalHeader> DecodeJournalHeader(const uint8_t* bytes) {
    if (std::memcmp(bytes, kMagic, 8) != 0) return std::nullopt;
    // Bytes 24-27 are never set by EncodeJournalHeader and stay zero from the value-initialized
    // array.
    if (Get32(&bytes[8]) != kVersion || Get32(&bytes[24]) != 0) return std::nullopt;
    if (Get32(&bytes[28]) != Crc32(bytes, 28)) return std::nullopt;
    const uint64_t length = Get64(&bytes[16]);
    // The length must fit the signed 64-bit offsets the wallet file uses.
    if (length > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return JournalHeader{Get32(&bytes[12]), length};
}

std::array<uint8_t, kJournalRecordHeadSize> EncodeRecordHead(uint32_t nonce, uint64_t offset,
                                                             const uint8_t* data, uint32_t length) {
    std::array<uint8_t, kJournalRecordHeadSize> bytes{};
    Put64(&bytes[0], offset);
    Put32(&bytes[8], length);
    Put32(&bytes[12], RecordCrc(nonce, bytes.data(), data, length));
    return bytes;
}

std::optional<JournalRecordHead> DecodeRecordHead(const JournalHeader& header,
                                                  const uint8_t* bytes) {
    JournalRecordHead head{Get64(&bytes[0]), Get32(&bytes[8]), Get32(&bytes[12])};
    if (head.length == 0 || head.length > kJournalMaxRecord) return std::nullopt;
    // Written as a subtraction so offset + length cannot overflow. With an original length of 100,
    // offset 90 and length 20 give 10 < 20 and are rejected.
    if (head.offset > header.originalLength || header.originalLength - head.offset < head.length) {
        return std::nullopt;
    }
    return head;
}

bool RecordDataMatches(uint32_t nonce, const JournalRecordHead& head, const uint8_t* data) {
    uint8_t head12[12];
    // Rebuilt as EncodeRecordHead laid them out, so the CRC covers the same 12 bytes.
    Put64(&head12[0], head.offset);
    Put32(&head12[8], head.length);
    return RecordCrc(nonce, head12, data, head.length) == head.crc;
}

uint32_t FreshJournalNonce() {
    static std::atomic<uint32_t> counter{0};
    const auto ticks =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter sits in the upper bits so two calls in one clock tick still mix different input;
    // the multiply spreads it and the top 32 bits are kept.
    uint64_t mixed = ticks ^ (static_cast<uint64_t>(++counter) << 40);
    mixed *= 0x9E3779B97F4A7C15ull;  // spread the bits, so close clocks give far nonces
    return static_cast<uint32_t>(mixed >> 32);
}

}  // namespace ql
