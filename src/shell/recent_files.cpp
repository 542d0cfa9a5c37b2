/*
 * Keeps the most recently opened wallet paths and turns them into File menu text. Load fills the
 * list from the numbered registry values and Save rewrites them. Add changes only the list in
 * memory, so Save must run for the change to be stored. ShortenRecentPath and RecentMenuText build
 * an entry's label from its stored path.
 */
#include "shell/recent_files.h"

#include <algorithm>

namespace ql {
namespace {

std::u16string ValueName(std::size_t k, std::u16string_view suffix = {}) {
    // k from 0 to 3 gives "MRU1" to "MRU4"; with a suffix the name becomes, for example,
    // "MRU2Pass".
    return u"MRU" + std::u16string(1, static_cast<char16_t>(u'1' + k)) + std::u16string(suffix);
}

// Folds ASCII letters only; every other character is compared exactly.
char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Fold(x) == Fold(y);
           });
}

// The path without the extension of its file name (a full stop in a folder name stays).
std::u16string_view WithoutExtension(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u'\\');
    const std::size_t dot = path.find_last_of(u'.');
    // A dot before the last backslash belongs to a folder name, so the path is returned whole.
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

}  // namespace

void RecentFiles::Load(RegistryKey& key) {
    paths_.clear();
    for (std::size_t k = 0; k < kMaxRecentFiles; ++k) {
        std::u16string path;
        // Missing or empty values are skipped and later entries move up: with only MRU1 and MRU3
        // stored, the list holds two paths.
        if (key.ReadString(ValueName(k), path, kRecentPathCapacity) && !path.empty())
            paths_.push_back(std::move(path));
    }
}

void RecentFiles::Save(RegistryKey& key) const {
    for (std::size_t k = 0; k < kMaxRecentFiles; ++k) {
        // Deleting all four names first means a shorter list leaves no stale higher entries. The
        // password values are removed and never written.
        key.DeleteValue(ValueName(k));
        key.DeleteValue(ValueName(k, u"Pass"));
    }
    for (std::size_t k = 0; k < paths_.size(); ++k) key.WriteString(ValueName(k), paths_[k]);
}

void RecentFiles::Add(std::u16string_view path) {
    if (path.empty()) return;
    // The new path is cut to 259 units, the capacity less the terminator, and duplicates are
    // compared against this cut form.
    std::vector<std::u16string> next{std::u16string(path.substr(0, kRecentPathCapacity - 1))};
    for (const std::u16string& old : paths_) {
        // The new entry counts toward the limit, so at most three old paths survive.
        if (next.size() == kMaxRecentFiles) break;
        if (!SameIgnoringCase(old, next.front())) next.push_back(old);
    }
    paths_ = std::move(next);
}

bool RecentFiles::Get(std::size_t index, std::u16string& path) const {
    if (index >= paths_.size() || paths_[index].empty()) return false;
    path = paths_[index];
    return true;
}

std::u16string ShortenRecentPath(std::u16string_view full, std::size_t limit) {
    const std::u16string_view path = WithoutExtension(full);
    const std::size_t lastSlash = path.find_last_of(u'\\');
    if (path.size() <= limit || lastSlash == std::u16string_view::npos) return std::u16string(path);
    const std::u16string_view name = path.substr(lastSlash + 1);
    // For a network path the two leading backslashes are skipped, so the head is the server name.
    const std::size_t headFrom = path.starts_with(u"\\\\") ? 2 : 0;
    const std::size_t headEnd = std::min(path.find(u'\\', headFrom), lastSlash);
    const std::u16string_view head = path.substr(0, headEnd);
    // When the head and the name alone exceed the limit, everything between them becomes "\...\".
    if (head.size() + name.size() > limit)
        return std::u16string(head) + u"\\...\\" + std::u16string(name);
    // The leading folders that fit with the name, cut at a backslash.
    const std::u16string_view folder = path.substr(0, lastSlash);
    std::size_t cut = std::u16string_view::npos;
    std::size_t k = 0;
    // Example with limit 12: "C:\aa\bb\cc\Home" has the name "Home". The backslashes at 2, 5 and 8
    // are seen while k + 4 <= 12, so cut is 8 and the result is "C:\aa\bb\...\Home".
    for (; k < folder.size() && k + name.size() <= limit; ++k)
        if (folder[k] == u'\\') cut = k;
    // The whole folder fitted, so nothing is dropped.
    if (k == folder.size()) return std::u16string(path);
    if (cut == std::u16string_view::npos)
        return std::u16string(folder) + u"\\" + std::u16string(name);
    return std::u16string(folder.substr(0, cut)) + u"\\...\\" + std::u16string(name);
}

std::u16string RecentMenuText(std::size_t index, std::u16string_view path) {
    // Index 0 gives "&1 ", which makes the digit the menu mnemonic.
    std::u16string text = u"&" + std::u16string(1, static_cast<char16_t>(u'1' + index)) + u" ";
    for (char16_t c : ShortenRecentPath(path)) {
        text += c;
        // Doubled so that a "&" in the path shows as itself instead of marking the next character
        // as a mnemonic.
        if (c == u'&') text += u'&';
    }
    return text;
}

}  // namespace ql
