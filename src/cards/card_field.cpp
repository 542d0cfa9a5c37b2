/*
 * Implements CardField, which keeps the type, both colours and the date/time inside the 72-byte
 * header as little-endian words and raw SYSTEMTIME bytes, and holds the name, value and list
 * entries beside it. Each setter compares before it writes and ORs a FieldChange bit into changes_
 * only when something differs, so the bits record which parts were edited. Setting a date/time
 * drops the text value, and setting an empty value zeroes both the text and the date/time.
 */
#include "cards/card_field.h"

#include <algorithm>
#include <cstring>

#include "base/ui_string.h"

namespace ql {
namespace {

constexpr int kStringChecked = 20204;
constexpr int kStringUnchecked = 20205;

}  // namespace

bool IsDateType(uint32_t type) {
    return type == QLF_DATE || type == QLF_TIME || type == QLF_DATETIME;
}

CardField::CardField() { SetType(QLF_DEFAULT); }

uint32_t CardField::HeaderWord(std::size_t offset) const {
    // A word must fit wholly in the header: offset 68 reads bytes 68..71, while 69 or more returns
    // 0 (and the setter below writes nothing).
    if (offset > kFieldHeaderSize - 4) return 0;
    // The byte at `offset` is the lowest of the word, matching the little-endian layout of the
    // file.
    return uint32_t(header_[offset]) | uint32_t(header_[offset + 1]) << 8 |
           uint32_t(header_[offset + 2]) << 16 | uint32_t(header_[offset + 3]) << 24;
}

void CardField::SetHeaderWord(std::size_t offset, uint32_t value) {
    if (offset > kFieldHeaderSize - 4) return;
    for (int i = 0; i < 4; ++i) header_[offset + i] = uint8_t(value >> (8 * i));
}

void CardField::ChangeType(uint32_t type, std::u16string_view yesLabel,
                           std::u16string_view noLabel) {
    // Only a move across the date/non-date boundary drops the value: DATE to TIME keeps the
    // date/time, URL to EMAIL keeps the text.
    if (IsDateType(type) != IsDateType(Type())) {
        value_.clear();
        ClearDateTime();
    }
    SetType(type);
    if (type == QLF_YESNO) {
        // If either label is missing, both are replaced by the check-box strings, so a yes/no list
        // never mixes given and default labels.
        if (yesLabel.empty() || noLabel.empty()) {
            yesLabel = UiString(kStringChecked);
            noLabel = UiString(kStringUnchecked);
        }
        ClearEntries();
        (void)AddEntry(yesLabel);
        (void)AddEntry(noLabel);
    }
    // The type bit is set even when the new code equals the old one.
    changes_ |= FIELD_CHANGE_TYPE;
}

void CardField::SetName(std::u16string_view name) {
    if (name == name_) return;
    name_.assign(name);
    changes_ |= FIELD_CHANGE_NAME;
}

void CardField::SetValue(std::u16string_view value) {
    if (value.empty()) {
        // Clearing a field that holds nothing is no change: committing an empty editor must not
        // make an untouched card look edited.
        if (value_.empty() && DateTime() == SystemTime{}) return;
        // The date bit is added only if a date/time was actually stored; the value bit is set in
        // every clearing case, even when only the date/time was non-empty.
        if (DateTime() != SystemTime{}) changes_ |= FIELD_CHANGE_DATE_TIME;
        value_.clear();
        std::memset(header_.data() + FIELD_DATE_TIME, 0, sizeof(SystemTime));
        changes_ |= FIELD_CHANGE_VALUE;
        return;
    }
    if (value == value_) return;
    value_.assign(value);
    changes_ |= FIELD_CHANGE_VALUE;
}

SystemTime CardField::DateTime() const {
    SystemTime t;
    std::memcpy(&t, header_.data() + FIELD_DATE_TIME, sizeof t);
    return t;
}

void CardField::SetDateTime(const SystemTime& time) {
    // An equal time is a no-op only when no text is left; otherwise it still writes, so that the
    // text is dropped.
    if (time == DateTime() && value_.empty()) return;
    std::memcpy(header_.data() + FIELD_DATE_TIME, &time, sizeof time);
    value_.clear();
    changes_ |= FIELD_CHANGE_DATE_TIME;
}

void CardField::ClearDateTime() {
    if (DateTime() == SystemTime{}) return;
    std::memset(header_.data() + FIELD_DATE_TIME, 0, sizeof(SystemTime));
    changes_ |= FIELD_CHANGE_DATE_TIME;
}

bool CardField::AddEntry(std::u16string_view entry) {
    // Refused once 128 entries are stored, and for an empty entry.
    if (entry.empty() || entries_.size() >= kMaxListEntries) return false;
    std::u16string text(entry);
    // A "^" inside an entry would split it into two entries when ListText is read back by
    // SetListFromText.
    std::replace(text.begin(), text.end(), kListSeparator, u' ');
    entries_.push_back(std::move(text));
    changes_ |= FIELD_CHANGE_LIST;
    return true;
}

void CardField::ClearEntries() {
    if (entries_.empty()) return;
    entries_.clear();
    changes_ |= FIELD_CHANGE_LIST;
}

void CardField::SetListFromText(std::u16string_view text) {
    ClearEntries();
    while (!text.empty()) {
        // npos makes substr take the rest; empty pieces are refused by AddEntry, so "a^^b" gives
        // the entries a and b, and a trailing "^" ends the loop.
        const std::size_t cut = text.find(kListSeparator);
        (void)AddEntry(text.substr(0, cut));
        if (cut == std::u16string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
}

std::u16string CardField::ListText() const {
    std::u16string text;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // AddEntry never stores an empty entry, so {a, b} becomes "a^b" with no stray separators.
        if (entries_[i].empty()) continue;
        text += entries_[i];
        if (i + 1 < entries_.size()) text += kListSeparator;
    }
    return text;
}

}  // namespace ql
