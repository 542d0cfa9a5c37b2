// qlwallet's commands: each lives in its own file and registers itself with one
// CommandRegistration, so main() only looks them up.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "arguments.h"

namespace qlwallet {

// Exit statuses of every command.
enum ExitStatus : int {
    EXIT_OK = 0,
    EXIT_FAILED = 1,  // the operation failed; the message says why
    EXIT_USAGE = 2,   // the command line is wrong
};

// What a command understands. Anything else on its command line (an unknown option, a word
// more than it takes) is refused before the command runs, so before any file is opened.
struct Command {
    std::string name{};
    std::string usage{};             // the words after the command name
    std::set<std::string> valued{};  // options that take a value
    std::set<std::string> flags{};   // options that take none
    std::size_t minWords = 0;        // positional words after the command name
    std::size_t maxWords = 0;
    int (*run)(const Arguments& arguments) = nullptr;  // positional()[0] is the command name
};

// Registers a command at start-up; keep one as a static object in the command's file.
struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& Commands();

// The path qlwallet was started with (argv[0]).
const std::string& ProgramPath();
void SetProgramPath(std::string path);

}  // namespace qlwallet
