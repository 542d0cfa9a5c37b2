// Converts a wallet of the previous generation into a new wallet beside it: same name with
// ".ql5", same password, every folder and card of the old file. The old file is only read.
#pragma once

#include <string>
#include <string_view>

#include "legacy/code_page.h"
#include "legacy/definition_search.h"
#include "legacy/legacy_result.h"

namespace ql {

struct LegacyConversionSetup {
    // Where the custom form definition file named by the old wallet is looked for.
    DefinitionSearch definitions;
    // The system code page, in which the old wallet's password and definition files are 8-bit;
    // the Windows dialogue gives the system's ANSI code page.
    const CodePage* codePage = &Windows1252();
};

// A LEGACY_* result code. `newPath` receives the new wallet's path once it is known (also for
// LEGACY_TARGET_EXISTS and LEGACY_NO_FOLDERS, after which the new, empty wallet remains). The
// folders and cards are written as one batch; when any of them cannot be written the result is
// LEGACY_WRITE_FAILED and the new wallet is removed. The old file is only ever read.
[[nodiscard]] int ConvertLegacyWallet(const std::u16string& legacyPath,
                                      std::u16string_view password, std::u16string& newPath,
                                      const LegacyConversionSetup& setup = {});

// The field type that a converted field of a legacy type gets.
[[nodiscard]] uint32_t ConvertedFieldType(int legacyType, bool masked);

}  // namespace ql
