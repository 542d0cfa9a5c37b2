/*
 * Lays a card's edit list out as numbered rows: row 0 is the card-name label and row 1 its value,
 * then field i takes label row 2i+2 and value row 2i+3. Navigation, hit testing, row heights and
 * texts all work from that numbering. EditorValueOfRow loads a row's stored value into an
 * EditorValue, and EditorDiffers compares an edited value with the card. CommitEditor writes the
 * value back only when it differs, so committing an unchanged editor never touches the card.
 */
#include "cards/card_edit.h"

#include <algorithm>

#include "base/text.h"
#include "store/card_record.h"

namespace ql {
namespace {

const CardField* FieldOfRow(const CardRecord& card, int row) {
    // Rows 0 and 1 belong to the card name, not to a field.
    return row >= 2 ? card.FieldAt(FieldOfEditRow(row)) : nullptr;
}

CardField* FieldOfRow(CardRecord& card, int row) {
    return row >= 2 ? card.FieldAt(FieldOfEditRow(row)) : nullptr;
}

int LastValueRow(const CardRecord& card) { return EditRowCount(card) - 1; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        // Only ASCII letters are folded; any other character must match exactly.
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y) return false;
    }
    return true;
}

// Only the parts a picker of the kind shows take part; the rest is whatever the control kept.
bool SameForKind(int kind, const SystemTime& a, const SystemTime& b) {
    const bool sameDate = a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
    const bool sameTime = a.wHour == b.wHour && a.wMinute == b.wMinute;
    if (kind == EDITOR_DATE) return sameDate;
    if (kind == EDITOR_TIME) return sameTime;
    return sameDate && sameTime;
}

std::optional<SystemTime> StoredTime(const CardField& field) {
    const SystemTime time = field.DateTime();
    // A stored time equal to the default record counts as no value.
    if (time == SystemTime{}) return std::nullopt;
    return time;
}

// The value a list editor stands for: empty for "<none>".
std::u16string_view ListValue(const EditorValue& value) {
    return value.choice == 0 ? std::u16string_view() : std::u16string_view(value.text);
}

}  // namespace

// For example, three fields give 8 rows, and the last value row is 7.
int EditRowCount(const CardRecord& card) { return 2 * card.FieldCount() + 2; }

int FieldOfEditRow(int row) { return row >= 2 ? (row - 2) / 2 : -1; }

bool IsEditValueRow(int row) { return row >= 1 && row % 2 == 1; }

int EditStartRow(const CardRecord& card, int startField) {
    // This is the value row of the field: field 2 gives row 7. A negative field or one past the
    // end falls back to the name row.
    const int row = 2 * startField + 3;
    return startField >= 0 && row < EditRowCount(card) ? row : kCardNameRow;
}

int EditNextRow(const CardRecord& card, int row) {
    // From a label row it steps past that field's own value row to the next one: row 4 gives 5.
    // Past the last value row it wraps to the name row.
    const int next = (IsEditValueRow(row) ? row : row - 1) + 2;
    return next > LastValueRow(card) ? kCardNameRow : next;
}

int EditPreviousRow(const CardRecord& card, int row) {
    (void)card;
    // A label row counts as its own value row. From the first field's value row 3 this gives 1,
    // and max keeps the result at the name row or later.
    const int previous = (IsEditValueRow(row) ? row : row + 1) - 2;
    return std::max(kCardNameRow, previous);
}

int EditorKindOfRow(const CardRecord& card, int row) {
    if (row < 2) return EDITOR_CARD_NAME;
    const CardField* field = FieldOfRow(card, row);
    return field ? EditorKind(field->Type()) : EDITOR_NONE;
}

int32_t EditRowHeight(int row, int32_t labelHeight, int32_t valueHeight) {
    // Even rows are labels; value rows get 3 extra units.
    return row % 2 == 0 ? labelHeight : valueHeight + 3;
}

int32_t EditRowTop(int row, int32_t labelHeight, int32_t valueHeight) {
    const int32_t pairs = row / 2;
    // With labels of 16 and values of 20, row 5 starts at 2*39 + 16 = 94.
    int32_t top = pairs * (labelHeight + valueHeight + 3);
    if (row % 2 == 1) top += labelHeight;
    return top;
}

int EditHitTest(const CardRecord& card, int32_t y, int32_t position, int32_t labelHeight,
                int32_t valueHeight) {
    const int64_t target = static_cast<int64_t>(y) + position;
    const int64_t pair = static_cast<int64_t>(labelHeight) + valueHeight + 3;
    if (target < 0 || pair <= 0) return kCardNameRow;
    // A hit always lands on the value row of its pair: with a pair height of 39, target 100 gives
    // pair 2 and row 5. A point above the top or below the last pair selects the name row.
    const int64_t row = 2 * (target / pair) + 1;
    return row <= LastValueRow(card) ? static_cast<int>(row) : kCardNameRow;
}

