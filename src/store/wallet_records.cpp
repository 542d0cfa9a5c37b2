// Item records in the wallet file: appending, replacing, rewriting in place, tombstoning and
// cutting out, each going straight to the record through the record table.
#include <algorithm>
#include <functional>
#include <new>

#include "store/card_codec.h"
#include "store/item_io.h"
#include "store/record_scan.h"
#include "store/wallet.h"

namespace ql {

namespace {

constexpr std::size_t kMoveChunk = 32768;
constexpr std::size_t kReadAhead = 256 * 1024;

std::vector<uint8_t> HeaderRecordBytes(const ItemHeader& header) {
    std::vector<uint8_t> bytes(header.Bytes().begin(), header.Bytes().end());
    bytes.insert(bytes.end(), header.PaddedIconBytes().begin(), header.PaddedIconBytes().end());
    return bytes;
}

RecordSlot SlotFor(const ItemHeader& header, std::size_t headerBytes, uint32_t contentsSize) {
    RecordSlot slot;
    slot.id = header.Id();
    slot.headerBytes = static_cast<uint32_t>(headerBytes);
    slot.contentsSize = contentsSize;
    slot.kind = header.Kind();
    slot.deleted = header.IsDeleted();
    return slot;
}

}  // namespace

bool Wallet::EnsureRecords() {
    if (recordsKnown_) return true;
    if (!file_.IsOpen()) return false;
    records_.Clear();
    RecordFile items;
    items.Attach(&file_);
    ItemHeader scratch;
    try {
        const int result = ScanItemRecords(items, scratch, [&](ItemHeader&, const RecordSlot& s) {
            records_.Append(s);
            return true;
        });
        if (result != RECORD_END && result != RECORD_OK) itemsDamaged_ = true;
    } catch (const std::bad_alloc&) {
        records_.Clear();
        return false;
    }
    recordsKnown_ = true;
    return true;
}

const RecordTable& Wallet::Records() {
    EnsureRecords();
    return records_;
}

bool Wallet::CanChangeRecords() {
    // After a damaged record the file's layout is unknown: an append could land inside what the
    // damaged record claims, and a cut moves or drops bytes that belong to the records after it.
    return CanWrite() && EnsureRecords() && !itemsDamaged_;
}

bool Wallet::WriteAtEnd(const std::vector<uint8_t>& bytes, RecordSlot& slot) {
    ForgetReadAhead();
    const int64_t oldSize = file_.Size();
    // Records end where the file ends; a new one goes right there, never past it.
    if (oldSize < file_layout::kItemsOffset || records_.End() > oldSize) return false;
    slot.offset = oldSize;
    if (file_.Seek(slot.offset) && file_.Write(bytes.data(), bytes.size()) == RECORD_OK)
        return true;
    // Leave no half-written record behind.
    if (file_.Seek(oldSize)) (void)file_.SetEnd();
    return false;
}

// Every change below runs as one journal change: the file ends up fully changed or as it was.
// The record table follows the file as the change goes (a failed change drops it, to be read
// again from the rolled-back file); the index changes only once the change is on disk.

// Saves everything from the record on, where the change will rewrite the file, ahead of the
// change's first write: one journal flush then covers the whole change.
bool Wallet::ProtectFrom(JournalChange& change, const RecordSlot* slot) {
    return !slot || change.Protect(slot->offset, file_.Size() - slot->offset);
}

bool Wallet::WriteItemRecord(ItemHeader& item, RecordSlot& slot) {
    item.PrepareForWrite(0);
    const std::vector<uint8_t> bytes = HeaderRecordBytes(item);
    slot = SlotFor(item, bytes.size(), 0);
    if (!WriteAtEnd(bytes, slot)) return false;
    records_.Append(slot);
    return true;
}

bool Wallet::WriteCardRecord(CardRecord& card, RecordSlot& slot) {
    const std::vector<uint8_t> bytes = EncodeCardRecord(card, *info_.DataKey());
    if (bytes.empty()) return false;
    const ItemHeader& header = card.Header();
    slot = SlotFor(header, header.HeaderBytes(), header.ContentsSize());
    if (!WriteAtEnd(bytes, slot)) return false;
    records_.Append(slot);
    return true;
}

int Wallet::IndexWrittenItem(ItemHeader& item) {
    item.MarkWritten();
    NoteCustomIcon(item);
    return InsertIntoIndex(item);
}

int Wallet::IndexWrittenCard(CardRecord& card) {
    card.ClearChanged();
    NoteCustomIcon(card.Header());
    return InsertIntoIndex(card.Header());
}

int Wallet::AppendJournaled(const std::function<bool(RecordSlot&)>& write,
                            const std::function<int()>& index) {
    if (!CanChangeRecords()) return -1;
    try {
        JournalChange change(ActiveJournal());
        RecordSlot slot;
        if (!change.Started() || !write(slot) || !change.Commit()) {
            ForgetRecords();
            return -1;
        }
        return index();
    } catch (const std::bad_alloc&) {
        ForgetRecords();  // the record may be in the file but not in the table
        return -1;
    }
}

int Wallet::AppendItem(ItemHeader& item) {
    if (item.Kind() != ITEM_FOLDER && item.Kind() != ITEM_FORMS_FOLDER) return -1;
    return AppendJournaled([&](RecordSlot& slot) { return WriteItemRecord(item, slot); },
                           [&] { return IndexWrittenItem(item); });
}

int Wallet::AppendCard(CardRecord& card) {
    if (card.Header().Kind() != ITEM_CARD) return -1;
    return AppendJournaled([&](RecordSlot& slot) { return WriteCardRecord(card, slot); },
                           [&] { return IndexWrittenCard(card); });
}

int Wallet::ReplaceCard(CardRecord& card) {
    if (card.Header().Kind() != ITEM_CARD) return -1;
    if (!CanChangeRecords()) return -1;
    try {
        JournalChange change(ActiveJournal());
        const RecordSlot* stored = records_.FindPreferLive(card.Header().Id());
        RecordSlot slot;
        if (!change.Started() || !ProtectFrom(change, stored) || !WriteCardRecord(card, slot) ||
            (stored && !CutSlot(stored)) || !change.Commit()) {
            ForgetRecords();
            return -1;
        }
        return IndexWrittenCard(card);
    } catch (const std::bad_alloc&) {
        ForgetRecords();  // the record may be in the file but not in the table
        return -1;
    }
}

int Wallet::ReplaceItem(ItemHeader& item) {
    if (item.Kind() != ITEM_FOLDER && item.Kind() != ITEM_FORMS_FOLDER) return -1;
    if (!CanChangeRecords()) return -1;
    try {
        JournalChange change(ActiveJournal());
        const RecordSlot* stored = records_.FindPreferLive(item.Id());
        RecordSlot slot;
        if (!change.Started() || !ProtectFrom(change, stored) || !WriteItemRecord(item, slot) ||
            (stored && !CutSlot(stored)) || !change.Commit()) {
            ForgetRecords();
            return -1;
        }
        return IndexWrittenItem(item);
    } catch (const std::bad_alloc&) {
        ForgetRecords();  // the record may be in the file but not in the table
        return -1;
    }
}

bool Wallet::RewriteItemHeader(ItemHeader& item) {
    if (!CanWrite() || !EnsureRecords()) return false;
    const RecordSlot* slot = records_.Find(item.Id(), RecordMatch::Live);
    if (!slot) return false;
    item.PrepareForWrite(slot->contentsSize);
    const std::vector<uint8_t> bytes = HeaderRecordBytes(item);
    if (bytes.size() != slot->headerBytes) return false;
    ForgetReadAhead();
    JournalChange change(ActiveJournal());
    if (!change.Started() || !file_.Seek(slot->offset) ||
        file_.Write(bytes.data(), bytes.size()) != RECORD_OK || !change.Commit())
        return false;
    records_.SetDeleted(slot, item.IsDeleted());
    item.MarkWritten();
    if (ItemById(item.Id()) != &item) InsertIntoIndex(item);
    return true;
}

std::optional<RecordLocation> Wallet::FindRecord(const ItemId& id) {
    if (!EnsureRecords()) return std::nullopt;
    const RecordSlot* slot = records_.Find(id, RecordMatch::Any);
    if (!slot || !file_.Seek(slot->offset)) return std::nullopt;
    return RecordLocation{slot->offset, slot->headerBytes, slot->contentsSize};
}

bool Wallet::MoveBytesDown(int64_t from, int64_t& to, int64_t length) {
    std::vector<uint8_t> buffer(kMoveChunk);
    while (length != 0) {
        const std::size_t want =
            length < 0 ? buffer.size()
                       : static_cast<std::size_t>(std::min<int64_t>(length, kMoveChunk));
        std::size_t done = 0;
        if (!file_.Seek(from)) return false;
        const int result = file_.Read(buffer.data(), want, &done);
        if (result != RECORD_OK && result != RECORD_SHORT && result != RECORD_END) return false;
        if (done == 0) return length < 0;  // the end of the file
        if (!file_.Seek(to) || file_.Write(buffer.data(), done) != RECORD_OK) return false;
        from += static_cast<int64_t>(done);
        to += static_cast<int64_t>(done);
        if (length > 0) length -= static_cast<int64_t>(done);
    }
    return true;
}

bool Wallet::RemoveRange(int64_t start, int64_t length) {
    if (length <= 0) return true;
    if (start + length > file_.Size()) return false;  // the bytes are not all there
    ForgetReadAhead();
    // Everything from the start to the end moves: the journal saves it in one go.
    if (Journal* journal = ActiveJournal();
        journal && !journal->Protect(start, file_.Size() - start))
        return false;
    int64_t to = start;
    return MoveBytesDown(start + length, to, -1) && file_.Seek(to) && file_.SetEnd();
}

bool Wallet::CutSlot(const RecordSlot* slot) {
    if (slot->End() > file_.Size()) return false;  // never beyond the record's real end
    if (batchDepth_ > 0) {
        records_.Hide(slot);  // cut with the others when the batch ends
        return true;
    }
    if (!RemoveRange(slot->offset, slot->End() - slot->offset)) {
        recordsKnown_ = false;  // the file is no longer what the table says
        return false;
    }
    records_.Remove(slot);
    return true;
}

// From the first hidden record on, every stretch of kept bytes moves down over the gaps.
bool Wallet::CutHiddenRecords() {
    if (!recordsKnown_ || !CanWrite()) return false;
    ForgetReadAhead();
    int64_t to = -1;  // where the next kept byte goes
    int64_t keptStart = 0;
    for (std::size_t position = 0; position < records_.Count(); ++position) {
        const RecordSlot& slot = records_.At(position);
        if (!slot.hidden) continue;
        if (to < 0) {
            to = slot.offset;
            if (Journal* journal = ActiveJournal();
                journal && !journal->Protect(to, file_.Size() - to))
                return false;
        } else if (!MoveBytesDown(keptStart, to, slot.offset - keptStart)) {
            return false;
        }
        keptStart = slot.End();
    }
    if (to < 0) return true;
    if (!MoveBytesDown(keptStart, to, -1) || !file_.Seek(to) || !file_.SetEnd()) return false;
    records_.DropHidden();
    return true;
}

bool Wallet::CutRecord(const ItemId& id) {
    if (!CanChangeRecords()) return false;
    const RecordSlot* slot = records_.FindPreferLive(id);
    if (!slot) return false;
    JournalChange change(ActiveJournal());
    if (!change.Started() || !CutSlot(slot) || !change.Commit()) {
        ForgetRecords();
        return false;
    }
    return true;
}

bool Wallet::TombstoneRecord(const ItemId& id) {
    if (!CanChangeRecords()) return false;
    const RecordSlot* slot = records_.FindPreferLive(id);
    if (!slot || !file_.Seek(slot->offset)) return false;

    // The stored header, marked deleted, without contents.
    RecordFile record;
    record.Attach(&file_);
    ItemHeader stored;
    Bind(stored);
    std::size_t consumed = 0;
    if (ReadItemHeader(record, stored, &consumed) != RECORD_OK) return false;
    stored.SetDeleted(true);
    stored.PrepareForWrite(0);
    const std::vector<uint8_t> bytes = HeaderRecordBytes(stored);
    if (bytes.size() != slot->headerBytes) return false;
    ForgetReadAhead();
    JournalChange change(ActiveJournal());
    if (!change.Started() || !ProtectFrom(change, slot) || !file_.Seek(slot->offset) ||
        file_.Write(bytes.data(), bytes.size()) != RECORD_OK ||
        !RemoveRange(slot->ContentsOffset(), slot->contentsSize) || !change.Commit()) {
        ForgetRecords();
        return false;
    }
    records_.Tombstone(slot);
    return true;
}

std::unique_ptr<CardRecord> Wallet::LoadCard(const ItemId& id) {
    if (!EnsureRecords()) return nullptr;
    const RecordSlot* slot = records_.Find(id, RecordMatch::LiveCard);
    return slot ? LoadSlot(*slot) : nullptr;
}

std::span<const uint8_t> Wallet::ReadBytes(int64_t offset, std::size_t length) {
    const int64_t held = static_cast<int64_t>(readAheadHeld_);
    if (offset >= readAheadStart_ && offset + int64_t(length) <= readAheadStart_ + held)
        return std::span<const uint8_t>(readAhead_).subspan(offset - readAheadStart_, length);
    const bool large = length > kReadAhead;
    std::vector<uint8_t>& buffer = large ? readLarge_ : readAhead_;
    ForgetReadAhead();
    const std::size_t wanted = std::max(length, kReadAhead);
    if (buffer.size() < wanted) buffer.resize(wanted);
    std::size_t done = 0;
    if (!file_.Seek(offset)) return {};
    const int result = file_.Read(buffer.data(), wanted, &done);
    if ((result != RECORD_OK && result != RECORD_SHORT) || done < length) return {};
    if (!large) {
        readAheadStart_ = offset;
        readAheadHeld_ = done;
    }
    return std::span<const uint8_t>(buffer).first(length);
}

std::span<const uint8_t> Wallet::SlotBytes(const RecordSlot& slot) {
    // Only the last record can reach past the end of the file (its contents cut short); the
    // others end where the next begins, which bounds what is read.
    const bool last = &slot == &records_.At(records_.Count() - 1);
    if (last && slot.End() > file_.Size()) return {};
    return ReadBytes(slot.offset, static_cast<std::size_t>(slot.End() - slot.offset));
}

std::unique_ptr<CardRecord> Wallet::LoadSlot(const RecordSlot& slot) {
    try {
        const auto bytes = SlotBytes(slot);
        if (bytes.empty()) return nullptr;
        auto card = std::make_unique<CardRecord>();
        Bind(card->Header());
        std::size_t consumed = 0;
        if (DecodeCardRecord(bytes, *info_.DataKey(), *card, &consumed) != RECORD_OK)
            return nullptr;
        return card;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace ql
