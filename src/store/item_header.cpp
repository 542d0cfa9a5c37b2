/*
 * Keeps an item's header as a raw byte record and reads or writes each field at its layout offset.
 * Setters go through Touch, which ORs in a change bit, stamps the modification time from the bound
 * clock and marks the header dirty. LoadRecord and ClearChangeBits reset that state. The name is
 * stored encrypted with the shared cipher key, so SetName and Rekey need a keyed key. Custom icon
 * bytes live padded in icon_, with their size, padding and MD5 in the record; PrepareForWrite
 * reconciles the two before a write.
 */
#include "store/item_header.h"

#include <algorithm>
#include <cstring>

#include "base/file.h"
#include "store/byte_order.h"
#include "store/md5.h"
#include "store/record_file.h"
#include "store/text_block.h"

namespace ql {

using namespace item_layout;

ItemHeader::ItemHeader(std::shared_ptr<const CipherKey> key, const Clock& clock)
    : key_(std::move(key)), clock_(&clock) {}

void ItemHeader::Bind(std::shared_ptr<const CipherKey> key, const Clock& clock) {
    key_ = std::move(key);
    clock_ = &clock;
}

bool ItemHeader::Rekey(std::shared_ptr<const CipherKey> key) {
    // The name is re-encrypted with the new key before key_ is replaced, so a failure leaves both
    // the old key and the old name.
    if (!key || !key->IsKeyed()) return false;
    // An all-zero name field stays zero rather than becoming an encrypted empty text.
    if (!AllZero(At(kName), kNameSize)) {
        const std::u16string name = GetName();
        if (!EncryptTextBlock(*key, name, kMaxItemNameLength, At(kName), kNameSize)) return false;
    }
    key_ = std::move(key);
    return true;
}

void ItemHeader::Touch(uint32_t bit) {
    // Bits accumulate: a name change followed by an icon change leaves 4 | 16 = 20.
    PutU32(At(kChangeBits), ChangeBits() | bit);
    PutTime(At(kModified), clock_->Now());
    dirty_ = true;
}

void ItemHeader::SetKindTag(ItemKind kind) {
    const Magic16& tag = kind == ITEM_CARD     ? kCardTag
                         : kind == ITEM_FOLDER ? kFolderTag
                                               : kFormsFolderTag;
    std::memcpy(At(kKindTag), tag.data(), tag.size());
    kind_ = kind;
}

void ItemHeader::Init(ItemKind kind, const ItemId& parent) {
    SetKindTag(kind);
    // Without BindIds, a default ItemIdTaken is used for the new id.
    NewItemId(*clock_, idTaken_ ? *idTaken_ : ItemIdTaken{}).CopyTo(At(kId));
    parent.CopyTo(At(kParentId));
    PutU32(At(kChangeBits), 0);
    const SystemTime now = clock_->Now();
    PutTime(At(kCreated), now);
    PutTime(At(kModified), now);
    PutU32(At(kReserved), 0xFFFFFFFF);
    loaded_ = true;
    // Bits were zeroed just above, so a new header ends with change bits exactly 1, marked dirty.
    Touch(ITEM_CREATED);
}

void ItemHeader::InitCard(const ItemId& parent) {
    record_.fill(0);
    icon_.clear();
    Init(ITEM_CARD, parent);
}

void ItemHeader::ReinitCard(const ItemId& parent) {
    // A copy becomes a live card of its own: no tombstone state, no inherited change bits.
    PutU32(At(kDeleted), 0);
    std::memset(At(kDeletedAt), 0, 16);
    // Init does not clear the record or icon_, so the name, icon and default form carry over into
    // the new card.
    Init(ITEM_CARD, parent);
}

void ItemHeader::InitFolder(const ItemId& parent, bool formsFolder) {
    record_.fill(0);
    icon_.clear();
    // A forms folder gets a none parent whatever `parent` holds.
    Init(formsFolder ? ITEM_FORMS_FOLDER : ITEM_FOLDER, formsFolder ? ItemId{} : parent);
}

std::u16string ItemHeader::GetName() const {
    std::u16string name;
    GetName(name);
    return name;
}

void ItemHeader::GetName(std::u16string& name) const {
    name.clear();
    // Without a key the name stays empty.
    if (key_) DecryptTextBlock(*key_, At(kName), kNameSize, kMaxItemNameLength, name);
}

bool ItemHeader::SetName(std::optional<std::u16string_view> text) {
    if (!key_ || !key_->IsKeyed()) return false;
    if (!text) {
        // Emptying a name that is already empty touches nothing.
        if (AllZero(At(kName), kNameSize)) return true;
        std::memset(At(kName), 0, kNameSize);
        Touch(ITEM_NAME_CHANGED);
        return true;
    }
    // Cut to 255 units before the comparison, so a longer text whose first 255 units match counts
    // as unchanged.
    const std::u16string_view name = text->substr(0, kMaxItemNameLength);
    // An empty text over an all-zero field still fails this test, so it is encrypted and touched.
    if (!AllZero(At(kName), kNameSize) && GetName() == name) return true;
    if (!EncryptTextBlock(*key_, name, kMaxItemNameLength, At(kName), kNameSize)) return false;
    Touch(ITEM_NAME_CHANGED);
    return true;
}

void ItemHeader::DropIcon() {
    icon_.clear();
    std::memset(At(kIconSize), 0, kContentsSize - kIconSize);  // size, padding, MD5, zero word
}

void ItemHeader::SetIcon(uint32_t number) {
    // The change bit is set only when the number differs, but the number is stored and the bytes
    // dropped in every case.
    if (number != Icon()) Touch(ITEM_ICON_CHANGED);
    PutU32(At(kIcon), number);
    // Setting ICON_CUSTOM keeps any bytes; without bytes, HasCustomIcon stays false.
    if (number != ICON_CUSTOM) DropIcon();
}

void ItemHeader::SetCustomIcon(std::span<const uint8_t> bytes) {
    // Touched even when the bytes are empty and the icon becomes 0.
    Touch(ITEM_ICON_CHANGED);
    if (bytes.empty()) {
        PutU32(At(kIcon), 0);
        DropIcon();
        return;
    }
    const uint32_t count = static_cast<uint32_t>(bytes.size());
    icon_.assign(bytes.begin(), bytes.end());
    // Stored padded; the record keeps the padded size and the padding count, so CustomIconBytes
    // can trim it. The MD5 covers only the unpadded bytes.
    icon_.resize(PaddedSize(count), 0);
    PutU32(At(kIcon), ICON_CUSTOM);
    PutU32(At(kIconSize), PaddedSize(count));
    PutU32(At(kIconPadding), PaddingFor(count));
    const Md5Bytes md5 = Md5Digest(bytes.data(), bytes.size());
    std::memcpy(At(kIconMd5), md5.data(), md5.size());
    PutU32(At(kIconZero), 0);
}

bool ItemHeader::SetCustomIconFromFile(const std::u16string& path) {
    File file;
    if (file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None)
        return false;
    const int64_t size = file.Size();
    // Empty files and files larger than 0x7FFFFFF0 bytes are refused.
    if (size <= 0 || size > 0x7FFFFFF0) return false;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.Read(bytes.data(), bytes.size()) != RECORD_OK) return false;
    SetCustomIcon(bytes);
    return true;
}

