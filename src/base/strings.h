// Numbered user-interface strings (ids 20000 and up) as native code reads them: the same
// texts the language modules carry, generated from resources/lang at build time.
#pragma once

#include <cstddef>
#include <string_view>

namespace ql {

struct StringEntry {
    int id;
    const char16_t* text;
};

// English (0409), sorted by id.
extern const StringEntry kEnglishStrings[];
extern const std::size_t kEnglishStringsCount;

// The English text of a numbered string; empty when the id does not exist.
std::u16string_view EnglishString(int id);

}  // namespace ql
