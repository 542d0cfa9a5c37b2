#include "store/journal_replay.h"

#include <vector>

#include "store/journal.h"
#include "store/journal_format.h"

namespace ql {

ReplayResult ReplayJournal(File& journal, File& wallet) {
    uint8_t bytes[kJournalHeaderSize];
    if (!journal.Seek(0) || journal.Read(bytes, sizeof bytes) != RECORD_OK) {
        return ReplayResult::Damaged;
    }
    const std::optional<JournalHeader> header = DecodeJournalHeader(bytes);
    if (!header) return ReplayResult::Damaged;

    std::vector<uint8_t> data;
    for (;;) {
        uint8_t headBytes[kJournalRecordHeadSize];
        if (journal.Read(headBytes, sizeof headBytes) != RECORD_OK) break;
        const std::optional<JournalRecordHead> head = DecodeRecordHead(*header, headBytes);
        if (!head) break;
        data.resize(head->length);
        if (journal.Read(data.data(), data.size()) != RECORD_OK) break;
        if (!RecordDataMatches(header->nonce, *head, data.data())) break;
        if (!wallet.Seek(static_cast<int64_t>(head->offset)) ||
            wallet.Write(data.data(), data.size()) != RECORD_OK) {
            return ReplayResult::Failed;
        }
    }
    const bool restored = wallet.Seek(static_cast<int64_t>(header->originalLength)) &&
                          wallet.SetEnd() && wallet.Flush();
    return restored ? ReplayResult::Applied : ReplayResult::Failed;
}

std::u16string JournalPath(const std::u16string& walletPath) { return walletPath + u".qlj"; }

Recovery RecoverJournal(const std::u16string& walletPath) {
    const std::u16string journalPath = JournalPath(walletPath);
    if (!FileExists(journalPath)) return Recovery::Clean;

    // The exclusive handle keeps a live writer's journal safe: while anyone has the wallet open
    // this fails, and a journal that is still being used is left alone.
    File wallet;
    switch (wallet.Open(walletPath, FileAccess::ReadWrite, FileShare::ShareNone,
                        FileCreate::OpenExisting)) {
        case FileOpenError::None:
            break;
        case FileOpenError::SharingViolation:
            return Recovery::Busy;
        case FileOpenError::NotFound:
            return Recovery::Clean;  // a journal without its wallet protects nothing here
        default:
            return Recovery::Failed;
    }
    File journal;
    if (journal.Open(journalPath, FileAccess::Read, FileShare::ShareNone,
                     FileCreate::OpenExisting) != FileOpenError::None) {
        return FileExists(journalPath) ? Recovery::Failed : Recovery::Clean;
    }
    const ReplayResult result = ReplayJournal(journal, wallet);
    journal.Close();
    wallet.Close();
    if (result == ReplayResult::Failed) return Recovery::Failed;
    // Should the removal fail, applying the journal again later changes nothing: the wallet
    // holds the saved bytes, and every change replaces the journal before touching the wallet.
    (void)RemoveFile(journalPath);
    return result == ReplayResult::Applied ? Recovery::RolledBack : Recovery::Discarded;
}

}  // namespace ql
