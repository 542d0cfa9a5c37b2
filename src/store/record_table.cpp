/*
 * Owns the slots in file order and indexes the same slots by id; cuts and tombstones move later
 * offsets back so both views match the file.
 */
#include "store/record_table.h"

#include <algorithm>

namespace ql {

void RecordTable::Clear() {
    order_.clear();
    byId_.clear();
}

void RecordTable::Append(const RecordSlot& slot) {
    order_.push_back(std::make_unique<RecordSlot>(slot));
    // Stays valid: the slot lives on the heap, and vector growth moves only the unique_ptr.
    byId_[slot.id].push_back(order_.back().get());
}

const RecordSlot* RecordTable::Find(const ItemId& id, RecordMatch match) const {
    const auto it = byId_.find(id);
    if (it == byId_.end()) return nullptr;
    for (const RecordSlot* slot : it->second) {
        if (match != RecordMatch::Any && slot->deleted) continue;
        if (match == RecordMatch::LiveCard && slot->kind != ITEM_CARD) continue;
        return slot;
    }
    return nullptr;
}

const RecordSlot* RecordTable::FindPreferLive(const ItemId& id) const {
    const RecordSlot* live = Find(id, RecordMatch::Live);
    return live ? live : Find(id, RecordMatch::Any);
}

std::size_t RecordTable::PositionOf(const RecordSlot* slot) const {
    // Binary search on offset, valid only while order_ stays ascending; callers check the slot at
    // the result is the same pointer, since a foreign slot also yields a position.
    const auto it = std::lower_bound(
        order_.begin(), order_.end(), slot->offset,
        [](const std::unique_ptr<RecordSlot>& s, int64_t offset) { return s->offset < offset; });
    return static_cast<std::size_t>(it - order_.begin());
}

void RecordTable::MoveBackAfter(std::size_t position, int64_t bytes) {
    for (std::size_t i = position; i < order_.size(); ++i) order_[i]->offset -= bytes;
}

void RecordTable::Remove(const RecordSlot* slot) {
    const std::size_t position = PositionOf(slot);
    if (position >= order_.size() || order_[position].get() != slot) return;
    // Taken before the erase below frees the slot.
    const int64_t length = slot->End() - slot->offset;
    auto& sameId = byId_[slot->id];
    sameId.erase(std::find(sameId.begin(), sameId.end(), slot));
    if (sameId.empty()) byId_.erase(slot->id);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position));
    // The position now names the next record, which moves back with all later ones: cutting
    // 5000..5420 puts a header at 5420 at 5000.
    MoveBackAfter(position, length);
}

void RecordTable::Tombstone(const RecordSlot* slot) {
    const std::size_t position = PositionOf(slot);
    if (position >= order_.size() || order_[position].get() != slot) return;
    RecordSlot& s = *order_[position];
    const int64_t length = s.contentsSize;
    s.contentsSize = 0;
    s.deleted = true;
    // The header stays, so only later records move back by the dropped contents.
    MoveBackAfter(position + 1, length);
}

void RecordTable::SetDeleted(const RecordSlot* slot, bool deleted) {
    const std::size_t position = PositionOf(slot);
    if (position < order_.size() && order_[position].get() == slot)
        order_[position]->deleted = deleted;
}

}  // namespace ql
