#include "store/item_id.h"

#include <mutex>

#include "base/random.h"
#include "store/byte_order.h"

namespace ql {

namespace {

ItemId MakeItemId(const SystemTime& now) {
    ItemId id;
    uint8_t* p = id.bytes.data();
    PutU32(p, static_cast<uint32_t>(SharedRandom().Next()));
    PutU16(p + 4, 3);
    PutU16(p + 6, static_cast<uint16_t>(SharedRandom().Next()));
    p[8] = static_cast<uint8_t>(now.wDay);
    p[9] = static_cast<uint8_t>(now.wMonth);
    PutU16(p + 10, now.wYear);
    p[12] = static_cast<uint8_t>(now.wHour);
    p[13] = static_cast<uint8_t>(now.wMinute);
    p[14] = static_cast<uint8_t>(now.wSecond);
    p[15] = static_cast<uint8_t>(now.wSecond);
    return id;
}

// An identifier other than the previous one this process made; the two random numbers of one
// identifier are taken together, whichever thread asks.
ItemId NextItemId(const SystemTime& now) {
    static std::mutex mutex;
    static ItemId last;
    std::lock_guard lock(mutex);
    ItemId id;
    do {
        id = MakeItemId(now);
    } while (id == last);
    last = id;
    return id;
}

}  // namespace

ItemId NewItemId(const Clock& clock, const ItemIdTaken& taken) {
    const SystemTime now = clock.Now();
    // The wallet is asked outside the lock: it is not this generator's to guard.
    for (;;) {
        const ItemId id = NextItemId(now);
        if (!taken || !taken(id)) return id;
    }
}

}  // namespace ql
