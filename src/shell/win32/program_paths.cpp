/*
 * Gets the executable's path and folder, the user's documents folder, the split command line and
 * full paths from Win32 and shell calls, each as std::u16string. A failure gives an empty result,
 * or for FullPathOf the path unchanged.
 */
#include "shell/win32/program_paths.h"

#include <windows.h>
// The shell headers need windows.h first.
#include <shellapi.h>
#include <shlobj.h>

#include "shell/settings.h"

namespace ql::win32 {
namespace {

std::u16string FromWide(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

}  // namespace

std::u16string ExecutablePath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length equal to MAX_PATH means the name was cut short, so it yields an empty string.
    return length > 0 && length < MAX_PATH ? FromWide(path) : std::u16string();
}

std::u16string ProgramFolder() {
    const std::u16string path = ExecutablePath();
    const std::size_t slash = path.rfind(u'\\');
    // A path with no backslash, an empty one included, gives an empty folder.
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::u16string DocumentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path))) {
        return {};
    }
    return FromWide(path);
}

std::vector<std::u16string> SplitCommandLine(const wchar_t* commandLine) {
    std::vector<std::u16string> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(commandLine, &count);
    if (!list) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(FromWide(list[i]));
    // CommandLineToArgvW returns one block, released here with LocalFree.
    LocalFree(list);
    return arguments;
}

std::u16string FullPathOf(const std::u16string& path) {
    if (path.empty()) return path;
    const auto* wide = reinterpret_cast<const wchar_t*>(path.c_str());
    const DWORD needed = GetFullPathNameW(wide, 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    // The first call counts the terminating NUL and this one does not, so a result of needed or
    // more means the buffer was too small. Example: needed 12 gives a length of 11, and the string
    // is cut to 11.
    const DWORD length = GetFullPathNameW(wide, needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return FromWide(full.c_str());
}

}  // namespace ql::win32
