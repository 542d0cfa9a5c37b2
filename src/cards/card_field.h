// One field of a card or form: a 72-byte fixed header exactly as a field chunk of the wallet
// file carries it, the name, the value, the selection list entries and the change bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"

namespace ql {

// Field type codes. 2 and 14 are accepted and treated as text but never offered.
enum FieldType : uint32_t {
    QLF_DEFAULT = 1,
    QLF_URL = 3,
    QLF_LINK = 4,
    QLF_EMAIL = 5,
    QLF_TEL = 6,
    QLF_PIN = 7,
    QLF_DATE = 8,
    QLF_TIME = 9,
    QLF_DATETIME = 10,
    QLF_YESNO = 11,
    QLF_SELECTION = 12,
    QLF_CHECKBOX = 13,
    QLF_MOBILE1 = 15,
    QLF_MOBILE2 = 16,
};

// Byte offsets of the little-endian u32 words in the field header. The size and padding words
// belong to the file writer; the core keeps whatever was read.
enum FieldHeaderOffset : std::size_t {
    FIELD_TYPE = 0,
    FIELD_NAME_COLOUR = 8,
    FIELD_VALUE_COLOUR = 12,
    FIELD_NAME_SIZE = 16,
    FIELD_NAME_PADDING = 20,
    FIELD_DATE_TIME = 24,  // 16-byte SYSTEMTIME, 24..39
    FIELD_VALUE_SIZE = 40,
    FIELD_VALUE_PADDING = 44,
    FIELD_LIST_SIZE = 48,
    FIELD_LIST_PADDING = 52,
    FIELD_BLOCKS_SIZE = 56,  // sum of the three padded sizes
};

// Change bits of a field.
enum FieldChange : uint32_t {
    FIELD_CHANGE_CREATED = 1,
    FIELD_CHANGE_TYPE = 2,
    FIELD_CHANGE_NAME = 16,
    FIELD_CHANGE_DATE_TIME = 32,
    FIELD_CHANGE_VALUE = 64,
    FIELD_CHANGE_LIST = 512,
};

constexpr std::size_t kFieldHeaderSize = 72;
constexpr std::size_t kMaxListEntries = 128;
constexpr uint32_t kNoColour = 0xFFFFFFFF;
constexpr char16_t kListSeparator = u'^';

// Check-box values.
inline constexpr std::u16string_view kCheckChecked = u"1";
inline constexpr std::u16string_view kCheckUnchecked = u"0";
inline constexpr std::u16string_view kCheckIndeterminate = u"2";

bool IsDateType(uint32_t type);

class CardField {
  public:
    using Header = std::array<uint8_t, kFieldHeaderSize>;

    // A fresh field: type QLF_DEFAULT, every other header word zero, no change bits.
    CardField();

    // The raw header, as read from or written to a field chunk.
    const Header& HeaderBytes() const { return header_; }
    void SetHeaderBytes(const Header& bytes) { header_ = bytes; }
    uint32_t HeaderWord(std::size_t offset) const;
    void SetHeaderWord(std::size_t offset, uint32_t value);

    uint32_t Type() const { return HeaderWord(FIELD_TYPE); }
    // Stores the code as it is (the file reader and the form builders). ChangeType applies the
    // rules of a change made by the user.
    void SetType(uint32_t type) { SetHeaderWord(FIELD_TYPE, type); }
    // Between a date type and a non-date type the date/time and the text are cleared; a new
    // type QLF_YESNO gets exactly two entries: the labels given, or the check-box texts when
    // either is empty. Marks the type changed.
    void ChangeType(uint32_t type, std::u16string_view yesLabel = {},
                    std::u16string_view noLabel = {});

    uint32_t NameColour() const { return HeaderWord(FIELD_NAME_COLOUR); }
    void SetNameColour(uint32_t colour) { SetHeaderWord(FIELD_NAME_COLOUR, colour); }
    uint32_t ValueColour() const { return HeaderWord(FIELD_VALUE_COLOUR); }
    void SetValueColour(uint32_t colour) { SetHeaderWord(FIELD_VALUE_COLOUR, colour); }

    // Empty means absent.
    const std::u16string& Name() const { return name_; }
    void SetName(std::u16string_view name);

    // The value of every type except the date types. Empty means absent. Setting an empty text
    // clears the field (text and date/time) and marks it changed; an equal text, or an empty
    // text on a field that holds nothing, changes nothing.
    const std::u16string& Value() const { return value_; }
    void SetValue(std::u16string_view value);

    // The value of the date types; a year of 0 means unset. Setting it drops the text value;
    // an equal time changes nothing.
    SystemTime DateTime() const;
    void SetDateTime(const SystemTime& time);
    void ClearDateTime();  // leaves the text alone

    // The choices of the list types, in order.
    const std::vector<std::u16string>& Entries() const { return entries_; }
    // Every "^" becomes a blank; an empty entry and the 129th are refused (false).
    bool AddEntry(std::u16string_view entry);
    void ClearEntries();
    // Replaces the list with the pieces of a "^"-joined text, each through AddEntry.
    void SetListFromText(std::u16string_view text);
    // The list as the file stores it: every non-empty entry, followed by "^" unless it is the
    // last entry.
    std::u16string ListText() const;

    uint32_t Changes() const { return changes_; }
    void MarkChanged(uint32_t bits) { changes_ |= bits; }
    void ClearChanges() { changes_ = 0; }

  private:
    Header header_{};
    std::u16string name_;
    std::u16string value_;
    std::vector<std::u16string> entries_;
    uint32_t changes_ = 0;
};

}  // namespace ql
