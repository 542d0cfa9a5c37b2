/*
 * Keeps the command registry and the program path in function-local statics, so the static
 * CommandRegistration objects of other files can register safely whatever order their files are
 * initialised in.
 */
#include "command.h"

namespace qlwallet {
namespace {

std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(Command command) {
    Registry().push_back(std::move(command));
}

const std::vector<Command>& Commands() { return Registry(); }

namespace {
std::string& StoredProgramPath() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& ProgramPath() { return StoredProgramPath(); }
void SetProgramPath(std::string path) { StoredProgramPath() = std::move(path); }

}  // namespace qlwallet
