#include "store/record_table.h"

#include <algorithm>

namespace ql {

void RecordTable::Clear() {
    order_.clear();
    byId_.clear();
    hiddenCount_ = 0;
}

void RecordTable::Append(const RecordSlot& slot) {
    order_.push_back(std::make_unique<RecordSlot>(slot));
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
    const auto it = std::lower_bound(
        order_.begin(), order_.end(), slot->offset,
        [](const std::unique_ptr<RecordSlot>& s, int64_t offset) { return s->offset < offset; });
    return static_cast<std::size_t>(it - order_.begin());
}

void RecordTable::MoveBackAfter(std::size_t position, int64_t bytes) {
    for (std::size_t i = position; i < order_.size(); ++i) order_[i]->offset -= bytes;
}

void RecordTable::Unlink(const RecordSlot* slot) {
    const auto it = byId_.find(slot->id);
    if (it == byId_.end()) return;
    auto& sameId = it->second;
    const auto found = std::find(sameId.begin(), sameId.end(), slot);
    if (found != sameId.end()) sameId.erase(found);
    if (sameId.empty()) byId_.erase(it);
}

void RecordTable::Remove(const RecordSlot* slot) {
    const std::size_t position = PositionOf(slot);
    if (position >= order_.size() || order_[position].get() != slot || slot->hidden) return;
    const int64_t length = slot->End() - slot->offset;
    Unlink(slot);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position));
    MoveBackAfter(position, length);
}

void RecordTable::Tombstone(const RecordSlot* slot) {
    const std::size_t position = PositionOf(slot);
    if (position >= order_.size() || order_[position].get() != slot) return;
    RecordSlot& s = *order_[position];
    const int64_t length = s.contentsSize;
    s.contentsSize = 0;
    s.deleted = true;
    MoveBackAfter(position + 1, length);
}

void RecordTable::Hide(const RecordSlot* slot) {
    const std::size_t position = PositionOf(slot);
    if (position >= order_.size() || order_[position].get() != slot || slot->hidden) return;
    Unlink(slot);
    order_[position]->hidden = true;
    ++hiddenCount_;
}

void RecordTable::DropHidden() {
    int64_t removed = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        RecordSlot& slot = *order_[i];
        if (slot.hidden) {
            removed += slot.End() - slot.offset;
            continue;
        }
        slot.offset -= removed;
        if (kept != i) order_[kept] = std::move(order_[i]);
        ++kept;
    }
    order_.resize(kept);
    hiddenCount_ = 0;
}

void RecordTable::SetDeleted(const RecordSlot* slot, bool deleted) {
    const std::size_t position = PositionOf(slot);
    if (position < order_.size() && order_[position].get() == slot)
        order_[position]->deleted = deleted;
}

}  // namespace ql