bool ItemHeader::SetParent(const ItemId& parent) {
    // A forms folder never moves, and only a plain folder may sit at the top level.
    if (kind_ == ITEM_FORMS_FOLDER) return false;
    if (parent.IsNone() && kind_ != ITEM_FOLDER) return false;
    parent.CopyTo(At(kParentId));
    Touch(ITEM_PARENT_CHANGED);
    return true;
}

void ItemHeader::SetDeleted(bool deleted) {
    PutU32(At(kDeleted), deleted ? 1 : 0);
    // Unmarking keeps the old deletion time.
    if (deleted) PutTime(At(kDeletedAt), clock_->Now());
    Touch(ITEM_DELETED_CHANGED);
}

void ItemHeader::SetDefaultForm(const ItemId& form) {
    form.CopyTo(At(kDefaultForm));
    Touch(ITEM_DEFAULT_FORM_CHANGED);
}

void ItemHeader::ClearChangeBits() {
    PutU32(At(kChangeBits), 0);
    // The modification time is still brought to now.
    PutTime(At(kModified), clock_->Now());
    dirty_ = false;
}

void ItemHeader::ClearIds() {
    std::memset(At(kId), 0, 32);  // id and parent
    std::memset(At(kDefaultForm), 0, 16);
}

ItemId ItemHeader::Id() const { return ItemId::FromBytes(At(kId)); }
ItemId ItemHeader::ParentId() const { return ItemId::FromBytes(At(kParentId)); }
ItemId ItemHeader::DefaultForm() const { return ItemId::FromBytes(At(kDefaultForm)); }
uint32_t ItemHeader::ChangeBits() const { return GetU32(At(kChangeBits)); }
SystemTime ItemHeader::Created() const { return GetTime(At(kCreated)); }
SystemTime ItemHeader::Modified() const { return GetTime(At(kModified)); }
SystemTime ItemHeader::DeletedAt() const { return GetTime(At(kDeletedAt)); }
bool ItemHeader::IsDeleted() const { return GetU32(At(kDeleted)) != 0; }
uint32_t ItemHeader::Icon() const { return GetU32(At(kIcon)); }

