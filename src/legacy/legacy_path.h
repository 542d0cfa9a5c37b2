// Path helpers of the conversion: which files are legacy wallets, where their new wallet goes,
// and the parts of a path that messages and the definition file search need. Both '\' and '/'
// separate folders, so the same code serves Windows paths and the native tests.
#pragma once

#include <string>
#include <string_view>

#include "base/file.h"  // JoinPath

namespace ql {

// True when the path has at least 6 characters and its text from the last '.' is ".wal" in any
// case: "C:\Home.WAL" is one, "a.wal" (too short) and "x.wal.bak" are not.
[[nodiscard]] bool IsLegacyWalletPath(std::u16string_view path);

// The path with the text from its last '.' replaced by ".ql5" (".ql5" appended when it has none).
std::u16string NewWalletPathFor(std::u16string_view legacyPath);

// The file name after the last separator.
std::u16string_view FileNamePart(std::u16string_view path);

// The folder up to and including the last separator; empty when there is none.
std::u16string_view FolderPart(std::u16string_view path);

// The folder without the separator that ends it, as messages show it.
std::u16string_view FolderWithoutSeparator(std::u16string_view path);

}  // namespace ql
