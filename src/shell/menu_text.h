// The English texts of menu items and toolbar buttons that have a translation in the language
// modules, with the number of the translated string.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ql {

struct MenuText {
    const char16_t* english;
    int stringId;
};

extern const std::span<const MenuText> MenuTextTable;

inline constexpr std::size_t kMaxMenuText = 127;  // characters of an item's text looked at

// The string id for a menu text: "&" and "." are dropped and case is ignored, so "New &Card"
// and "Open..." are found. 0 when the text has no translation.
int LookUpMenuText(std::u16string_view text);

}  // namespace ql
