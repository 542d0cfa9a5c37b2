// How the device stand-in maps the device's file system onto a folder of this computer, shared
// by the stand-in device library and the tests' folder-backed device link. Device paths start
// with "\" and use "\" between names; a path that would leave the device root is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ql::devicesim {

// The host path of `devicePath` under `root`, joined with `separator`; empty when the device
// path is not absolute or names ".", "..", an empty name, or holds "/", ":" or a NUL.
std::optional<std::u16string> MapDevicePath(std::u16string_view root, std::u16string_view devicePath,
                                            char16_t separator);

// A search pattern split into the device folder (ending in "\") and the name pattern.
struct FindPattern {
    std::u16string folder;
    std::u16string pattern;
};
std::optional<FindPattern> SplitFindPattern(std::u16string_view devicePattern);

// A name pattern with "*" and "?" against a name, letter case of A-Z aside.
bool MatchesPattern(std::u16string_view pattern, std::u16string_view name);

// Whether a folder entry is given out by a search: never "." or "..".
bool IsListedName(std::u16string_view name);

}  // namespace ql::devicesim
