/*
 * Holds a card's parts and tracks whether any of them changed since the last load or save. Edits
 * to the card go through Touch, mostly only when something really changes, while edits inside a
 * field are tracked by the field itself. IsChanged asks the card's flag, the header and each
 * field, and ClearChanged resets all three. Fields are owned through unique pointers, so copying a
 * card copies every field. Attachment slots may have gaps.
 */
#include "store/card_record.h"

#include <algorithm>

namespace ql {

// Members start from their defaults and are then replaced through the assignment below.
CardRecord::CardRecord(const CardRecord& other) { *this = other; }

CardRecord& CardRecord::operator=(const CardRecord& other) {
    if (this == &other) return *this;
    header_ = other.header_;
    display_ = other.display_;
    fields_.clear();
    // Each field is copied into a new object, so the two cards share none.
    for (const auto& field : other.fields_) fields_.push_back(std::make_unique<CardField>(*field));
    image_ = other.image_;
    sound_ = other.sound_;
    attachments_ = other.attachments_;
    loaded = other.loaded;
    changed_ = other.changed_;
    return *this;
}

void CardRecord::SetDisplay(const DisplayBlock& display) {
    if (display == display_) return;
    display_ = display;
    Touch();
}

void CardRecord::SetDisplayWord(int word, uint32_t value) {
    if (word < 0 || word >= 16 || display_[word] == value) return;
    display_[word] = value;
    Touch();
}

CardField* CardRecord::FieldAt(int i) {
    return i >= 0 && i < FieldCount() ? fields_[i].get() : nullptr;
}

const CardField* CardRecord::FieldAt(int i) const {
    return i >= 0 && i < FieldCount() ? fields_[i].get() : nullptr;
}

CardField* CardRecord::InsertField(CardField field, int position) {
    if (FieldCount() >= kMaxFields) return nullptr;
    // Example: with 3 fields, a position of 7 or -1 becomes 3 and the field is appended.
    if (position < 0 || position > FieldCount()) position = FieldCount();
    auto it =
        fields_.insert(fields_.begin() + position, std::make_unique<CardField>(std::move(field)));
    Touch();
    return it->get();
}

CardField* CardRecord::NewField(uint32_t type, int position) {
    CardField field;
    // The type is only changed when it differs from a new field's default, and only afterwards is
    // the field marked as created.
    if (type != field.Type()) field.ChangeType(type);
    field.MarkChanged(FIELD_CHANGE_CREATED);
    return InsertField(std::move(field), position);
}

CardField* CardRecord::DuplicateField(int i) {
    const CardField* source = FieldAt(i);
    return source ? InsertField(*source, i + 1) : nullptr;
}

bool CardRecord::RemoveField(int i) {
    if (!FieldAt(i)) return false;
    fields_.erase(fields_.begin() + i);
    Touch();
    return true;
}

void CardRecord::RemoveAllFields() {
    if (fields_.empty()) return;
    fields_.clear();
    Touch();
}

bool CardRecord::MoveFieldUp(int i) {
    if (i <= 0 || i >= FieldCount()) return false;
    std::swap(fields_[i - 1], fields_[i]);
    Touch();
    return true;
}

bool CardRecord::MoveFieldDown(int i) {
    if (i < 0 || i + 1 >= FieldCount()) return false;
    std::swap(fields_[i], fields_[i + 1]);
    Touch();
    return true;
}

bool CardRecord::MoveFieldToTop(int i) {
    if (!FieldAt(i)) return false;
    // Moves field i to the front while the others keep their order: [A,B,C,D] with i 2 gives
    // [C,A,B,D]. A field already at the front changes nothing.
    std::rotate(fields_.begin(), fields_.begin() + i, fields_.begin() + i + 1);
    if (i > 0) Touch();
    return true;
}

bool CardRecord::MoveFieldToEnd(int i) {
    if (!FieldAt(i)) return false;
    // [A,B,C,D] with i 1 gives [A,C,D,B]. When i is already the last field, nothing moves and no
    // change is recorded.
    std::rotate(fields_.begin() + i, fields_.begin() + i + 1, fields_.end());
    if (i + 1 < FieldCount()) Touch();
    return true;
}

// Setting an image always counts as a change, even when the same image is set again.
void CardRecord::SetImage(CardImage image) {
    image_ = std::move(image);
    Touch();
}

void CardRecord::RemoveImage() {
    if (!image_) return;
    image_.reset();
    Touch();
}

void CardRecord::SetSound(CardSound sound) {
    sound_ = std::move(sound);
    Touch();
}

void CardRecord::RemoveSound() {
    if (!sound_) return;
    sound_.reset();
    Touch();
}

int CardRecord::AttachmentCount() const {
    return static_cast<int>(std::count_if(attachments_.begin(), attachments_.end(),
                                          [](const auto& slot) { return slot.has_value(); }));
}

const CardAttachment* CardRecord::AttachmentAt(int slot) const {
    if (slot < 0 || slot >= kAttachmentSlots || !attachments_[slot]) return nullptr;
    return &*attachments_[slot];
}

int CardRecord::FreeAttachmentSlot() const {
    for (int slot = 0; slot < kAttachmentSlots; ++slot)
        if (!attachments_[slot]) return slot;
    return -1;
}

// Fills the first free slot. Removing an attachment leaves the others in their slots, and a later
// add fills the gap.
int CardRecord::AddAttachment(CardAttachment attachment) {
    const int slot = FreeAttachmentSlot();
    if (slot < 0) return -1;
    attachments_[slot] = std::move(attachment);
    Touch();
    return slot;
}

bool CardRecord::RemoveAttachment(int slot) {
    if (!AttachmentAt(slot)) return false;
    attachments_[slot].reset();
    Touch();
    return true;
}

bool CardRecord::IsChanged() const {
    if (changed_ || header_.IsDirty()) return true;
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const auto& field) { return field->Changes() != 0; });
}

void CardRecord::ClearChanged() {
    changed_ = false;
    header_.MarkWritten();
    for (auto& field : fields_) field->ClearChanges();
}

}  // namespace ql
