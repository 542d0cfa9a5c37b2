// Where the program is, the user's documents folder, and the command line as arguments.
#pragma once

#include <string>
#include <vector>

namespace ql::win32 {

std::u16string ExecutablePath();
std::u16string ProgramFolder();  // without a trailing backslash
// The user's documents folder, created when missing; empty when the shell has none.
std::u16string DocumentsFolder();

// Splits a command line by the Windows rules; the first argument is the program.
std::vector<std::u16string> SplitCommandLine(const wchar_t* commandLine);
// A path made full against the current folder (a wallet named relative to where the program
// was started); an empty path stays empty.
std::u16string FullPathOf(const std::u16string& path);

}  // namespace ql::win32
