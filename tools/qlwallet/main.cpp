// qlwallet: the wallets of Quiverleaf Pro 5 from the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/version.h"
#include "command.h"

namespace {

int Usage() {
    std::vector<qlwallet::Command> commands = qlwallet::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    std::fputs("usage: qlwallet --version\n", stderr);
    for (const auto& command : commands) {
        std::fprintf(stderr, "       qlwallet %s %s\n", command.name.c_str(),
                     command.usage.c_str());
    }
    std::fputs(
        "A password is read from the next line of standard input when it is not a "
        "terminal, and asked for without echo otherwise.\n",
        stderr);
    return qlwallet::EXIT_USAGE;
}

// Why the command line cannot be run as it is; empty when it can.
std::string Refusal(const qlwallet::Command& command, const qlwallet::Arguments& arguments) {
    if (!arguments.Error().empty()) return arguments.Error();
    const auto& words = arguments.Positional();  // the command name first
    const std::size_t count = words.size() - 1;
    if (count > command.maxWords) return "surplus argument \"" + words[command.maxWords + 1] + "\"";
    if (count < command.minWords) return "missing arguments";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("qlwallet (Quiverleaf Pro 5) %s\n", ql::kVersionText);
        return qlwallet::EXIT_OK;
    }
    if (argc < 2) return Usage();
    qlwallet::SetProgramPath(argv[0]);
    for (const auto& command : qlwallet::Commands()) {
        if (command.name != argv[1]) continue;
        const qlwallet::Arguments arguments(argc - 1, argv + 1, command.valued, command.flags);
        const std::string refusal = Refusal(command, arguments);
        if (!refusal.empty()) {
            std::fprintf(stderr, "qlwallet %s: %s\nusage: qlwallet %s %s\n", argv[1],
                         refusal.c_str(), argv[1], command.usage.c_str());
            return qlwallet::EXIT_USAGE;
        }
        const int status = command.run(arguments);
        if (status == qlwallet::EXIT_USAGE) {
            std::fprintf(stderr, "usage: qlwallet %s %s\n", argv[1], command.usage.c_str());
        }
        return status;
    }
    std::fprintf(stderr, "qlwallet: unknown command \"%s\"\n", argv[1]);
    return Usage();
}
