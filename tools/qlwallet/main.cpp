// qlwallet: the wallets of Quiverleaf Pro 5 from the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/version.h"
#include "command.h"

namespace {

// Every command's usage: on standard output when asked for with --help, else on standard error.
int Usage(std::FILE* out = stderr, int status = qlwallet::EXIT_USAGE) {
    // A copy of the commands is sorted by name, so the usage lines come out in alphabetical order.
    std::vector<qlwallet::Command> commands = qlwallet::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    std::fputs("usage: qlwallet --version | --help\n", out);
    for (const auto& command : commands) {
        std::fprintf(out, "       qlwallet %s %s\n", command.name.c_str(), command.usage.c_str());
    }
    std::fputs(
        "A password is read from the next line of standard input when it is not a "
        "terminal, and asked for without echo otherwise.\n"
        "qlwallet COMMAND --help prints the usage of one command.\n",
        out);
    return status;
}

bool IsHelp(const char* word) {
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

// Whether a command's words ask for its usage (before any "--" that ends the options).
bool AsksForHelp(int argc, char** argv) {
    // Scanning starts at argv[2], after the program and command names. A "--help" after "--" is
    // treated as an ordinary word.
    for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (IsHelp(argv[i])) return true;
    }
    return false;
}

// Why the command line cannot be run as it is; empty when it can.
std::string Refusal(const qlwallet::Command& command, const qlwallet::Arguments& arguments) {
    if (!arguments.Error().empty()) return arguments.Error();
    const auto& words = arguments.Positional();  // the command name first
    // The positional words include the command name, so one is taken off: "ls FILE" gives a count
    // of 1.
    const std::size_t count = words.size() - 1;
    // The first surplus word is words[maxWords + 1]. With maxWords 2 that is the third word after
    // the command name.
    if (count > command.maxWords) return "surplus argument \"" + words[command.maxWords + 1] + "\"";
    if (count < command.minWords) return "missing arguments";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // --version is honoured only when it is the sole argument.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("qlwallet (Quiverleaf Pro 5) %s\n", ql::kVersionText);
        return qlwallet::EXIT_OK;
    }
    if (argc < 2) return Usage();
    if (argc == 2 && (IsHelp(argv[1]) || std::strcmp(argv[1], "help") == 0)) {
        return Usage(stdout, qlwallet::EXIT_OK);
    }
    qlwallet::SetProgramPath(argv[0]);
    for (const auto& command : qlwallet::Commands()) {
        if (command.name != argv[1]) continue;
        if (AsksForHelp(argc, argv)) {
            std::printf("usage: qlwallet %s %s\n", argv[1], command.usage.c_str());
            return qlwallet::EXIT_OK;
        }
        // Parsing starts at argv + 1, so the command name is the first positional word, as every
        // Run function expects.
        const qlwallet::Arguments arguments(argc - 1, argv + 1, command.valued, command.flags);
        const std::string refusal = Refusal(command, arguments);
        if (!refusal.empty()) {
            std::fprintf(stderr, "qlwallet %s: %s\nusage: qlwallet %s %s\n", argv[1],
                         refusal.c_str(), argv[1], command.usage.c_str());
            return qlwallet::EXIT_USAGE;
        }
        const int status = command.run(arguments);
        // When a Run function returns EXIT_USAGE, the command's usage is printed after whatever it
        // reported.
        if (status == qlwallet::EXIT_USAGE) {
            std::fprintf(stderr, "usage: qlwallet %s %s\n", argv[1], command.usage.c_str());
        }
        return status;
    }
    std::fprintf(stderr, "qlwallet: unknown command \"%s\"\n", argv[1]);
    // An unknown command prints every usage line on standard error and exits with EXIT_USAGE.
    return Usage();
}
