/*
 * Runs a fixed script of file operations while a FileFaults is installed, then checks several
 * things: what each operation returned, whether the file exists, which bytes it holds, how many
 * operations were counted, whether a fault fired and the traced operation kinds and paths. A
 * FileFaults takes a position and a mode. It acts only while a ScopedFileFaults holds it, and it
 * is read back after that scope ends.
 */
#include "base/file_faults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/file.h"
#include "base/text.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

// Reads the file raw, so expected strings may hold zero bytes; a missing file gives an empty
// string, which the failed-create case expects.
std::string Contents(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each field holds the result of one step of RunScript, so a case states all five outcomes side by
// side.
struct Outcome {
    FileOpenError open;
    FileResult first, second;
    bool flushed, shortened;
};

// Create, write "aaaa", write "bbbb", flush, end the file at 6: five operations, with the
// chosen one failing or killing the process.
Outcome RunScript(const std::u16string& path) {
    File f;
    Outcome out{};
    // The counted positions are 1-based: Create is 1, the writes are 2 and 3, Flush is 4 and
    // SetEnd is 5, as the cases and the trace test show.
    out.open = f.Open(path, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::CreateAlways);
    out.first = f.Write("aaaa", 4);
    out.second = f.Write("bbbb", 4);
    out.flushed = f.Flush();
    // Seek is not counted and leaves no trace entry; if it fails, the && skips SetEnd.
    out.shortened = f.Seek(6) && f.SetEnd();
    return out;
}

TEST(FileFaultsTest, TheChosenOperationFailsOrKillsTheProcess) {
    using Mode = FileFaults::Mode;
    struct Case {
        Mode mode;
        int at;
        bool fileExists;
        std::string contents;
        Outcome expected;
    };
    const FileOpenError ok = FileOpenError::None;
    // For example, DiskFull at 3 refuses the second write, but SetEnd at 6 still succeeds and pads
    // "aaaa" with two zero bytes. FailFromThen at 3 fails the second write, Flush and SetEnd,
    // leaving "aaaa". PowerLoss at 5 reports success yet leaves all 8 written bytes, since the end
    // is never set on disk.
    const Case cases[] = {
        {Mode::None, 0, true, "aaaabb", {ok, RECORD_OK, RECORD_OK, true, true}},
        // The failed write moves nothing, so the next lands where it would have.
        {Mode::FailOnce,
         2,
         true,
         std::string("bbbb\0\0", 6),
         {ok, RECORD_FAILED, RECORD_OK, true, true}},
        {Mode::FailOnce, 4, true, "aaaabb", {ok, RECORD_OK, RECORD_OK, false, true}},
        {Mode::FailFromThen, 3, true, "aaaa", {ok, RECORD_OK, RECORD_FAILED, false, false}},
        // A full disk refuses writes only: the file is still flushed and its end set.
        {Mode::DiskFull,
         3,
         true,
         std::string("aaaa\0\0", 6),
         {ok, RECORD_OK, RECORD_FAILED, true, true}},
        {Mode::FailOnce,
         1,
         false,
         "",
         {FileOpenError::Other, RECORD_NOT_OPEN, RECORD_NOT_OPEN, false, false}},
        // Half of the torn write lands; the dead process believes everything worked.
        {Mode::PowerLoss, 3, true, "aaaabb", {ok, RECORD_OK, RECORD_OK, true, true}},
        {Mode::PowerLoss, 2, true, "aa", {ok, RECORD_OK, RECORD_OK, true, true}},
        {Mode::PowerLoss, 5, true, "aaaabbbb", {ok, RECORD_OK, RECORD_OK, true, true}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the mode's number and the fault position, so a broken row can be
        // found.
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.at);
        TempDir dir;
        const std::u16string path = dir.Path(u"script.bin");
        FileFaults faults(c.at, c.mode);
        Outcome out;
        {
            // The faults act only inside this scope, which closes before FileExists and Contents
            // look at the file unfaulted.
            ScopedFileFaults installed(faults);
            out = RunScript(path);
        }
        EXPECT_EQ(out.open, c.expected.open);
        EXPECT_EQ(out.first, c.expected.first);
        EXPECT_EQ(out.second, c.expected.second);
        EXPECT_EQ(out.flushed, c.expected.flushed);
        EXPECT_EQ(out.shortened, c.expected.shortened);
        EXPECT_EQ(FileExists(path), c.fileExists);
        EXPECT_EQ(Contents(path), c.contents);
        // The count of five is expected only when Open succeeded; after a failed open, the writes
        // report RECORD_NOT_OPEN.
        if (c.expected.open == ok) {
            EXPECT_EQ(faults.Operations(), 5);
        }
    }
}

TEST(FileFaultsTest, AFullDiskHasStruckOnlyWhenAWriteWasRefused) {
    // At 3 the fault meets the second write and refuses it, so it fires. At 4 it meets Flush,
    // which a full disk does not refuse, so Fired stays false.
    for (const auto& [at, fired] : {std::pair{3, true}, std::pair{4, false}}) {
        TempDir dir;
        FileFaults faults(at, FileFaults::Mode::DiskFull);
        {
            ScopedFileFaults installed(faults);
            (void)RunScript(dir.Path(u"script.bin"));
        }
        EXPECT_EQ(faults.Fired(), fired) << at;
    }
}

TEST(FileFaultsTest, TheTraceNamesEveryOperationAndItsFile) {
    TempDir dir;
    const std::u16string path = dir.Path(u"traced.bin");
    // With no position given, nothing fires. Each operation is still recorded with its path,
    // including FlushFolderOf and RemoveFile, which work without a File.
    FileFaults faults;
    {
        ScopedFileFaults installed(faults);
        (void)RunScript(path);
        (void)FlushFolderOf(path);
        (void)RemoveFile(path);
    }
    const FileOp expected[] = {FileOp::Create, FileOp::Write,       FileOp::Write, FileOp::Flush,
                               FileOp::SetEnd, FileOp::FlushFolder, FileOp::Remove};
    ASSERT_EQ(faults.Trace().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(faults.Trace()[i].op, expected[i]) << i;
        EXPECT_EQ(faults.Trace()[i].path, path) << i;
    }
    EXPECT_FALSE(faults.Fired());
}

}  // namespace
}  // namespace ql
