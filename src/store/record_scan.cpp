/*
 * Walks the item records from the start of the item area, reading each header and stepping over
 * its contents; ScanForRecord builds a first-match search on that walk.
 */
#include "store/record_scan.h"

#include "store/item_io.h"
#include "store/wallet_layout.h"

namespace ql {

int ScanItemRecords(RecordFile& file, ItemHeader& scratch,
                    const std::function<bool(ItemHeader&, const RecordSlot&)>& visit) {
    if (!file.IsOpen()) return RECORD_NOT_OPEN;
    if (!file.Handle()->Seek(file_layout::kItemsOffset)) return RECORD_FAILED;
    for (;;) {
        RecordSlot slot;
        // Taken before the header is read, so the slot's offset points at the header itself.
        slot.offset = file.Handle()->Position();
        std::size_t consumed = 0;
        const int result = ReadItemHeader(file, scratch, &consumed);
        if (result != RECORD_OK) return result;
        slot.id = scratch.Id();
        slot.headerBytes = static_cast<uint32_t>(consumed);
        slot.contentsSize = scratch.ContentsSize();
        slot.kind = scratch.Kind();
        slot.deleted = scratch.IsDeleted();
        // Contents that run past the end of the file: a damaged size word (or a file cut
        // short) that would hide every record after it inside this one.
        if (slot.End() > file.Handle()->Size()) return RECORD_SHORT;
        if (!visit(scratch, slot)) return RECORD_OK;
        // Seeks to the absolute end rather than skipping contents, so the next header lies at
        // offset plus header bytes plus contents, e.g. 5000 + 120 + 300 = 5420.
        if (!file.Handle()->Seek(slot.End())) return RECORD_FAILED;
    }
}

std::optional<RecordSlot> ScanForRecord(RecordFile& file, const ItemId& id, RecordMatch match) {
    std::optional<RecordSlot> found;
    ItemHeader scratch;
    (void)ScanItemRecords(file, scratch, [&](ItemHeader&, const RecordSlot& slot) {
        if (slot.id != id) return true;
        if (match != RecordMatch::Any && slot.deleted) return true;
        if (match == RecordMatch::LiveCard && slot.kind != ITEM_CARD) return true;
        found = slot;
        return false;
    });
    return found;
}

}  // namespace ql
