/*
 * Maps device paths, which start with a backslash and use backslashes between names, onto host
 * paths under a root folder, and matches search patterns against names. MapDevicePath checks each
 * name with IsPlainName and refuses the whole path if any name fails. SplitFindPattern cuts a
 * search pattern at its last backslash. MatchesPattern handles "*" and "?" by recursion.
 */
#include "device_folder.h"

namespace ql::devicesim {
namespace {

// Folds only ASCII A-Z, so any other letter must match exactly.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool IsPlainName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c == u':' || c == 0) return false;
    }
    return true;
}

}  // namespace

std::optional<std::u16string> MapDevicePath(std::u16string_view root, std::u16string_view devicePath,
                                            char16_t separator) {
    // Example: root R with "\a\b" gives "R\a\b"; "\" alone skips the loop and gives R itself;
    // "\a\" is accepted because the trailing backslash ends the loop; "\a\\b" yields an empty name
    // and is refused.
    if (devicePath.empty() || devicePath.front() != u'\\') return std::nullopt;
    std::u16string host(root);
    std::size_t start = 1;
    while (start < devicePath.size()) {
        std::size_t end = devicePath.find(u'\\', start);
        if (end == std::u16string_view::npos) end = devicePath.size();
        const std::u16string_view name = devicePath.substr(start, end - start);
        if (!IsPlainName(name)) return std::nullopt;
        host += separator;
        host += name;
        start = end + 1;
    }
    return host;
}

// Example: "\a\*.txt" gives folder "\a\" and pattern "*.txt"; "\a\" is refused because its pattern
// is empty, and so is a pattern with no backslash.
std::optional<FindPattern> SplitFindPattern(std::u16string_view devicePattern) {
    const std::size_t slash = devicePattern.rfind(u'\\');
    if (slash == std::u16string_view::npos) return std::nullopt;
    FindPattern split{std::u16string(devicePattern.substr(0, slash + 1)),
                      std::u16string(devicePattern.substr(slash + 1))};
    if (split.pattern.empty()) return std::nullopt;
    return split;
}

bool MatchesPattern(std::u16string_view pattern, std::u16string_view name) {
    if (pattern.empty()) return name.empty();
    // A star tries every possible length for the part it swallows, from zero up to the rest of the
    // name. For example, "*.TXT" matches "a.txt" once the star has taken "a".
    if (pattern.front() == u'*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (MatchesPattern(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != u'?' && Lower(pattern.front()) != Lower(name.front())) return false;
    return MatchesPattern(pattern.substr(1), name.substr(1));
}

bool IsListedName(std::u16string_view name) { return name != u"." && name != u".." && !name.empty(); }

}  // namespace ql::devicesim
