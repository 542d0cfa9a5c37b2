// qlwallet convert: a wallet of the previous generation becomes a new wallet beside it.
#include <cstdio>
#include <filesystem>

#include "base/text.h"
#include "command.h"
#include "legacy/legacy_convert.h"
#include "legacy/legacy_messages.h"
#include "legacy/legacy_path.h"
#include "password_input.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

// Where custom form definition files are looked for when --forms-dir is not given: the folder
// of qlwallet itself, as the application looks beside its own program file.
std::u16string OwnFolder(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::weakly_canonical(std::filesystem::path(argv0), error);
    return error ? std::u16string() : self.parent_path().u16string();
}

int RunConvert(const Arguments& args) {
    if (args.Positional().size() != 2) return EXIT_USAGE;
    const std::string& path = args.Positional()[1];
    const std::u16string legacyPath = WidePath(path);
    if (!ql::IsLegacyWalletPath(legacyPath)) return Fail("convert", path + " is not a .wal file");
    const auto password = ReadPassword(("Password for " + path).c_str());

    ql::LegacyConversionSetup setup;
    const auto formsDir = args.Value("forms-dir");
    setup.definitions.programFolder =
        formsDir ? WidePath(*formsDir) : OwnFolder(ProgramPath().c_str());
    std::u16string newPath;
    const int result = ql::ConvertLegacyWallet(legacyPath, password.value_or(u""), newPath, setup);
    if (result == ql::LEGACY_CONVERTED) {
        std::printf("%s\n", Narrow(newPath).c_str());
        return EXIT_OK;
    }
    const ql::LegacyMessage message =
        ql::LegacyResultMessage(result, legacyPath, newPath, setup.definitions.programFolder);
    return Fail("convert", Narrow(message.text) + " (result " + std::to_string(result) + ")");
}

const CommandRegistration kConvert({.name = "convert",
                                    .usage = "FILE.wal [--forms-dir DIR]   (password: one line)",
                                    .valued = {"forms-dir"},
                                    .minWords = 1,
                                    .maxWords = 1,
                                    .run = RunConvert});

}  // namespace
}  // namespace qlwallet
