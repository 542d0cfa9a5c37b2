/*
 * Checks Crc32 against fixed answers, and checks that passing an earlier result as the third
 * argument continues the checksum.
 */
#include "base/crc32.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ql {
namespace {

TEST(Crc32Test, KnownAnswers) {
    // The check value of CRC-32 (ISO-HDLC) is that of "123456789".
    EXPECT_EQ(Crc32("", 0), 0u);
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
}

TEST(Crc32Test, ContinuingGivesTheSameAsOneGo) {
    const std::string_view text = "crc over pieces that straddle the eight-byte steps";
    const uint32_t whole = Crc32(text.data(), text.size());
    // Every cut from 0 to the full length is tried, including an empty first piece and an empty
    // second piece.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        EXPECT_EQ(Crc32(text.data() + cut, text.size() - cut, Crc32(text.data(), cut)), whole)
            << cut;
    }
}

}  // namespace
}  // namespace ql
