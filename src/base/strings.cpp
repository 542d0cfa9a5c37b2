/*
 * Looks up a numbered English string by binary search over the id-sorted table; an id not in the
 * table gives an empty view.
 */
#include "base/strings.h"

#include <algorithm>

namespace ql {

std::u16string_view EnglishString(int id) {
    const StringEntry* end = kEnglishStrings + kEnglishStringsCount;
    const StringEntry* found = std::lower_bound(
        kEnglishStrings, end, id, [](const StringEntry& e, int wanted) { return e.id < wanted; });
    return found != end && found->id == id ? std::u16string_view(found->text)
                                           : std::u16string_view();
}

}  // namespace ql
