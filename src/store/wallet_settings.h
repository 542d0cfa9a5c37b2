// The wallet settings section (1756 bytes at offset 3224, plain): the default card display
// block, the wallet's own preferences and the favourites list.
#pragma once

#include <array>
#include <cstdint>

#include "base/time.h"
#include "store/item_id.h"
#include "store/record_file.h"
#include "store/wallet_layout.h"

namespace ql {

// Sixteen u32 words that say how a card is shown; a card keeps its own copy in its contents.
using DisplayBlock = std::array<uint32_t, 16>;

// Display block words the system interprets (colours are 0x00BBGGRR).
enum DisplayWord : int {
    DISPLAY_DATA_COLOUR = 2,
    DISPLAY_BACKGROUND_COLOUR = 3,
    DISPLAY_NAMES_COLOUR = 4,
    DISPLAY_ALWAYS_SHOW_PASSWORDS = 9,
    DISPLAY_TEXT_SIZE = 11,  // 8, 9 or 11
    DISPLAY_NAMES_BOLD = 12,
    DISPLAY_DATA_BOLD = 13,
};

// The single preference words of the section, by offset.
enum SettingsWord : uint32_t {
    SETTING_A = settings_layout::kSettingA,
    SETTING_B = settings_layout::kSettingB,
    SETTING_SECOND_SECURITY = settings_layout::kSecondSecurity,
    SETTING_AUTO_CLOSE_MINUTES = settings_layout::kAutoCloseMinutes,
    SETTING_C = settings_layout::kSettingC,
    SETTING_D = settings_layout::kSettingD,
    SETTING_FOLDER_TREE_COLOUR = settings_layout::kFolderTreeColour,
    SETTING_CARD_TREE_COLOUR = settings_layout::kCardTreeColour,
};

// Change bit of the favourites list.
inline constexpr uint32_t SETTINGS_FAVOURITES_CHANGED = 0x10000000;
inline constexpr int kMaxFavourites = 32;

// The display block of a wallet made today, as a new card gets it.
DisplayBlock DefaultDisplayBlock();

class WalletSettings {
  public:
    using Record = std::array<uint8_t, settings_layout::kSize>;

    // The defaults of a new wallet at `now`; valid and changed.
    void InitDefaults(const SystemTime& now);
    // Reads or writes the 1756 bytes; Read gives RECORD_BAD_FORMAT on a wrong magic.
    [[nodiscard]] int Read();
    [[nodiscard]] int Write();
    void Clear();

    SystemTime ChangeTime() const;
    uint32_t ChangeBits() const;

    DisplayBlock Display() const;
    uint32_t DisplayWordAt(int word) const;
    // Each setter stores only a different value, then sets its change bit, stamps the change
    // time and marks the section changed. False when nothing changed.
    bool SetDisplayWord(int word, uint32_t value, const SystemTime& now);
    uint32_t Word(SettingsWord word) const;
    bool SetWord(SettingsWord word, uint32_t value, const SystemTime& now);

    // Favourites: 32 slots, used slots packed at the front.
    int FavouriteCount() const;
    ItemId FavouriteAt(int k) const;  // none outside 0..count-1
    bool IsFavourite(const ItemId& id) const;
    bool AddFavourite(const ItemId& id, const SystemTime& now);
    bool RemoveFavourite(const ItemId& id, const SystemTime& now);
    void ClearFavourites(const SystemTime& now);

    // The record for in-place editing; mark it with MarkChanged afterwards.
    Record& MutableBytes() { return record_; }
    const Record& Bytes() const { return record_; }
    void MarkChanged() { changed = true; }

    RecordFile file{settings_layout::kSize};
    bool changed = false;

  private:
    void Stamp(uint32_t bit, const SystemTime& now);
    void FavouritesChanged(const SystemTime& now);
    uint8_t* At(uint32_t offset) { return record_.data() + offset; }
    const uint8_t* At(uint32_t offset) const { return record_.data() + offset; }

    Record record_{};
};

}  // namespace ql
