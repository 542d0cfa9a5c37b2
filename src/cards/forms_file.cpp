/*
 * Writes and reads forms files: a fixed-size FormsFileHeader followed by one card record handled
 * with the fixed FormsFileKey. WriteFormsFile works on a copy of the card whose ids are cleared,
 * whose name is stored again under that key and whose data may be left out; ReadFormsFile and
 * PeekFormsFile share ReadHeaderAndCard, and only ReadFormsFile then binds the card to the
 * wallet's data key.
 */
#include "cards/forms_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/byte_order.h"
#include "store/item_io.h"
#include "store/record_file.h"
#include "store/wallet.h"

namespace ql {

using namespace forms_file_layout;

namespace {

// Zeroing the whole area first means shorter text is followed by zeros; longer text is cut to
// maxChars characters of two bytes each.
void PutText(uint8_t* area, std::size_t areaSize, std::size_t maxChars, std::u16string_view text) {
    std::memset(area, 0, areaSize);
    const std::size_t n = std::min(text.size(), maxChars);
    for (std::size_t i = 0; i < n; ++i) PutU16(area + 2 * i, text[i]);
}

std::u16string GetText(const uint8_t* area, std::size_t maxChars) {
    std::u16string text;
    // Stops at the first zero character or after maxChars, so a full area without a terminator
    // still gives maxChars characters.
    for (std::size_t i = 0; i < maxChars; ++i) {
        const char16_t c = GetU16(area + 2 * i);
        if (c == 0) break;
        text += c;
    }
    return text;
}

// Reads the header and the card record under the forms-file key.
bool ReadHeaderAndCard(CardRecord& card, File& file, FormsFileHeader& header, const Clock& clock) {
    std::size_t done = 0;
    // A short read, a wrong signature or a wrong version fails before any record is read.
    if (file.Read(header.Raw().data(), kSize, &done) != RECORD_OK || done != kSize) return false;
    if (!header.IsValid()) return false;
    try {
        // The header is bound to the forms-file key before ReadCard, which reads with that
        // header's key.
        card.Header().Bind(FormsFileKey(), clock);
        RecordFile records;
        records.Attach(&file);
        return ReadCard(records, card, *card.Header().Key()) == RECORD_OK;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Binds the header to another key and stores its name again under it, marking it changed.
bool RekeyName(ItemHeader& item, std::shared_ptr<const CipherKey> key, const Clock& clock) {
    const std::u16string name = item.GetName();
    // The name is taken before Bind so that it can be stored again under the new key.
    item.Bind(std::move(key), clock);
    if (!item.SetName(std::nullopt)) return false;
    // An empty name stays cleared and counts as success.
    return name.empty() || item.SetName(name);
}

// What a form shared without its data keeps: names, types, lists, colours and the display;
// every value, the background image, the sound and the attachments stay behind.
void LeaveOutData(CardRecord& card) {
    for (int i = 0; i < card.FieldCount(); ++i) card.FieldAt(i)->SetValue(u"");  // date/time too
    card.RemoveImage();
    card.RemoveSound();
    for (int slot = 0; slot < CardRecord::kAttachmentSlots; ++slot)
        (void)card.RemoveAttachment(slot);
}

}  // namespace

std::shared_ptr<const CipherKey> FormsFileKey() {
    auto key = std::make_shared<CipherKey>();
    (void)key->SetKeyFromText(kFormsFileKeyText);
    return key;
}

void FormsFileHeader::Stamp(const SystemTime& written) {
    // Zeroing the area first leaves the bytes after the signature's terminating zero at zero.
    std::memset(bytes_.data() + kSignature, 0, kSignatureSize);
    std::memcpy(bytes_.data() + kSignature, kSignatureText, sizeof kSignatureText);
    PutU32(bytes_.data() + kVersion, kVersionNumber);
    PutTime(bytes_.data() + kWritten, written);
}

void FormsFileHeader::SetDescription(std::u16string_view text) {
    PutText(bytes_.data() + kDescription, kDescriptionSize, kMaxDescription, text);
}

void FormsFileHeader::SetAuthor(std::u16string_view text) {
    PutText(bytes_.data() + kAuthor, kAuthorSize, kMaxAuthor, text);
}

std::u16string FormsFileHeader::Description() const {
    return GetText(bytes_.data() + kDescription, kMaxDescription);
}

std::u16string FormsFileHeader::Author() const {
    return GetText(bytes_.data() + kAuthor, kMaxAuthor);
}

SystemTime FormsFileHeader::Written() const { return GetTime(bytes_.data() + kWritten); }

bool FormsFileHeader::IsValid() const {
    // The signature and its terminating zero; what follows the zero is not looked at.
    return std::memcmp(bytes_.data() + kSignature, kSignatureText, sizeof kSignatureText) == 0 &&
           GetU32(bytes_.data() + kVersion) == kVersionNumber;
}

int WriteFormsFile(const CardRecord& card, File& file, bool excludeData, std::u16string_view author,
                   std::u16string_view description, const Clock& clock) {
    if (!card.Header().IsLoaded() || card.Header().Kind() != ITEM_CARD || !file.IsOpen())
        return FORMS_WRITE_NO_CARD;
    try {
        // Only the copy changes, so the caller's card keeps its ids, key and data.
        CardRecord copy(card);
        copy.Header().ClearIds();
        // When the name cannot be stored again, the write ends with FORMS_WRITE_NO_CARD before the
        // file is touched.
        if (!RekeyName(copy.Header(), FormsFileKey(), clock)) return FORMS_WRITE_NO_CARD;
        if (excludeData) LeaveOutData(copy);

        FormsFileHeader header;
        header.Stamp(clock.Now());
        header.SetDescription(description);
        header.SetAuthor(author);
        // The header comes first; ReadHeaderAndCard expects exactly kSize header bytes before the
        // record.
        if (file.Write(header.Raw().data(), kSize) != RECORD_OK) return FORMS_WRITE_HEADER_FAILED;

        RecordFile records;
        records.Attach(&file);
        return WriteCard(records, copy, *copy.Header().Key());
    } catch (const std::bad_alloc&) {
        return RECORD_FAILED;
    }
}

bool ReadFormsFile(CardRecord& card, File& file, FormsFileHeader& header, const Wallet& wallet) {
    // A wallet without a keyed data key refuses the file before anything is read.
    if (!wallet.DataKey() || !wallet.DataKey()->IsKeyed()) return false;
    if (!ReadHeaderAndCard(card, file, header, wallet.ClockRef())) return false;
    // ReinitCard with an empty ItemId resets the card's identity before Rekey binds it to the
    // wallet's data key; the answer is Rekey's.
    card.Header().ReinitCard(ItemId{});
    return card.Header().Rekey(wallet.DataKey());
}

bool PeekFormsFile(CardRecord& card, File& file, FormsFileHeader& header, std::u16string& name) {
    // The local clock stands in for a wallet's, so a file can be previewed with no wallet open.
    if (!ReadHeaderAndCard(card, file, header, LocalClock())) return false;
    name = card.Header().GetName();
    return true;
}

}  // namespace ql
