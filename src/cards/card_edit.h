// The rows of the card editor, its navigation and the rules by which each editor kind writes
// its value into the card. The Win32 editor controls only read and fill an EditorValue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "cards/field_display.h"
#include "cards/field_types.h"

namespace ql {

class CardRecord;

// The card name's label row and text.
inline constexpr int kCardNameLabelId = 30002;
inline constexpr int kCardNameRow = 1;
// The first entry of a selection list: "<%s>" made from this string, choosing no value.
inline constexpr int kNoChoiceId = 20507;
inline constexpr std::size_t kMaxEditLabel = 511;
inline constexpr std::size_t kMaxChoiceText = 255;

// Rows: 0 the card-name label, 1 the name, then per field i a label 2i + 2 and a value 2i + 3.
int EditRowCount(const CardRecord& card);
// The field of a label or value row; -1 for rows 0 and 1.
int FieldOfEditRow(int row);
bool IsEditValueRow(int row);
// The row the editor opens on: the start field's value row when it exists, else the name.
int EditStartRow(const CardRecord& card, int startField);
// Next wraps from the last value row to the name; Previous stops at the name.
int EditNextRow(const CardRecord& card, int row);
int EditPreviousRow(const CardRecord& card, int row);
// The editor kind of a row: the name row's, or the field type's.
int EditorKindOfRow(const CardRecord& card, int row);

// Label rows are labelHeight high, value rows valueHeight + 3; tops summed in 32 bits.
int32_t EditRowHeight(int row, int32_t labelHeight, int32_t valueHeight);
int32_t EditRowTop(int row, int32_t labelHeight, int32_t valueHeight);
// The value row a click hits (a label row hands it to its value row); the name row below the
// last row.
int EditHitTest(const CardRecord& card, int32_t y, int32_t position, int32_t labelHeight,
                int32_t valueHeight);
// The text of a row as the editor list paints it.
std::u16string EditRowText(const CardRecord& card, int row, std::u16string_view nameLabel,
                           const Locale& locale = UserLocale());

// What an editor control holds.
struct EditorValue {
    int kind = EDITOR_NONE;
    std::u16string text;             // text editors and the edit part of a list
    std::optional<SystemTime> time;  // pickers: none when "none" is ticked
    int choice = -1;                 // lists: the chosen entry, 0 "<none>", -1 typed text
    CheckState check = CHECK_INDETERMINATE;
};

// The entries a selection list editor offers: "<none>" first, then the field's.
std::vector<std::u16string> EditorChoices(const CardRecord& card, int row,
                                          std::u16string_view noChoice);
// The value an editor opens with for a row.
EditorValue EditorValueOfRow(const CardRecord& card, int row, std::u16string_view noChoice);
// Whether committing the editor would change the card.
bool EditorDiffers(const CardRecord& card, int row, const EditorValue& value);
// Writes the editor's value into the card; true when something changed.
bool CommitEditor(CardRecord& card, int row, const EditorValue& value);

}  // namespace ql
