// ItemHeader: one card, folder or forms folder as its 748-byte header record holds it, with the
// custom icon bytes that follow the record and the key that encrypts its name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "store/cipher.h"
#include "store/item_id.h"
#include "store/record_file.h"
#include "store/wallet_layout.h"

namespace ql {

enum ItemKind : uint32_t {
    ITEM_NONE = 0,
    ITEM_CARD = 1,
    ITEM_FOLDER = 2,
    ITEM_FORMS_FOLDER = 3,
};

// Change bits of an item header.
enum ItemChange : uint32_t {
    ITEM_CREATED = 1,
    ITEM_PARENT_CHANGED = 2,
    ITEM_NAME_CHANGED = 4,
    ITEM_DELETED_CHANGED = 8,
    ITEM_ICON_CHANGED = 16,
    ITEM_CONTENTS_CHANGED = 32,
    ITEM_DEFAULT_FORM_CHANGED = 64,
};

// The icon number of an item that carries its own icon bytes.
inline constexpr uint32_t ICON_CUSTOM = 0xFFFFFFFF;
// Longest name of a card, folder or forms folder, in UTF-16 units.
inline constexpr std::size_t kMaxItemNameLength = 255;

class ItemHeader {
  public:
    using Record = std::array<uint8_t, item_layout::kSize>;

    // An empty header; `key` decrypts and encrypts the name, `clock` stamps the changes.
    explicit ItemHeader(std::shared_ptr<const CipherKey> key = nullptr,
                        const Clock& clock = LocalClock());
    void Bind(std::shared_ptr<const CipherKey> key, const Clock& clock);
    // Moves the header to another key, keeping its name readable (re-encrypted, no change bit):
    // for a card read from a file with one key and saved into a wallet with another.
    bool Rekey(std::shared_ptr<const CipherKey> key);
    const std::shared_ptr<const CipherKey>& Key() const { return key_; }
    const Clock& ClockRef() const { return *clock_; }
    // Who answers whether a new identifier already names an item: the wallet the header
    // belongs to. Without it only the process's previous identifier is avoided.
    void BindIds(std::shared_ptr<const ItemIdTaken> taken) { idTaken_ = std::move(taken); }

    // A new card in `parent`: fresh id and times, change bit 1.
    void InitCard(const ItemId& parent);
    // Turns a copy into a new card in `parent`: new id and times, keeps name, icon, default form.
    void ReinitCard(const ItemId& parent);
    // A new folder in `parent`, or the forms folder (which never has a parent).
    void InitFolder(const ItemId& parent, bool formsFolder);

    // The decrypted name; empty when there is none or the key is not set.
    std::u16string GetName() const;
    // The same into `name`, whose storage is reused (the search reads every card's name).
    void GetName(std::u16string& name) const;
    // Stores at most 255 characters encrypted (none empties the name). Nothing changes when the
    // name is already this text. False when the key is not set.
    bool SetName(std::optional<std::u16string_view> text);

    // A built-in icon number; drops custom icon bytes.
    void SetIcon(uint32_t number);
    // The item's own icon: bytes stored zero-padded with their MD5; no bytes gives icon 0.
    void SetCustomIcon(std::span<const uint8_t> bytes);
    // Reads a whole file as the custom icon; false when it cannot be read.
    bool SetCustomIconFromFile(const std::u16string& path);
    // Moves the item; none (top level) is accepted only for plain folders, a forms folder keeps
    // no parent. Returns whether the parent was set.
    bool SetParent(const ItemId& parent);
    // Marks or unmarks the item as a tombstone; marking stamps the deletion time.
    void SetDeleted(bool deleted);
    void SetDefaultForm(const ItemId& form);
    // Change bits to 0, last change now, not dirty.
    void ClearChangeBits();
    // The card's contents changed: change bit 32 and the time of the change.
    void MarkContentsChanged() { Touch(ITEM_CONTENTS_CHANGED); }
    // Zeroes id, parent and default form (for a form written into an exchange file).
    void ClearIds();

    ItemKind Kind() const { return kind_; }
    ItemId Id() const;
    ItemId ParentId() const;
    ItemId DefaultForm() const;
    uint32_t ChangeBits() const;
    SystemTime Created() const;
    SystemTime Modified() const;
    SystemTime DeletedAt() const;
    bool IsDeleted() const;
    uint32_t Icon() const;
    // Whether the item shows its own icon bytes.
    bool HasCustomIcon() const { return Icon() == ICON_CUSTOM && !icon_.empty(); }
    // The custom icon's bytes without padding, and with it (as stored).
    std::span<const uint8_t> CustomIconBytes() const;
    const std::vector<uint8_t>& PaddedIconBytes() const { return icon_; }

    // --- The file side: the raw record and its bookkeeping ---
    const Record& Bytes() const { return record_; }
    uint32_t ContentsSize() const;
    void SetContentsSize(uint32_t size);
    // Takes a record read from a file; RECORD_BAD_FORMAT when the kind tag is none of the three.
    [[nodiscard]] int LoadRecord(std::span<const uint8_t, item_layout::kSize> bytes);
    // Takes the padded icon bytes read after the record.
    void LoadIconBytes(std::vector<uint8_t> padded) { icon_ = std::move(padded); }
    // Brings the record into its written form: without icon bytes the icon fields are zero
    // (and a custom icon number becomes 0), an unchanged header gets change bit 1 and a fresh
    // change time, contents size as given. Icon bytes are written whenever the header holds
    // them, so the record's size never changes under a rename, move or delete.
    void PrepareForWrite(uint32_t contentsSize);
    // The record's size in the file before the card contents: header plus icon bytes.
    uint32_t HeaderBytes() const;

    bool IsLoaded() const { return loaded_; }
    bool IsDirty() const { return dirty_; }
    void MarkWritten() { dirty_ = false; }

  private:
    void Touch(uint32_t bit);
    void Init(ItemKind kind, const ItemId& parent);
    void SetKindTag(ItemKind kind);
    void DropIcon();
    uint8_t* At(uint32_t offset) { return record_.data() + offset; }
    const uint8_t* At(uint32_t offset) const { return record_.data() + offset; }

    Record record_{};
    ItemKind kind_ = ITEM_NONE;
    std::vector<uint8_t> icon_;  // padded, as stored after the record
    std::shared_ptr<const CipherKey> key_;
    const Clock* clock_;
    std::shared_ptr<const ItemIdTaken> idTaken_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace ql
