/*
 * Exercises File on a fresh temporary folder. It covers Read result codes at and past the end,
 * peeking, a closed handle, shortening with SetEnd, open errors, sharing between handles and, off
 * Windows, between processes, seeking from each origin, and non-ASCII paths. The fixture's
 * WriteBytes creates or overwrites record.bin with n bytes of 'x'. Its File is gone when the
 * helper returns, so each test opens the file anew with the access and sharing it wants to check.
 */
#include "base/file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/text.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

class FileTest : public ::testing::Test {
  protected:
    TempDir dir_;
    // Members are initialised in declaration order, so dir_ must stay above path_, which calls it.
    std::u16string path_ = dir_.Path(u"record.bin");

    // An ASSERT here returns only from this helper, not from the test that called it.
    void WriteBytes(std::size_t n) {
        File f;
        ASSERT_EQ(
            f.Open(path_, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::CreateAlways),
            FileOpenError::None);
        std::vector<char> bytes(n, 'x');
        ASSERT_EQ(f.Write(bytes.data(), n), RECORD_OK);
    }
};

TEST_F(FileTest, ReadResultCodesAtTheEndOfAFile) {
    WriteBytes(10);
    File f;
    ASSERT_EQ(f.Open(path_, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting),
              FileOpenError::None);
    std::array<char, 8> buffer{};
    std::size_t done = 0;
    // The 10-byte file is read in steps of 8. The first read returns all 8, the next finds only 2
    // left, and the third starts at the end; done reports each count.
    EXPECT_EQ(f.Read(buffer.data(), 8, &done), RECORD_OK);
    EXPECT_EQ(done, 8u);
    EXPECT_EQ(f.Read(buffer.data(), 8, &done), RECORD_SHORT);  // only 2 were left
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(f.Read(buffer.data(), 8, &done), RECORD_END);  // exactly at the end
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(f.Read(buffer.data(), 0, &done), RECORD_OK);  // nothing asked, nothing missing
    EXPECT_EQ(f.Read(nullptr, 4, &done), RECORD_NO_BUFFER);
}

TEST_F(FileTest, PeekPutsThePositionBack) {
    WriteBytes(10);
    File f;
    ASSERT_EQ(f.Open(path_, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting),
              FileOpenError::None);
    ASSERT_TRUE(f.Seek(3));
    std::array<char, 4> buffer{};
    // The fourth argument set to true peeks: 4 bytes are read from offset 3 but the position stays
    // 3. The plain read after it moves the position to 7, and done may be null.
    EXPECT_EQ(f.Read(buffer.data(), 4, nullptr, true), RECORD_OK);
    EXPECT_EQ(f.Position(), 3);
    EXPECT_EQ(f.Read(buffer.data(), 4), RECORD_OK);
    EXPECT_EQ(f.Position(), 7);
}

TEST_F(FileTest, AClosedHandleSaysSo) {
    File f;
    char c = 0;
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Read(&c, 1), RECORD_NOT_OPEN);
    EXPECT_EQ(f.Write(&c, 1), RECORD_NOT_OPEN);
    // On a closed handle Size reports -1 rather than 0, so an empty file and no file stay apart.
    EXPECT_EQ(f.Size(), -1);
}

TEST_F(FileTest, SetEndShortensTheFile) {
    WriteBytes(100);
    File f;
    ASSERT_EQ(f.Open(path_, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::OpenExisting),
              FileOpenError::None);
    // Seeking to 40 and then calling SetEnd cuts the 100-byte file down to 40 bytes.
    ASSERT_TRUE(f.Seek(40));
    ASSERT_TRUE(f.SetEnd());
    EXPECT_EQ(f.Size(), 40);
    EXPECT_TRUE(f.Flush());
}

TEST_F(FileTest, OpenErrorsAreTold) {
    File f;
    EXPECT_EQ(f.Open(dir_.Path(u"missing.ql5"), FileAccess::Read, FileShare::ShareRead,
                     FileCreate::OpenExisting),
              FileOpenError::NotFound);
    WriteBytes(1);
    // The same File object is reused after its failed open; CreateNew refuses a path that already
    // exists.
    EXPECT_EQ(f.Open(path_, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::CreateNew),
              FileOpenError::AlreadyExists);
}

TEST_F(FileTest, ASecondWriterIsRefusedButReadersAreNot) {
    WriteBytes(16);
    File writer;
    ASSERT_EQ(
        writer.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::None);
    File second;
    // The writer shares only reading, so a second read-write open is refused with
    // SharingViolation.
    EXPECT_EQ(
        second.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::SharingViolation);
    File reader;
    // A reader must itself share writing to get past an open writer, hence ShareReadWrite.
    EXPECT_EQ(
        reader.Open(path_, FileAccess::Read, FileShare::ShareReadWrite, FileCreate::OpenExisting),
        FileOpenError::None);
    writer.Close();
    // Once the writer is closed, the second writer gets in even though the reader is still open,
    // because the reader shares writing.
    EXPECT_EQ(
        second.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::None);
}

TEST_F(FileTest, SeekFromEachOrigin) {
    WriteBytes(100);
    File f;
    ASSERT_EQ(f.Open(path_, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting),
              FileOpenError::None);
    ASSERT_TRUE(f.Seek(30));
    // Going 10 back from 30 gives 20; going 4 back from the end of the 100-byte file gives 96.
    ASSERT_TRUE(f.Seek(-10, SeekFrom::Current));
    EXPECT_EQ(f.Position(), 20);
    ASSERT_TRUE(f.Seek(-4, SeekFrom::End));
    EXPECT_EQ(f.Position(), 96);
}

#ifndef _WIN32
// The lock that keeps a second writer out must hold between processes, not only handles.
TEST_F(FileTest, AWriterInAnotherProcessKeepsWritersOutButNotReaders) {
    WriteBytes(16);
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The child holds the writer open, reports over the ready pipe whether it got in, and then
    // blocks until the parent writes to release.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        File writer;
        const bool opened = writer.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead,
                                        FileCreate::OpenExisting) == FileOpenError::None;
        char c = opened ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the child has tried its open; 'y' means it holds the file.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    File second;
    EXPECT_EQ(
        second.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::SharingViolation);
    File reader;
    EXPECT_EQ(
        reader.Open(path_, FileAccess::Read, FileShare::ShareReadWrite, FileCreate::OpenExisting),
        FileOpenError::None);
    (void)!::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // After waitpid the child is gone, and so is its hold, so the same open now succeeds.
    EXPECT_EQ(
        second.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::None);
    // All four pipe ends are closed in the parent, including the ones only the child used.
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}
#endif

TEST_F(FileTest, NonAsciiPathsWork) {
    // The name mixes Latin-1 letters and a dash from beyond Latin-1, so it needs more than one
    // UTF-8 byte per letter.
    const std::u16string path = dir_.Path(u"K\u00E4rtchen \u2013 \u00FC.ql5");
    File f;
    ASSERT_EQ(f.Open(path, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::CreateNew),
              FileOpenError::None);
    f.Close();
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace ql
