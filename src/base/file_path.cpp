/*
 * Joins a folder and a name; an empty folder, or one ending in either slash, gets no separator.
 */
#include "base/file.h"

namespace ql {

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += kPathSeparator;
    path += name;
    return path;
}

}  // namespace ql
