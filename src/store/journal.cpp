#include "store/journal.h"

#include <algorithm>
#include <vector>

#include "store/journal_format.h"
#include "store/journal_replay.h"

namespace ql {

Journal::~Journal() { Detach(); }

bool Journal::Attach(File* wallet) {
    Detach();
    wallet_ = wallet;
    if (!wallet_) return false;
    path_ = JournalPath(wallet_->Path());
    wallet_->SetGuard(this);
    return !FileExists(path_) || ReplayFromDisk();
}

void Journal::Detach() {
    if (depth_ > 0) {
        (void)Undo();
        depth_ = 0;
        EndChange();
    }
    if (wallet_) wallet_->SetGuard(nullptr);
    wallet_ = nullptr;
    broken_ = false;
}

bool Journal::Begin() {
    if (depth_++ == 0) {
        originalLength_ = wallet_ ? wallet_->Size() : -1;
        aborted_ = !wallet_ || broken_ || originalLength_ < 0;
    }
    return !aborted_;
}

bool Journal::Protect(int64_t offset, int64_t length) {
    if (!enabled_) return true;
    return Writable() && Save(offset, offset + length);
}

bool Journal::Commit() {
    if (depth_ == 0) return false;
    if (--depth_ > 0) return !aborted_ && !failed_;
    bool done = !aborted_;
    if (done && failed_) {
        (void)Undo();
        done = false;
    } else if (done && enabled_ && created_) {
        // The change is complete once the wallet is on disk and the journal gone; whatever
        // fails before that is undone.
        journal_.Close();
        if (!wallet_->Flush() || !RemoveFile(path_)) {
            (void)Undo();
            done = false;
        }
    }
    EndChange();
    return done;
}

bool Journal::RollBack() {
    if (depth_ == 0) return !broken_;
    const bool undone = aborted_ || Undo();
    if (--depth_ == 0) EndChange();
    return undone && !broken_;
}

bool Journal::BeforeWrite(File&, int64_t offset, std::size_t count) {
    if (replaying_ || !enabled_) return true;
    return Writable() && Save(offset, offset + static_cast<int64_t>(count));
}

bool Journal::BeforeSetEnd(File&, int64_t length) {
    if (replaying_ || !enabled_) return true;
    return Writable() && Save(length, originalLength_);
}

// Whoever made the change may not notice: the commit will roll it back instead.
void Journal::ChangeFailed(File&) {
    if (!replaying_ && depth_ > 0) failed_ = true;
}

bool Journal::Writable() const { return depth_ > 0 && !aborted_ && !failed_ && !broken_; }

// Makes sure the original bytes of [from, to) that this change has not saved yet are in the
// journal, and the journal on disk, before the caller touches them. Bytes past the original
// length need nothing: restoring the length removes them.
bool Journal::Save(int64_t from, int64_t to) {
    if (!created_ && !Create()) return false;
    from = std::max<int64_t>(from, 0);
    to = std::min(to, originalLength_);
    while (from < to) {
        // Skip what is saved already, then save up to the next saved range.
        auto next = saved_.upper_bound(from);
        if (next != saved_.begin()) {
            auto before = std::prev(next);
            if (before->second > from) {
                from = before->second;
                continue;
            }
        }
        const int64_t gapEnd = next == saved_.end() ? to : std::min(to, next->first);
        if (!SaveRange(from, gapEnd)) return false;
        from = gapEnd;
    }
    if (durable_) return true;
    // The first flush also makes the journal's folder entry durable, or a crash could lose
    // the file while keeping the wallet bytes it was to protect.
    durable_ = journal_.Flush();
    if (durable_ && !listed_) durable_ = listed_ = FlushFolderOf(path_);
    failed_ = !durable_;
    return durable_;
}

bool Journal::Create() {
    nonce_ = FreshJournalNonce();
    saved_.clear();
    created_ = journal_.Open(path_, FileAccess::ReadWrite, FileShare::ShareNone,
                             FileCreate::CreateAlways) == FileOpenError::None;
    const auto header = EncodeJournalHeader({nonce_, static_cast<uint64_t>(originalLength_)});
    failed_ = !created_ || journal_.Write(header.data(), header.size()) != RECORD_OK;
    return !failed_;
}

// Copies the wallet's bytes of [from, to), none of them saved before, into journal records.
bool Journal::SaveRange(int64_t from, int64_t to) {
    const int64_t resume = wallet_->Position();
    std::vector<uint8_t> data;
    for (int64_t at = from; at < to;) {
        const auto length = static_cast<uint32_t>(std::min<int64_t>(to - at, kJournalMaxRecord));
        data.resize(length);
        if (!wallet_->Seek(at) || wallet_->Read(data.data(), length) != RECORD_OK) {
            failed_ = true;
            break;
        }
        const auto recordHead =
            EncodeRecordHead(nonce_, static_cast<uint64_t>(at), data.data(), length);
        if (journal_.Write(recordHead.data(), recordHead.size()) != RECORD_OK ||
            journal_.Write(data.data(), length) != RECORD_OK) {
            failed_ = true;
            break;
        }
        at += length;
    }
    if (!wallet_->Seek(resume)) failed_ = true;
    if (failed_) return false;
    auto merged = saved_.emplace(from, to).first;
    // Join neighbours so lookups stay short.
    if (auto after = std::next(merged); after != saved_.end() && after->first == to) {
        merged->second = after->second;
        saved_.erase(after);
    }
    if (merged != saved_.begin()) {
        auto before = std::prev(merged);
        if (before->second == from) {
            before->second = merged->second;
            saved_.erase(merged);
        }
    }
    durable_ = false;
    return true;
}

// Puts the wallet back from the journal file; a failure leaves the wallet to RecoverJournal.
bool Journal::Undo() {
    aborted_ = true;
    if (!created_ || !enabled_) return true;
    journal_.Close();
    if (!ReplayFromDisk()) return false;
    created_ = false;
    return true;
}

bool Journal::ReplayFromDisk() {
    File journal;
    bool replayed = false;
    if (journal.Open(path_, FileAccess::Read, FileShare::ShareNone, FileCreate::OpenExisting) ==
        FileOpenError::None) {
        replaying_ = true;
        replayed = ReplayJournal(journal, *wallet_) != ReplayResult::Failed;
        replaying_ = false;
        journal.Close();
    }
    // A journal left behind after this describes the wallet as it now is: harmless.
    if (replayed) (void)RemoveFile(path_);
    broken_ = !replayed;
    return replayed;
}

void Journal::EndChange() {
    journal_.Close();
    saved_.clear();
    created_ = durable_ = listed_ = failed_ = aborted_ = false;
}

JournalChange::JournalChange(Journal* journal)
    : journal_(journal), started_(!journal || journal->Begin()) {}

JournalChange::~JournalChange() {
    if (journal_ && !ended_) (void)journal_->RollBack();
}

bool JournalChange::Protect(int64_t offset, int64_t length) {
    return !journal_ || journal_->Protect(offset, length);
}

bool JournalChange::Commit() {
    if (ended_) return false;
    ended_ = true;
    return !journal_ || journal_->Commit();
}

}  // namespace ql