std::span<const uint8_t> ItemHeader::CustomIconBytes() const {
    if (icon_.empty()) return {};
    uint32_t padding = GetU32(At(kIconPadding));
    // Padding outside 1-4 or larger than the stored bytes counts as 0, so all stored bytes are
    // returned; padding 3 on 8 stored bytes returns the first 5.
    if (padding < 1 || padding > 4 || padding > icon_.size()) padding = 0;  // count unknown
    return std::span<const uint8_t>(icon_).first(icon_.size() - padding);
}

uint32_t ItemHeader::ContentsSize() const { return GetU32(At(kContentsSize)); }
void ItemHeader::SetContentsSize(uint32_t size) { PutU32(At(kContentsSize), size); }

int ItemHeader::LoadRecord(std::span<const uint8_t, kSize> bytes) {
    const auto tagIs = [&](const Magic16& tag) {
        return std::memcmp(bytes.data() + kKindTag, tag.data(), tag.size()) == 0;
    };
    const ItemKind kind = tagIs(kCardTag)          ? ITEM_CARD
                          : tagIs(kFolderTag)      ? ITEM_FOLDER
                          : tagIs(kFormsFolderTag) ? ITEM_FORMS_FOLDER
                                                   : ITEM_NONE;
    // An unknown tag is rejected before anything is copied, so the header stays as it was.
    if (kind == ITEM_NONE) return RECORD_BAD_FORMAT;
    std::memcpy(record_.data(), bytes.data(), kSize);
    kind_ = kind;
    // Icon bytes arrive separately, so LoadIconBytes must come after LoadRecord or they are
    // cleared here.
    icon_.clear();
    loaded_ = true;
    dirty_ = false;
    return RECORD_OK;
}

void ItemHeader::PrepareForWrite(uint32_t contentsSize) {
    // Icon bytes read from the file stay with their header, whatever its icon number: the
    // record keeps its size, so it can still be rewritten in place. SetIcon drops them.
    if (icon_.empty()) {
        if (Icon() == ICON_CUSTOM) PutU32(At(kIcon), 0);
        DropIcon();
    }
    // A header without change bits gets ITEM_CREATED and a fresh modification time.
    if (ChangeBits() == 0) Touch(ITEM_CREATED);
    SetContentsSize(contentsSize);
    PutU32(At(kContentsZero), 0);
}

// The icon adds its padded size, the same count the record stores at kIconSize.
uint32_t ItemHeader::HeaderBytes() const { return kSize + static_cast<uint32_t>(icon_.size()); }

}  // namespace ql
