// CardRecord: the loaded contents of one card: its header, display block, fields, background
// image, sound and attachment slots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cards/card_field.h"
#include "store/card_media.h"
#include "store/item_header.h"
#include "store/wallet_settings.h"

namespace ql {

class CardRecord {
  public:
    static constexpr int kMaxFields = 255;
    static constexpr int kAttachmentSlots = 10;

    CardRecord() = default;
    explicit CardRecord(ItemHeader header) : header_(std::move(header)) {}
    CardRecord(const CardRecord& other);
    CardRecord& operator=(const CardRecord& other);
    CardRecord(CardRecord&&) noexcept = default;
    CardRecord& operator=(CardRecord&&) noexcept = default;

    ItemHeader& Header() { return header_; }
    const ItemHeader& Header() const { return header_; }

    const DisplayBlock& Display() const { return display_; }
    void SetDisplay(const DisplayBlock& display);
    void SetDisplayWord(int word, uint32_t value);

    // --- Fields, at most 255 ---
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    CardField* FieldAt(int i);  // none outside the list
    const CardField* FieldAt(int i) const;
    // Inserts at `position` (-1 or past the end: appends); none when 255 fields are held.
    CardField* InsertField(CardField field, int position = -1);
    // A new field of the type (a yes/no field gets its two entries), inserted at `position`.
    CardField* NewField(uint32_t type, int position = -1);
    // Inserts a copy of field i after it.
    CardField* DuplicateField(int i);
    bool RemoveField(int i);
    void RemoveAllFields();
    bool MoveFieldUp(int i);
    bool MoveFieldDown(int i);
    bool MoveFieldToTop(int i);
    bool MoveFieldToEnd(int i);

    // --- Background image and sound ---
    const std::optional<CardImage>& Image() const { return image_; }
    void SetImage(CardImage image);
    void RemoveImage();
    const std::optional<CardSound>& Sound() const { return sound_; }
    void SetSound(CardSound sound);
    void RemoveSound();

    // --- Attachment slots; a slot is used when it holds data ---
    int AttachmentCount() const;
    const CardAttachment* AttachmentAt(int slot) const;  // none for an empty slot
    bool CanAddAttachment() const { return AttachmentCount() < kAttachmentSlots; }
    int FreeAttachmentSlot() const;  // -1 when all are used
    // Puts the attachment into the first free slot; its slot, or -1 when all are used.
    int AddAttachment(CardAttachment attachment);
    bool RemoveAttachment(int slot);

    // Changed since loaded or saved: the fields, display, image, sound, attachments or header.
    bool IsChanged() const;
    // Forgets all changes (after a load or a save).
    void ClearChanged();

    bool loaded = false;

  private:
    void Touch() { changed_ = true; }

    ItemHeader header_;
    DisplayBlock display_ = DefaultDisplayBlock();
    std::vector<std::unique_ptr<CardField>> fields_;
    std::optional<CardImage> image_;
    std::optional<CardSound> sound_;
    std::array<std::optional<CardAttachment>, kAttachmentSlots> attachments_;
    bool changed_ = false;
};

}  // namespace ql
