// The platform's whole-file calls behind RemoveFile and FlushFolderOf (base/posix, base/win32).
#pragma once

#include <string>

namespace ql {

bool NativeRemoveFile(const std::u16string& path);
bool NativeFlushFolderOf(const std::u16string& path);

}  // namespace ql
