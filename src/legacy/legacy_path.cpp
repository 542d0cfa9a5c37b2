/*
 * Splits and renames wallet paths as string views, taking both '\' and '/' as separators.
 */
#include "legacy/legacy_path.h"

#include "base/text.h"

namespace ql {
namespace {

std::size_t AfterLastSeparator(std::u16string_view path) {
    const std::size_t last = path.find_last_of(u"\\/");
    // With no separator the start is 0, so a bare name is the whole file name and has an empty
    // folder. For "C:\a\b.wal" the start is 5.
    return last == std::u16string_view::npos ? 0 : last + 1;
}

}  // namespace

bool IsLegacyWalletPath(std::u16string_view path) {
    const std::size_t dot = path.rfind(u'.');
    return path.size() >= 6 && dot != std::u16string_view::npos &&
           EqualsIgnoreAsciiCase(path.substr(dot), u".wal");
}

std::u16string NewWalletPathFor(std::u16string_view legacyPath) {
    // Without a dot, rfind gives npos and substr keeps the whole path, so ".ql5" is simply
    // appended.
    const std::size_t dot = legacyPath.rfind(u'.');
    std::u16string path(legacyPath.substr(0, dot));
    path += u".ql5";
    return path;
}

std::u16string_view FileNamePart(std::u16string_view path) {
    return path.substr(AfterLastSeparator(path));
}

std::u16string_view FolderPart(std::u16string_view path) {
    return path.substr(0, AfterLastSeparator(path));
}

std::u16string_view FolderWithoutSeparator(std::u16string_view path) {
    const std::u16string_view folder = FolderPart(path);
    // A non-empty FolderPart always ends in a separator, so dropping the last character removes
    // it: "C:\a\b.wal" gives "C:\a".
    return folder.empty() ? folder : folder.substr(0, folder.size() - 1);
}

}  // namespace ql
