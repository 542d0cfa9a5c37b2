/*
 * Builds the registry key and parses the icon path that locate the previous program's folder.
 * Searches the program's own folder, then that previous folder, for the definition file by name.
 * Each candidate is loaded and parsed in full, and a folder counts only when parsing reports Ok.
 */
#include "legacy/definition_search.h"

#include "legacy/legacy_path.h"

namespace ql {

std::u16string PreviousProgramIconKey() {
    return std::u16string(u"QuiverleafPro.Document") + u"\\DefaultIcon";
}

std::u16string PreviousProgramFolderFromIcon(std::u16string_view iconValue) {
    if (!iconValue.empty() && iconValue.front() == u'"') iconValue.remove_prefix(1);
    return std::u16string(FolderPart(iconValue));
}

std::optional<std::vector<LegacyForm>> FindFormDefinitions(std::u16string_view fileName,
                                                           const DefinitionSearch& search,
                                                           const CodePage& codePage) {
    const std::u16string_view name = FileNamePart(fileName);
    if (name.empty()) return std::nullopt;

    auto tryFolder = [&](std::u16string_view folder) -> std::optional<std::vector<LegacyForm>> {
        // An empty folder is skipped without touching the disk.
        if (folder.empty()) return std::nullopt;
        FormDefinitions read = LoadFormDefinitions(JoinPath(folder, name), codePage);
        if (read.status != FormDefinitionStatus::Ok) return std::nullopt;
        return std::move(read.forms);
    };
    if (auto forms = tryFolder(search.programFolder)) return forms;
    // The previous folder is fetched only when the own folder gave nothing; an unset function
    // means no second try.
    if (search.previousProgramFolder) return tryFolder(search.previousProgramFolder());
    return std::nullopt;
}

}  // namespace ql
