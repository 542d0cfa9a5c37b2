// ItemId: the 16 bytes that name a card, folder or forms folder for the life of a wallet.
// Compared bytewise; all zero stands for no item.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "base/time.h"

namespace ql {

struct ItemId {
    std::array<uint8_t, 16> bytes{};

    static ItemId FromBytes(const uint8_t* p) {
        ItemId id;
        std::memcpy(id.bytes.data(), p, 16);
        return id;
    }
    void CopyTo(uint8_t* p) const { std::memcpy(p, bytes.data(), 16); }
    bool IsNone() const {
        for (uint8_t b : bytes)
            if (b) return false;
        return true;
    }
    friend bool operator==(const ItemId&, const ItemId&) = default;
    friend auto operator<=>(const ItemId&, const ItemId&) = default;
};

struct ItemIdHash {
    std::size_t operator()(const ItemId& id) const {
        uint64_t a, b;
        std::memcpy(&a, id.bytes.data(), 8);
        std::memcpy(&b, id.bytes.data() + 8, 8);
        return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b + (a >> 29)));
    }
};

// Answers whether an identifier already names an item (of the wallet that makes a new one).
using ItemIdTaken = std::function<bool(const ItemId&)>;

// A new identifier: two pseudo-random numbers and the local time of creation. Only 30 bits
// are random, so items made by the thousand in one second would share identifiers: a new one
// is made again while it equals the previous identifier this process made or `taken` answers
// true for it. Safe to call from several threads.
ItemId NewItemId(const Clock& clock = LocalClock(), const ItemIdTaken& taken = {});

}  // namespace ql
