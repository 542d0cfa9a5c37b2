// The byte layout of a rollback journal (little-endian):
//
//   header, 32 bytes
//     0  8  magic 51 4C 35 4A 0D 0A 1A 0A ("QL5J", CR LF, ^Z, LF)
//     8  4  u32 format version, 1
//    12  4  u32 nonce, fresh for every change
//    16  8  u64 length of the wallet before the change
//    24  4  u32 zero
//    28  4  u32 CRC-32 of bytes 0-27
//   then records, each a 16-byte head and the saved bytes
//     0  8  u64 offset in the wallet
//     8  4  u32 number of bytes, 1 to 1 MiB
//    12  4  u32 CRC-32 of the nonce (4 bytes), head bytes 0-11 and the saved bytes
//
// A header that fails its checks means the journal was cut short while it was being written,
// before the wallet was touched. Records are read up to the first one that fails its checks:
// each record reaches the disk before the wallet bytes it saves are changed, so what follows
// a torn record saved nothing that was changed. The nonce keeps records of an earlier journal,
// left in reused disk blocks, from passing as this change's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ql {

inline constexpr std::size_t kJournalHeaderSize = 32;
inline constexpr std::size_t kJournalRecordHeadSize = 16;
inline constexpr uint32_t kJournalMaxRecord = 1u << 20;

struct JournalHeader {
    uint32_t nonce = 0;
    uint64_t originalLength = 0;
};

struct JournalRecordHead {
    uint64_t offset = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
};

std::array<uint8_t, kJournalHeaderSize> EncodeJournalHeader(const JournalHeader& header);
std::optional<JournalHeader> DecodeJournalHeader(const uint8_t* bytes);

std::array<uint8_t, kJournalRecordHeadSize> EncodeRecordHead(uint32_t nonce, uint64_t offset,
                                                             const uint8_t* data, uint32_t length);
// The head's fields, when its length and range can belong to a record of this journal.
std::optional<JournalRecordHead> DecodeRecordHead(const JournalHeader& header,
                                                  const uint8_t* bytes);
bool RecordDataMatches(uint32_t nonce, const JournalRecordHead& head, const uint8_t* data);

// A nonce that differs from one change to the next.
uint32_t FreshJournalNonce();

}  // namespace ql