std::u16string EditRowText(const CardRecord& card, int row, std::u16string_view nameLabel,
                           const Locale& locale) {
    if (row == 0) return std::u16string(nameLabel);
    if (row == 1) return card.Header().GetName();
    const CardField* field = FieldOfRow(card, row);
    if (!field) return u"<?>";
    // Labels are cut to kMaxEditLabel characters.
    if (row % 2 == 0) return field->Name().substr(0, kMaxEditLabel);
    return DisplayValue(*field, locale);
}

std::vector<std::u16string> EditorChoices(const CardRecord& card, int row,
                                          std::u16string_view noChoice) {
    std::vector<std::u16string> choices;
    choices.push_back(u"<" + std::u16string(noChoice) + u">");
    if (const CardField* field = FieldOfRow(card, row)) {
        for (const std::u16string& entry : field->Entries()) {
            choices.push_back(entry.substr(0, kMaxChoiceText));
        }
    }
    return choices;
}

EditorValue EditorValueOfRow(const CardRecord& card, int row, std::u16string_view noChoice) {
    EditorValue value;
    value.kind = EditorKindOfRow(card, row);
    if (value.kind == EDITOR_CARD_NAME) {
        value.text = card.Header().GetName();
        return value;
    }
    const CardField* field = FieldOfRow(card, row);
    if (!field) return value;
    switch (value.kind) {
        case EDITOR_DATE:
        case EDITOR_TIME:
        case EDITOR_DATE_TIME:
            value.time = StoredTime(*field);
            break;
        case EDITOR_LIST: {
            value.text = field->Value();
            const std::vector<std::u16string> choices = EditorChoices(card, row, noChoice);
            value.choice = value.text.empty() ? 0 : -1;
            for (std::size_t i = 1; i < choices.size() && !value.text.empty(); ++i) {
                if (EqualNoCase(choices[i], value.text)) {
                    value.choice = static_cast<int>(i);
                    value.text = choices[i];
                    break;
                }
            }
            break;
        }
        case EDITOR_CHECK_BOX:
            value.check = CheckStateOf(*field);
            break;
        default:
            value.text = field->Value();
            break;
    }
    return value;
}

bool EditorDiffers(const CardRecord& card, int row, const EditorValue& value) {
    if (value.kind == EDITOR_CARD_NAME && row == kCardNameRow) {
        // The name is compared as it would be stored, cut to the maximum item-name length.
        return value.text.substr(0, kMaxItemNameLength) != card.Header().GetName();
    }
    const CardField* field = FieldOfRow(card, row);
    if (!field || !IsEditValueRow(row)) return false;
    switch (value.kind) {
        case EDITOR_DATE:
        case EDITOR_TIME:
        case EDITOR_DATE_TIME: {
            const std::optional<SystemTime> stored = StoredTime(*field);
            // A change is reported when only one side has a time; the parts are compared only when
            // both are present.
            if (!value.time || !stored) return value.time.has_value() != stored.has_value();
            return !SameForKind(value.kind, *value.time, *stored);
        }
        case EDITOR_LIST:  // choosing the entry the value names is no change
            return !EqualNoCase(ListValue(value), field->Value());
        case EDITOR_CHECK_BOX:
            return value.check != CheckStateOf(*field);
        case EDITOR_NONE:
            return false;
        default:
            return value.text != field->Value();
    }
}

bool CommitEditor(CardRecord& card, int row, const EditorValue& value) {
    // EditorDiffers returns false for label rows and rows without a field, so this check also
    // keeps the field pointer below from being null.
    if (!EditorDiffers(card, row, value)) return false;
    if (value.kind == EDITOR_CARD_NAME) {
        // An empty name is passed as no name rather than as empty text.
        if (value.text.empty()) return card.Header().SetName(std::nullopt);
        return card.Header().SetName(std::u16string_view(value.text));
    }
    CardField* field = FieldOfRow(card, row);
    switch (value.kind) {
        case EDITOR_DATE:
        case EDITOR_TIME:
        case EDITOR_DATE_TIME:
            if (value.time) {
                field->SetDateTime(*value.time);
            } else {
                field->ClearDateTime();
            }
            break;
        case EDITOR_LIST:
            field->SetValue(ListValue(value));
            break;
        case EDITOR_CHECK_BOX:
            SetCheckState(*field, value.check);
            break;
        default:
            field->SetValue(value.text);
            break;
    }
    return true;
}

}  // namespace ql
