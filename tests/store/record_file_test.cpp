/*
 * Checks how RecordFile steps over fixed-size records on an attached File, and the codes it
 * returns before attaching, on peeks, on short reads and at the end of the file; it also checks
 * IsZero16.
 */
#include "store/record_file.h"

#include <gtest/gtest.h>

#include <array>

#include "test_support/temp_dir.h"

namespace ql {
namespace {

TEST(RecordFileTest, StepsOverRecordsAndReportsTheFileCodes) {
    TempDir dir;
    File file;
    ASSERT_EQ(file.Open(dir.Path(u"r.bin"), FileAccess::ReadWrite, FileShare::ShareNone,
                        FileCreate::CreateNew),
              FileOpenError::None);
    RecordFile record(8);
    std::array<uint8_t, 8> bytes{};
    EXPECT_EQ(record.Read(bytes.data(), 8), RECORD_NOT_OPEN);  // not attached yet
    EXPECT_FALSE(record.Skip());

    record.Attach(&file);
    // Twenty bytes: the values 1 to 12, then eight zeros.
    const std::array<uint8_t, 20> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(record.Write(data.data(), data.size()), RECORD_OK);
    ASSERT_TRUE(file.Seek(0));
    // Skip moves by the record size of 8 given to the constructor.
    EXPECT_TRUE(record.Skip());
    EXPECT_EQ(file.Position(), 8);
    // The final true reads without moving: position 8 holds 9, and the position stays at 8.
    EXPECT_EQ(record.Read(bytes.data(), 8, nullptr, true), RECORD_OK);  // peek
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(file.Position(), 8);
    EXPECT_TRUE(record.SkipBy(4));
    std::size_t done = 0;
    // Sixteen bytes are asked for from position 12, but only 8 are left, so the result is
    // RECORD_SHORT and done reports 8.
    EXPECT_EQ(record.Read(bytes.data(), 16, &done), RECORD_SHORT);
    EXPECT_EQ(done, 8u);
    // At byte 20 nothing is left, so the code is RECORD_END, not RECORD_SHORT.
    EXPECT_EQ(record.Read(bytes.data(), 8), RECORD_END);

    // Built without a record size, so Skip fails even with a file attached.
    RecordFile sizeless;
    sizeless.Attach(&file);
    EXPECT_FALSE(sizeless.Skip());

    // one differs only in its last byte, so IsZero16 must look at all 16 bytes.
    const uint8_t zero[16] = {}, one[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(IsZero16(zero));
    EXPECT_FALSE(IsZero16(one));
}

}  // namespace
}  // namespace ql
