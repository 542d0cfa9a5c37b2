// Reading the item list from the start: the walk that opening a wallet makes, and the plain
// scans that the record table stands in for.
#pragma once

#include <functional>
#include <optional>

#include "store/item_header.h"
#include "store/record_file.h"
#include "store/record_table.h"

namespace ql {

// Calls `visit` for each item record from offset 4980 on, with the header read into `scratch`
// and the record's place; steps over its contents. Stops at the first read that does not
// return RECORD_OK and returns that code (RECORD_END: the list ended cleanly), or returns
// RECORD_OK when `visit` asked to stop by returning false. A record whose contents run past
// the end of the file is damaged: RECORD_SHORT, without visiting it.
[[nodiscard]] int ScanItemRecords(RecordFile& file, ItemHeader& scratch,
                                  const std::function<bool(ItemHeader&, const RecordSlot&)>& visit);

// The first record with the id that the match accepts, found by reading the list.
std::optional<RecordSlot> ScanForRecord(RecordFile& file, const ItemId& id, RecordMatch match);

}  // namespace ql
