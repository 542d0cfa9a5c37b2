// Where each item record lies in the wallet file, in file order, tombstones included. Kept
// right across appends, tombstones and cuts, so record operations go straight to a record
// instead of reading the item list from the start.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "store/item_header.h"
#include "store/item_id.h"

namespace ql {

struct RecordSlot {
    ItemId id;
    int64_t offset = 0;         // of the item header
    uint32_t headerBytes = 0;   // item header and custom icon bytes
    uint32_t contentsSize = 0;  // card contents after them
    ItemKind kind = ITEM_NONE;
    bool deleted = false;

    int64_t ContentsOffset() const { return offset + headerBytes; }
    int64_t End() const { return ContentsOffset() + contentsSize; }
};

// Which records a search accepts.
enum class RecordMatch {
    Any,       // tombstones included
    Live,      // not a tombstone
    LiveCard,  // a card, not a tombstone
};

class RecordTable {
  public:
    void Clear();
    // A record that follows all others.
    void Append(const RecordSlot& slot);
    // The first record in file order with the id that the match accepts; none if absent.
    const RecordSlot* Find(const ItemId& id, RecordMatch match) const;
    // The first live record with the id, else the first tombstone.
    const RecordSlot* FindPreferLive(const ItemId& id) const;

    // The record's bytes were cut from the file: it goes, later records move back.
    void Remove(const RecordSlot* slot);
    // The record became a tombstone and its contents were cut: later records move back.
    void Tombstone(const RecordSlot* slot);
    // The record's header was rewritten in place with this deleted flag.
    void SetDeleted(const RecordSlot* slot, bool deleted);

    std::size_t Count() const { return order_.size(); }
    const RecordSlot& At(std::size_t position) const { return *order_[position]; }
    // Where the records end: the end of the last one (0 when there are none).
    int64_t End() const { return order_.empty() ? 0 : order_.back()->End(); }

  private:
    std::size_t PositionOf(const RecordSlot* slot) const;
    void MoveBackAfter(std::size_t position, int64_t bytes);

    std::vector<std::unique_ptr<RecordSlot>> order_;                         // ascending offsets
    std::unordered_map<ItemId, std::vector<RecordSlot*>, ItemIdHash> byId_;  // file order
};

}  // namespace ql
