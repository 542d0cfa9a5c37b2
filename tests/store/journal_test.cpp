/*
 * Checks that Journal and JournalChange make a change to a wallet file all-or-nothing. Each case
 * in kCases is a list of writes, cuts and truncations. Prepare writes a seeded original and
 * applies the same steps to an in-memory model. RunChange opens the file, attaches a Journal,
 * performs the steps inside a JournalChange and commits or drops it. The file is then compared
 * with the original or the model after commits, drops, injected faults, power loss, damaged
 * journals and recovery through RecoverJournal or a writer's Attach, and the order of writes,
 * flushes and removal is traced.
 */
#include "store/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "base/file_faults.h"
#include "base/text.h"
#include "store/journal_format.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

using Bytes = std::vector<uint8_t>;

// Fills size bytes from a linear congruential sequence started from seed, so the same size and
// seed always give the same bytes; writes use their offset as seed, which lets the model and the
// real file receive identical data.
Bytes Pattern(int64_t size, uint32_t seed) {
    Bytes bytes(static_cast<std::size_t>(size));
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

Bytes ReadAll(const std::u16string& path) {
    // Opens at the end so tellg gives the size; a file that cannot be opened reads as empty, which
    // then fails any comparison with the non-empty originals and models.
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary | std::ios::ate);
    if (!in) return {};
    Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteAll(const std::u16string& path, const Bytes& bytes) {
    (void)RemoveFile(path);  // a fresh file: ext4 flushes a truncated one on close
    std::ofstream out(Utf16ToUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// One step of a change, done the way the wallet store does it.
struct Step {
    // at is the write offset, the start of the cut range, or the new file end for SetEnd; length
    // is the number of bytes written or removed and is unused by SetEnd.
    enum Kind { Write, Cut, SetEnd } kind;
    int64_t at;
    int64_t length = 0;
    bool protect = false;  // Cut: save the whole tail ahead of the move
};

struct Case {
    const char* name;
    int64_t size;
    std::vector<Step> steps;
};

// In the last case 1 << 20 | 77 groups as (1 << 20) | 77, a write of 1,048,653 bytes at offset 100
// into a 1,572,904-byte file. Shortening to 1000 then writing 2500 at 900 overlaps the kept part
// and ends at 3400. The cut-then-append case trims 700 bytes to 2300, appends 900 at the new end
// to reach 3200 and then rewrites the first 76.
const Case kCases[] = {
    {"overwrite in the middle", 3000, {{Step::Write, 1000, 200}}},
    {"overlapping overwrites", 3000, {{Step::Write, 100, 500}, {Step::Write, 300, 500}}},
    {"append", 3000, {{Step::Write, 3000, 500}}},
    {"cut a record, tail saved ahead", 3000, {{Step::Cut, 1000, 300, true}}},
    {"cut a record, tail saved piece by piece", 3000, {{Step::Cut, 1000, 300, false}}},
    {"shorten, then grow past the old end", 3000, {{Step::SetEnd, 1000}, {Step::Write, 900, 2500}}},
    {"cut, then append the new version",
     3000,
     {{Step::Cut, 500, 700, true}, {Step::Write, 2300, 900}, {Step::Write, 0, 76}}},
    {"rewrite larger than one record", (3 << 19) + 40, {{Step::Write, 100, 1 << 20 | 77}}},
};

void ApplyToModel(Bytes& model, const Step& step) {
    switch (step.kind) {
        case Step::Write: {
            const Bytes data = Pattern(step.length, static_cast<uint32_t>(step.at));
            // A write that runs past the end grows the model first, as a file write at its end
            // grows the file.
            if (model.size() < static_cast<std::size_t>(step.at + step.length)) {
                model.resize(static_cast<std::size_t>(step.at + step.length));
            }
            std::copy(data.begin(), data.end(), model.begin() + step.at);
            break;
        }
        case Step::Cut:
            // Cut and SetEnd carry no data; the model just loses the range or the tail.
            model.erase(model.begin() + step.at, model.begin() + step.at + step.length);
            break;
        case Step::SetEnd:
            model.resize(static_cast<std::size_t>(step.at));
            break;
    }
}

// Moves the rest of the file down over [at, at + length) in small pieces, as the store does.
bool CutRange(File& file, JournalChange& change, const Step& step) {
    // With protect, the journal is asked to save the whole tail [at, size) once before the move;
    // otherwise the pieces are moved with no such save up front.
    if (step.protect && !change.Protect(step.at, file.Size() - step.at)) return false;
    uint8_t buffer[256];
    // Copies 256-byte pieces from behind the cut to its start until a read returns no bytes; for
    // the 3000-byte file cut at 1000 by 300, 1700 bytes move in six full pieces and one of 164,
    // and the end is then set at 2700.
    int64_t from = step.at + step.length, to = step.at;
    for (;;) {
        std::size_t done = 0;
        if (!file.Seek(from)) return false;
        const FileResult read = file.Read(buffer, sizeof buffer, &done);
        // Short and end-of-file reads are normal at the tail; only other results fail the step.
        if (read != RECORD_OK && read != RECORD_SHORT && read != RECORD_END) return false;
        if (done == 0) break;
        if (!file.Seek(to) || file.Write(buffer, done) != RECORD_OK) return false;
        from += static_cast<int64_t>(done);
        to += static_cast<int64_t>(done);
    }
    // to now equals the old size minus length, so the file is cut there.
    return file.Seek(to) && file.SetEnd();
}

bool RunStep(File& file, JournalChange& change, const Step& step) {
    switch (step.kind) {
        case Step::Write: {
            const Bytes data = Pattern(step.length, static_cast<uint32_t>(step.at));
            return file.Seek(step.at) && file.Write(data.data(), data.size()) == RECORD_OK;
        }
        case Step::Cut:
            return CutRange(file, change, step);
        case Step::SetEnd:
            return file.Seek(step.at) && file.SetEnd();
    }
    return false;
}

// Opens the file, makes the change and commits it, or leaves it to the journal to roll back.
// Every object is gone on return, as after a crash when a fault killed the process.
bool RunChange(const std::u16string& path, const Case& c, bool commit = true) {
    File wallet;
    if (wallet.Open(path, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None) {
        return false;
    }
    Journal journal;
    if (!journal.Attach(&wallet)) return false;
    // If a step fails or commit is false, the change is destroyed uncommitted, then the journal
    // and the file, in reverse order of construction; the tests expect that drop to roll the file
    // back.
    JournalChange change(&journal);
    if (!change.Started()) return false;
    for (const Step& step : c.steps) {
        if (!RunStep(wallet, change, step)) return false;
    }
    // With commit false this returns false without calling Commit, so what the caller sees is the
    // uncommitted change being dropped.
    return commit && change.Commit();
}

class JournalTest : public ::testing::Test {
  protected:
    TempDir dir_;
    // dir_ is declared first so that it exists when path_ is built from it.
    std::u16string path_ = dir_.Path(u"My Wallet.ql5");

    // Writes the case's original file; returns it and the file the change should give.
    std::pair<Bytes, Bytes> Prepare(const Case& c) {
        (void)RemoveFile(JournalPath(path_));
        // Any journal left by an earlier iteration is removed first so it cannot be recovered into
        // this case; the original always uses seed 7.
        Bytes before = Pattern(c.size, 7);
        WriteAll(path_, before);
        Bytes after = before;
        for (const Step& step : c.steps) ApplyToModel(after, step);
        return {before, after};
    }
};

TEST_F(JournalTest, ACommittedChangeStaysAndARolledBackOneLeavesNoTrace) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto [before, after] = Prepare(c);
        // A commit leaves the model's bytes and no journal; the second run on a fresh copy drops
        // the change, and the file must match the original byte for byte with the journal gone.
        ASSERT_TRUE(RunChange(path_, c));
        EXPECT_TRUE(ReadAll(path_) == after);
        EXPECT_FALSE(FileExists(JournalPath(path_)));

        (void)Prepare(c);
        EXPECT_FALSE(RunChange(path_, c, /*commit=*/false));
        EXPECT_TRUE(ReadAll(path_) == before);
        EXPECT_FALSE(FileExists(JournalPath(path_)));
    }
}

// Every operation of every change is made to fail, or to be the last before the power goes;
// after recovery the file is as it was before the change or as the change made it.
TEST_F(JournalTest, AFaultAtAnyStepLeavesTheFileBeforeOrAfterTheChange) {
    using Mode = FileFaults::Mode;
    for (const Case& c : kCases) {
        for (Mode mode : {Mode::FailOnce, Mode::FailFromThen, Mode::PowerLoss}) {
            // k picks which file operation the fault hits, counting from 1; once k exceeds the
            // operations the change needs, the fault never fires, the change must have committed
            // normally and the loop for that mode ends.
            for (int k = 1;; ++k) {
                SCOPED_TRACE(testing::Message() << c.name << ", mode " << static_cast<int>(mode)
                                                << ", operation " << k);
                const auto [before, after] = Prepare(c);
                FileFaults faults(k, mode);
                faults.SkipFlushes();
                bool committed = false;
                {
                    // The fault layer is scoped to RunChange, so every object of the change is
                    // destroyed while it is still active.
                    ScopedFileFaults installed(faults);
                    committed = RunChange(path_, c);
                }
                if (!faults.Fired()) {
                    EXPECT_TRUE(committed);
                    EXPECT_TRUE(ReadAll(path_) == after);
                    break;
                }
                if (mode == Mode::FailOnce) {
                    // A passing error is reported and undone at once.
                    EXPECT_FALSE(committed);
                    EXPECT_TRUE(ReadAll(path_) == before);
                    EXPECT_FALSE(FileExists(JournalPath(path_)));
                }
                // Recovery runs under a fresh fault layer with no fault set, so it must end in any
                // result but Failed or Busy and must remove the journal.
                FileFaults quick;
                quick.SkipFlushes();
                ScopedFileFaults installed(quick);
                const Recovery recovery = RecoverJournal(path_);
                EXPECT_NE(recovery, Recovery::Failed);
                EXPECT_NE(recovery, Recovery::Busy);
                EXPECT_FALSE(FileExists(JournalPath(path_)));
                const Bytes now = ReadAll(path_);
                // Only power loss may leave the change whole, since the commit may have finished
                // before the cut; for FailFromThen only the state after recovery is checked, and
                // it must be the original.
                if (mode == Mode::PowerLoss) {
                    EXPECT_TRUE(now == before || now == after);
                } else {
                    EXPECT_TRUE(now == before);
                }
            }
        }
    }
}

// Order is what makes the journal work: its bytes and its folder entry are on disk before the
// wallet changes, and the wallet is on disk before the journal goes.
TEST_F(JournalTest, FlushesComeWhereTheOrderMatters) {
    const std::u16string journalPath = JournalPath(path_);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        (void)Prepare(c);
        // A default FileFaults injects nothing; its Trace is what the checks below read.
        FileFaults faults;
        {
            ScopedFileFaults installed(faults);
            ASSERT_TRUE(RunChange(path_, c));
        }
        bool journalUnflushed = false, journalListed = false, walletUnflushed = false;
        bool removed = false;
        // Walks the trace with three flags: journalUnflushed is set by each journal create or
        // write and cleared by its flush; journalListed becomes true only with a folder flush
        // after the create; walletUnflushed is set by each wallet write or truncation and cleared
        // by a wallet flush.
        for (const FileFaults::Step& step : faults.Trace()) {
            if (step.path == journalPath) {
                switch (step.op) {
                    case FileOp::Create:
                        journalListed = false;
                        journalUnflushed = true;
                        break;
                    case FileOp::Write:
                        journalUnflushed = true;
                        break;
                    case FileOp::Flush:
                        journalUnflushed = false;
                        break;
                    case FileOp::FlushFolder:
                        journalListed = true;
                        break;
                    case FileOp::Remove:
                        EXPECT_FALSE(walletUnflushed) << "journal removed before the wallet flush";
                        removed = true;
                        break;
                    case FileOp::SetEnd:
                        break;
                }
            } else if (step.path == path_) {
                // Each wallet write or truncation must come after both the journal's data flush
                // and its folder flush.
                if (step.op == FileOp::Write || step.op == FileOp::SetEnd) {
                    EXPECT_FALSE(journalUnflushed) << "wallet changed before the journal flush";
                    EXPECT_TRUE(journalListed) << "wallet changed before the folder flush";
                    walletUnflushed = true;
                } else if (step.op == FileOp::Flush) {
                    walletUnflushed = false;
                }
            }
        }
        // Every committed change must end by removing the journal.
        EXPECT_TRUE(removed);
    }
}

// The wallet below has the change in it; only a sound journal and sound records may undo it.
TEST_F(JournalTest, DamagedJournalsAndRecordsAreIgnored) {
    const Case& c = kCases[0];  // overwrites [1000, 1200) of 3000 bytes: one record
    // Each damage edits a copy of the journal left by a dropped change over an already changed
    // wallet, with the status a reader's RecoverJournal should report and whether the original
    // bytes come back.
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
        Recovery expected;
        bool undone;
    };
    // Header damage, whether cut to 20 bytes or with one bit flipped, makes the whole journal
    // Discarded and the wallet stays changed; record damage still reports RolledBack but that
    // record is not applied.
    const Damage damages[] = {
        {"intact", [](Bytes&) {}, Recovery::RolledBack, true},
        {"header cut short", [](Bytes& j) { j.resize(20); }, Recovery::Discarded, false},
        {"header bit flipped", [](Bytes& j) { j[17] ^= 1; }, Recovery::Discarded, false},
        {"record bit flipped", [](Bytes& j) { j.back() ^= 0x80; }, Recovery::RolledBack, false},
        {"record cut short", [](Bytes& j) { j.resize(j.size() - 1); }, Recovery::RolledBack, false},
        {"record of an earlier journal",
         [](Bytes& j) {
             // Rewrites the header with the nonce plus one, so the intact record no longer belongs
             // to this journal.
             const auto header = DecodeJournalHeader(j.data());
             const auto other = EncodeJournalHeader({header->nonce + 1, header->originalLength});
             std::copy(other.begin(), other.end(), j.begin());
         },
         Recovery::RolledBack, false},
        {"record past the old end",
         [](Bytes& j) {
             const auto header = DecodeJournalHeader(j.data());
             // Claims the wallet was 1100 bytes long before the change: recovery cuts the wallet
             // there, but the saved record covers [1000, 1200), past that end, and is not applied,
             // so the expected file is the changed one cut to 1100.
             const auto other = EncodeJournalHeader({header->nonce, 1100});
             std::copy(other.begin(), other.end(), j.begin());
         },
         Recovery::RolledBack, false},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const auto [before, after] = Prepare(c);
        // The fault is installed only after the step, so the write and its journal record happen
        // normally and only the teardown meets the power loss.
        FileFaults dead(1, FileFaults::Mode::PowerLoss);
        {
            std::optional<ScopedFileFaults> installed;  // outlives the change below
            File wallet;
            ASSERT_EQ(wallet.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead,
                                  FileCreate::OpenExisting),
                      FileOpenError::None);
            Journal j;
            ASSERT_TRUE(j.Attach(&wallet));
            JournalChange change(&j);
            ASSERT_TRUE(RunStep(wallet, change, c.steps[0]));
            installed.emplace(dead);  // the journal stays as the change left it
        }
        Bytes journal = ReadAll(JournalPath(path_));
        // One journal header, one record head and the 200 bytes saved from [1000, 1200).
        ASSERT_EQ(journal.size(), kJournalHeaderSize + kJournalRecordHeadSize + 200);
        d.apply(journal);
        // A reader recovers through RecoverJournal, a writer through its own handle.
        for (const bool writer : {false, true}) {
            SCOPED_TRACE(writer ? "writer" : "reader");
            // Both files are rewritten for each pass, so the reader pass cannot hand the writer
            // pass an already recovered file.
            WriteAll(JournalPath(path_), journal);
            WriteAll(path_, after);
            if (writer) {
                File wallet;
                ASSERT_EQ(wallet.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead,
                                      FileCreate::OpenExisting),
                          FileOpenError::None);
                Journal j;
                // Attaching a writer to a wallet with a leftover journal must recover it with the
                // same outcome, including removing the journal.
                EXPECT_TRUE(j.Attach(&wallet));
            } else {
                EXPECT_EQ(RecoverJournal(path_), d.expected);
            }
            EXPECT_FALSE(FileExists(JournalPath(path_)));
            Bytes expected = d.undone ? before : after;
            if (std::string(d.name) == "record past the old end") expected.resize(1100);
            EXPECT_TRUE(ReadAll(path_) == expected);
        }
    }
}

