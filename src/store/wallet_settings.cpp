/*
 * Holds the wallet's settings as one fixed-size byte record, read and written whole through `file`
 * and checked on read by the 16-byte marks at its head and tail. Getters and setters work on
 * 32-bit words at fixed offsets. Each setter that really changes a value calls Stamp, which ORs
 * that word's change bit into the change-bits word, records the time and sets `changed`.
 * Favourites are 16-byte ids kept packed at the front of their list, and a slot whose bytes are
 * all zero counts as free.
 */
#include "store/wallet_settings.h"

#include <cstring>

#include "store/byte_order.h"

namespace ql {

using namespace settings_layout;

namespace {

// Defaults and change bits of the sixteen display words (0: the word has no bit of its own).
constexpr DisplayBlock kDisplayDefaults = {
    0, 0xFFFFFF, 0x800000, 0xFFFFFF, 0, 0xFFFFFF, 0xFF0000, 9, 0, 0, 0, 9, 0, 0, 0, 0};
// Indexed like kDisplayDefaults. Words 14 and 15 carry 0, so setting them stamps only the change
// time.
constexpr std::array<uint32_t, 16> kDisplayBits = {
    0x2, 0x4, 0x8, 0x10, 0x20, 0x200, 0x400, 0x1, 0x40, 0x80, 0x100, 0x800, 0x1000, 0x2000, 0, 0};

// Only words listed in kWordRules can be used: Word reads any other word as 0, and SetWord refuses
// it.
struct WordRule {
    SettingsWord word;
    uint32_t defaultValue;
    uint32_t changeBit;
};
constexpr WordRule kWordRules[] = {
    {SETTING_A, 5, 0x100000},
    {SETTING_B, 5, 0x80000},
    {SETTING_SECOND_SECURITY, 0, 0x40000},
    {SETTING_AUTO_CLOSE_MINUTES, 5, 0x10000},
    {SETTING_C, 0, 0x20000},
    {SETTING_D, 0, 0x200000},
    {SETTING_FOLDER_TREE_COLOUR, 0xFF0000, 0},
    {SETTING_CARD_TREE_COLOUR, 0, 0},
};

// Linear search; returns null for an unlisted word.
const WordRule* RuleFor(SettingsWord word) {
    for (const WordRule& rule : kWordRules)
        if (rule.word == word) return &rule;
    return nullptr;
}

}  // namespace

DisplayBlock DefaultDisplayBlock() { return kDisplayDefaults; }

// The record is zeroed first, so the change bits start at 0. `changed` is set so that the fresh
// record gets written.
void WalletSettings::InitDefaults(const SystemTime& now) {
    record_.fill(0);
    std::memcpy(At(kHeadMagic), kHead.data(), 16);
    std::memcpy(At(kTailMagic), kTail.data(), 16);
    PutTime(At(kChangeTime), now);
    for (int i = 0; i < 16; ++i) PutU32(At(kDisplayBlock + 4 * i), kDisplayDefaults[i]);
    for (const WordRule& rule : kWordRules) PutU32(At(rule.word), rule.defaultValue);
    file.valid = true;
    changed = true;
}

// `valid` is dropped first, so a failed read or wrong marks leaves it false, and `changed` keeps
// its old value.
int WalletSettings::Read() {
    file.valid = false;
    const int result = file.Read(record_.data(), record_.size());
    if (result != RECORD_OK) return result;
    if (std::memcmp(At(kHeadMagic), kHead.data(), 16) != 0 ||
        std::memcmp(At(kTailMagic), kTail.data(), 16) != 0)
        return RECORD_BAD_FORMAT;
    file.valid = true;
    changed = false;
    return RECORD_OK;
}

int WalletSettings::Write() {
    const int result = file.Write(record_.data(), record_.size());
    if (result == RECORD_OK) changed = false;
    return result;
}

void WalletSettings::Clear() {
    record_.fill(0);
    file.Attach(nullptr);
    file.valid = false;
    changed = false;
}

// With bit 0 the bits stay as they were, but the time and `changed` still update.
void WalletSettings::Stamp(uint32_t bit, const SystemTime& now) {
    PutU32(At(kChangeBits), ChangeBits() | bit);
    PutTime(At(kChangeTime), now);
    changed = true;
}

SystemTime WalletSettings::ChangeTime() const { return GetTime(At(kChangeTime)); }
uint32_t WalletSettings::ChangeBits() const { return GetU32(At(kChangeBits)); }

DisplayBlock WalletSettings::Display() const {
    DisplayBlock block;
    for (int i = 0; i < 16; ++i) block[i] = GetU32(At(kDisplayBlock + 4 * i));
    return block;
}

uint32_t WalletSettings::DisplayWordAt(int word) const {
    return word >= 0 && word < 16 ? GetU32(At(kDisplayBlock + 4 * word)) : 0;
}

// Out-of-range or unchanged values return false without stamping.
bool WalletSettings::SetDisplayWord(int word, uint32_t value, const SystemTime& now) {
    if (word < 0 || word >= 16 || DisplayWordAt(word) == value) return false;
    PutU32(At(kDisplayBlock + 4 * word), value);
    Stamp(kDisplayBits[word], now);
    return true;
}

uint32_t WalletSettings::Word(SettingsWord word) const {
    return RuleFor(word) ? GetU32(At(word)) : 0;
}

bool WalletSettings::SetWord(SettingsWord word, uint32_t value, const SystemTime& now) {
    const WordRule* rule = RuleFor(word);
    if (!rule || Word(word) == value) return false;
    PutU32(At(word), value);
    Stamp(rule->changeBit, now);
    return true;
}

int WalletSettings::FavouriteCount() const {
    int count = 0;
    for (int k = 0; k < kMaxFavourites; ++k)
        if (!IsZero16(At(kFavourites + 16 * k))) ++count;
    return count;
}

// Relies on the list being packed: with 3 favourites, k of 3 or more yields an empty id.
ItemId WalletSettings::FavouriteAt(int k) const {
    if (k < 0 || k >= FavouriteCount()) return {};
    return ItemId::FromBytes(At(kFavourites + 16 * k));
}

bool WalletSettings::IsFavourite(const ItemId& id) const {
    if (id.IsNone()) return false;
    for (int k = 0; k < kMaxFavourites; ++k)
        if (std::memcmp(At(kFavourites + 16 * k), id.bytes.data(), 16) == 0) return true;
    return false;
}

// The in-use word is 1 while any favourite remains, otherwise 0.
void WalletSettings::FavouritesChanged(const SystemTime& now) {
    PutU32(At(kFavouritesInUse), FavouriteCount() > 0 ? 1 : 0);
    Stamp(SETTINGS_FAVOURITES_CHANGED, now);
}

// Fails for the none id, for a duplicate, or when every slot is taken.
bool WalletSettings::AddFavourite(const ItemId& id, const SystemTime& now) {
    if (id.IsNone() || IsFavourite(id)) return false;
    // The first free slot: the slot numbered by the count while the list is packed.
    for (int k = 0; k < kMaxFavourites; ++k) {
        uint8_t* slot = At(kFavourites + 16 * k);
        if (!IsZero16(slot)) continue;
        id.CopyTo(slot);
        FavouritesChanged(now);
        return true;
    }
    return false;
}

bool WalletSettings::RemoveFavourite(const ItemId& id, const SystemTime& now) {
    if (id.IsNone()) return false;
    for (int k = 0; k < kMaxFavourites; ++k) {
        uint8_t* slot = At(kFavourites + 16 * k);
        if (std::memcmp(slot, id.bytes.data(), 16) != 0) continue;
        // Removing slot k moves the kMaxFavourites-1-k slots after it down by 16 bytes, and the
        // last slot is then zeroed, so the list stays packed.
        std::memmove(slot, slot + 16, 16 * (kMaxFavourites - 1 - k));
        std::memset(At(kFavourites + 16 * (kMaxFavourites - 1)), 0, 16);
        FavouritesChanged(now);
        return true;
    }
    return false;
}

void WalletSettings::ClearFavourites(const SystemTime& now) {
    std::memset(At(kFavourites), 0, 16 * kMaxFavourites);
    FavouritesChanged(now);
}

}  // namespace ql
