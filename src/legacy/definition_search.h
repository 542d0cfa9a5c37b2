// Where a legacy wallet's custom form definition file is looked for: first the program's own
// folder, then the folder of the previous generation's program, which its document icon
// registration under HKEY_CLASSES_ROOT names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/code_page.h"
#include "legacy/form_definitions.h"

namespace ql {

struct DefinitionSearch {
    std::u16string programFolder;
    // The previous program's folder, or empty when it is not installed. The Windows side reads
    // it from the registry (PreviousProgramIconKey, PreviousProgramFolderFromIcon); may be unset.
    std::function<std::u16string()> previousProgramFolder;
};

// The key under HKEY_CLASSES_ROOT whose default value is the previous program's icon path.
std::u16string PreviousProgramIconKey();

// The folder (with its last '\') of an icon path such as "C:\Old\old.exe,0"; a leading quote
// is dropped.
std::u16string PreviousProgramFolderFromIcon(std::u16string_view iconValue);

// The forms of the named file from the first folder where it reads and parses; nothing when
// neither folder has a usable one. Only the name part of `fileName` is used, so a damaged
// header cannot send the search elsewhere.
std::optional<std::vector<LegacyForm>> FindFormDefinitions(std::u16string_view fileName,
                                                           const DefinitionSearch& search,
                                                           const CodePage& codePage);

}  // namespace ql