TEST_F(JournalTest, ALiveWritersJournalIsLeftAlone) {
    const auto [before, after] = Prepare(kCases[0]);
    File wallet;
    ASSERT_EQ(
        wallet.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::None);
    Journal journal;
    ASSERT_TRUE(journal.Attach(&wallet));
    JournalChange change(&journal);
    ASSERT_TRUE(RunStep(wallet, change, kCases[0].steps[0]));
    // While a change holds the wallet open for writing, recovery reports Busy and touches neither
    // file; the later commit still removes the journal.
    EXPECT_EQ(RecoverJournal(path_), Recovery::Busy);
    EXPECT_TRUE(ReadAll(path_) == after);
    EXPECT_TRUE(FileExists(JournalPath(path_)));
    EXPECT_TRUE(change.Commit());
    EXPECT_FALSE(FileExists(JournalPath(path_)));
}

TEST_F(JournalTest, WritesOutsideAChangeAreRefusedAndAnInnerRollBackUndoesTheWhole) {
    const auto [before, after] = Prepare(kCases[0]);
    File wallet;
    ASSERT_EQ(
        wallet.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::None);
    Journal journal;
    ASSERT_TRUE(journal.Attach(&wallet));
    // With a journal attached but no change open, writes and truncations are refused.
    EXPECT_EQ(wallet.Write("x", 1), RECORD_FAILED);
    EXPECT_FALSE(wallet.SetEnd());
    {
        JournalChange outer(&journal);
        ASSERT_TRUE(RunStep(wallet, outer, {Step::Write, 10, 20}));
        {
            JournalChange inner(&journal);
            ASSERT_TRUE(RunStep(wallet, inner, {Step::Write, 2990, 100}));
        }  // dropped without a commit
        // Once the inner change is dropped, the outer change may no longer write or commit, and
        // both its own write at 10 and the inner write that grew the file to 3090 bytes are
        // undone.
        EXPECT_EQ(wallet.Write("x", 1), RECORD_FAILED);
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_TRUE(ReadAll(path_) == before);
    EXPECT_FALSE(FileExists(JournalPath(path_)));
}

TEST_F(JournalTest, AFailedWriteThatGoesUnnoticedIsStillRolledBack) {
    const auto [before, after] = Prepare(kCases[0]);
    File wallet;
    ASSERT_EQ(
        wallet.Open(path_, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::OpenExisting),
        FileOpenError::None);
    Journal journal;
    ASSERT_TRUE(journal.Attach(&wallet));
    JournalChange change(&journal);
    // This write covers [10, 30), so the failing write at [12, 16) lies inside it, and its error
    // is ignored by the caller.
    ASSERT_TRUE(RunStep(wallet, change, {Step::Write, 10, 20}));
    FileFaults faults(1, FileFaults::Mode::FailOnce);  // the next write, already saved
    {
        ScopedFileFaults installed(faults);
        (void)RunStep(wallet, change, {Step::Write, 12, 4});
    }
    ASSERT_TRUE(faults.Fired());
    // Commit must still fail because of that ignored write, and the file returns to the original
    // with no journal left.
    EXPECT_FALSE(change.Commit());
    EXPECT_TRUE(ReadAll(path_) == before);
    EXPECT_FALSE(FileExists(JournalPath(path_)));
}

}  // namespace
}  // namespace ql
