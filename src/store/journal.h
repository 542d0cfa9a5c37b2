// The rollback journal that keeps a wallet whole across crashes, power loss and full disks.
//
// A wallet is changed in place. Before a change destroys any byte the file holds (an overwrite
// or a shortening), the journal beside the wallet receives the original bytes and the original
// length and reaches the disk; then the wallet is changed and flushed; deleting the journal
// completes the change. A journal found when a wallet is opened belongs to a change that never
// completed, and puts the wallet back as it was before it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/file.h"

namespace ql {

// The journal beside a wallet: the wallet's full name plus ".qlj". A folder search for "*.ql5"
// never lists it, neither by this name nor by its short name ("MYWALL~1.QLJ").
std::u16string JournalPath(const std::u16string& walletPath);

enum class Recovery {
    Clean,       // no journal
    Discarded,   // a journal cut short before the wallet was touched: removed
    RolledBack,  // the wallet is back as it was before the interrupted change
    Busy,        // another handle has the wallet open: its journal may be live, left alone
    Failed,      // the wallet needs its journal applied and could not be written
};

// Applies and removes a left-over journal; every open of a wallet starts here.
[[nodiscard]] Recovery RecoverJournal(const std::u16string& walletPath);

class Journal final : public FileWriteGuard {
  public:
    Journal() = default;
    ~Journal();  // a change still open is rolled back
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Guards `wallet` (borrowed, open for writing) from now on: outside a change, writes to it
    // are refused, so a change that forgot to begin cannot slip past the journal. A journal
    // left beside it is applied first: holding the one writer's handle, it cannot be live.
    // False when that journal could not be applied.
    [[nodiscard]] bool Attach(File* wallet);
    void Detach();  // rolls back a change still open

    // Begin and Commit nest: only the outermost pair makes one change. Every Begin, whatever
    // its answer, is ended by one Commit or RollBack (JournalChange does this).
    [[nodiscard]] bool Begin();
    // Saves the bytes of a range about to be rewritten, in one step, ahead of a long rewrite
    // that would otherwise save them piece by piece.
    [[nodiscard]] bool Protect(int64_t offset, int64_t length);
    // Flushes the wallet, then deletes the journal. On failure the change is rolled back.
    [[nodiscard]] bool Commit();
    // Puts the wallet back as it was at the outermost Begin, however deep the call.
    [[nodiscard]] bool RollBack();

    bool Attached() const { return wallet_ != nullptr; }
    bool InChange() const { return depth_ > 0; }
    // A rollback failed: the wallet waits for RecoverJournal and takes no more writes.
    bool Broken() const { return broken_; }
    // Measuring only: with the journal off, writes pass unguarded and commits flush nothing.
    void SetEnabled(bool on) { enabled_ = on; }

    bool BeforeWrite(File& file, int64_t offset, std::size_t count) override;
    bool BeforeSetEnd(File& file, int64_t length) override;
    void ChangeFailed(File& file) override;

  private:
    bool Writable() const;
    bool Save(int64_t from, int64_t to);
    bool Create();
    bool SaveRange(int64_t from, int64_t to);
    bool Undo();
    bool ReplayFromDisk();
    void EndChange();

    File* wallet_ = nullptr;  // borrowed
    std::u16string path_;     // of the journal
    File journal_;
    int depth_ = 0;
    bool created_ = false;  // the journal file exists for this change
    bool durable_ = false;  // everything written to the journal has been flushed
    bool listed_ = false;   // the journal's folder entry has been flushed
    bool failed_ = false;   // a write failed: the change can only be rolled back
    bool aborted_ = false;  // rolled back; the outer levels still have to end
    bool broken_ = false;
    bool replaying_ = false;
    bool enabled_ = true;
    uint32_t nonce_ = 0;
    int64_t originalLength_ = 0;
    std::map<int64_t, int64_t> saved_;  // start -> end of the ranges saved in this change
};

// One change on a journal, rolled back unless committed. With no journal (a new file being
// written) it guards nothing and commits trivially.
class JournalChange {
  public:
    explicit JournalChange(Journal* journal);
    ~JournalChange();
    JournalChange(const JournalChange&) = delete;
    JournalChange& operator=(const JournalChange&) = delete;

    bool Started() const { return started_; }
    [[nodiscard]] bool Protect(int64_t offset, int64_t length);
    [[nodiscard]] bool Commit();

  private:
    Journal* journal_;  // borrowed, may be none
    bool started_;
    bool ended_ = false;
};

}  // namespace ql
