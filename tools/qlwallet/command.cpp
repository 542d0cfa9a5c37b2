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

}  // namespace qlwallet
