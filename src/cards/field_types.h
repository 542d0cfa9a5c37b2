// What each field type is called, offered as and edited with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ql {

struct TypeChoice {
    uint32_t type;
    int nameId;  // numbered string
};

// The types the form designer offers, in the order it lists them. Codes 2 and 14 are never
// offered.
inline constexpr std::array<TypeChoice, 14> kTypeChooser = {{
    {1, 24500},
    {15, 24501},
    {16, 24502},
    {4, 24515},
    {3, 24504},
    {5, 24505},
    {6, 24506},
    {7, 24507},
    {8, 24508},
    {9, 24509},
    {10, 24510},
    {11, 24511},
    {12, 24512},
    {13, 24513},
}};

// The display name of a type; the two mobile types carry " (mobile device only)"; empty for a
// code that is not offered.
std::u16string TypeName(uint32_t type);

// The editor the card editor opens for a row.
enum EditorKindCode : int {
    EDITOR_NONE = -1,  // an unknown type: no editor
    EDITOR_CARD_NAME = 0,
    EDITOR_TEXT = 1,
    EDITOR_DATE = 2,
    EDITOR_TIME = 3,
    EDITOR_DATE_TIME = 4,
    EDITOR_LIST = 5,
    EDITOR_CHECK_BOX = 6,
};

// The editor of a field's value row (EDITOR_CARD_NAME is for the card name row only).
int EditorKind(uint32_t type);

}  // namespace ql
