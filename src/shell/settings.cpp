/*
 * Reads and writes the Settings record under its registry key, and carries out the one-time
 * set-up. LoadSettings opens the key and reads each value over the record's current fields. It
 * then runs RunSetup when the stored set-up level differs from kSetupLevel, and reads "MRU" only
 * after that, so a path written by set-up is picked up. RunSetup registers the file types under
 * the classes root; for lower levels it also seeds the last wallet and copies recent files from
 * the previous key. SaveSettings increments the run count and writes the values back.
 */
#include "shell/settings.h"

#include <memory>
#include <string>
#include <utility>

#include "base/text.h"
#include "base/version.h"

namespace ql {
namespace {

void ReadDword(RegistryKey& key, std::u16string_view name, uint32_t& field) {
    (void)key.ReadDword(name, field);  // a missing value keeps the field
}

// String reads are bounded by kSettingsStringCapacity, and a failed read is ignored like the other
// reads.
void ReadString(RegistryKey& key, std::u16string_view name, std::u16string& field) {
    (void)key.ReadString(name, field, kSettingsStringCapacity);
}

template <std::size_t N>
void ReadBinary(RegistryKey& key, std::u16string_view name, std::array<uint8_t, N>& field) {
    // Reading into a zeroed temporary means the field changes only when the whole read succeeds.
    std::array<uint8_t, N> value{};
    if (key.ReadBinary(name, value)) field = value;
}

std::u16string_view ProgramFolder(std::u16string_view executablePath) {
    // Gives "C:\App" for "C:\App\prog.exe", and an empty view when the path holds no backslash.
    const std::size_t slash = executablePath.rfind(u'\\');
    return slash == std::u16string_view::npos ? std::u16string_view()
                                              : executablePath.substr(0, slash);
}

struct FileType {
    const char16_t* extension;
    const char16_t* progId;
    const char16_t* description;
    int iconId;
};

constexpr FileType kFileTypes[] = {
    {u".ql5", u"QuiverleafPro5Document", u"Quiverleaf Pro 5 Wallet", kWalletIconId},
    {u".qlx", u"QuiverleafPro5Form", u"Quiverleaf Pro 5 Form Layout", kFormFileIconId},
};

// Each key of the chain is written only when the one before it could be created.
void RegisterFileType(Registry& registry, const FileType& type, std::u16string_view program) {
    const std::u16string progId = type.progId;
    // The program path is quoted so that spaces in it survive on the command line.
    const std::u16string quoted = u"\"" + std::u16string(program) + u"\"";
    // For a wallet this gives the program path, ",-" and 201; a negative number after the comma
    // names an icon resource by its id rather than by its position.
    const std::u16string icon =
        std::u16string(program) + u",-" + Utf8ToUtf16(std::to_string(type.iconId));
    // Order matters: the extension key names the progId, whose key is created before its
    // DefaultIcon and Shell\Open\Command subkeys. "%1" stands for the file being opened.
    const std::pair<std::u16string, std::u16string> chain[] = {
        {type.extension, progId},
        {progId, type.description},
        {progId + u"\\DefaultIcon", icon},
        {progId + u"\\Shell\\Open\\Command", quoted + u" \"%1\""},
    };
    for (const auto& [path, value] : chain) {
        const auto key = registry.CreateKey(RegistryRoot::ClassesRoot, path);
        // A key that cannot be created stops the chain; the keys already written stay.
        if (!key) return;
        // The empty value name sets the key's default value.
        key->WriteString(u"", value);
    }
}

void CarryOverRecentFiles(Registry& registry, RegistryKey& settingsKey) {
    const auto previous = registry.CreateKey(RegistryRoot::CurrentUser, kPreviousSettingsKeyPath);
    // Without the previous key, nothing is carried over.
    if (!previous) return;
    for (char16_t digit = u'1'; digit <= u'4'; ++digit) {
        const std::u16string name = std::u16string(u"MRU") + digit;
        std::u16string path;
        // Only entries that read successfully are copied, under the same names "MRU1" to "MRU4".
        if (previous->ReadString(name, path, kPreviousMruCapacity)) {
            settingsKey.WriteString(name, path);
        }
    }
}

}  // namespace

void Settings::Reset(std::u16string_view documentsFolder) {
    Settings fresh;
    // The key path is moved out before the assignment below replaces this record; the language
    // preference is carried across the same way.
    fresh.keyPath = std::move(keyPath);
    fresh.langPref = langPref;
    fresh.syncFolder = documentsFolder;
    *this = std::move(fresh);
}

// kMaxPath - 1 leaves room for a terminator, so a 300-character path keeps its first 259.
void Settings::SetLastWallet(std::u16string_view path) { mru = path.substr(0, kMaxPath - 1); }

void RunSetup(Registry& registry, RegistryKey& settingsKey, const InstallationInfo& installation,
              uint32_t storedLevel) {
    // The file types are registered on every run of set-up, whatever the stored level.
    for (const FileType& type : kFileTypes) {
        RegisterFileType(registry, type, installation.executablePath);
    }
    // Only a stored level below the current one (0 on a new installation) sets "MRU" to the sample
    // wallet beside the program and copies the previous recent files; a higher stored level only
    // re-registers the file types.
    if (storedLevel < kSetupLevel) {
        settingsKey.WriteString(
            u"MRU", std::u16string(ProgramFolder(installation.executablePath)) + kSampleWalletPath);
        CarryOverRecentFiles(registry, settingsKey);
    }
    // Written last, so that LoadSettings skips set-up on the next start.
    settingsKey.WriteDword(u"Setup", kSetupLevel);
}

void LoadSettings(Settings& s, Registry& registry, const InstallationInfo& installation) {
    // With no key path nothing is loaded, and set-up does not run.
    if (s.keyPath.empty()) return;
    const auto key = registry.CreateKey(RegistryRoot::CurrentUser, s.keyPath);
    if (!key) return;
    RegistryKey& k = *key;
    ReadDword(k, u"Count", s.count);
    ReadDword(k, u"Info", s.info);
    // Zeroed first, so a missing "LangPref" leaves 0, which makes NeedsLanguageChoice ask for a
    // language.
    s.langPref = 0;
    ReadDword(k, u"LangPref", s.langPref);
    ReadDword(k, u"FontMain", s.fontMain);
    ReadDword(k, u"FontMainStyle", s.fontMainStyle);
    ReadDword(k, u"FontCard", s.fontCard);
    ReadDword(k, u"FontCardFieldNmStyle", s.fontCardFieldNmStyle);
    ReadDword(k, u"FontCardDataStyle", s.fontCardDataStyle);
    ReadDword(k, u"NoteFont", s.noteFont);
    ReadDword(k, u"NoteFontStyle", s.noteFontStyle);
    ReadDword(k, u"NoteWrap", s.noteWrap);
    ReadDword(k, u"ClearType", s.clearType);
    ReadDword(k, u"NoteZoom", s.noteZoom);
    ReadDword(k, u"Color.BarStart", s.colorBarStart);
    ReadDword(k, u"Color.BarEnd", s.colorBarEnd);
    ReadDword(k, u"Color.BarText", s.colorBarText);
    ReadDword(k, u"Color.FolderSpecial", s.colorFolderSpecial);
    ReadDword(k, u"Color.FolderForms", s.colorFolderForms);
    ReadDword(k, u"Pass.AutoOK", s.passAutoOk);
    ReadDword(k, u"OpenLast", s.openLast);
    ReadDword(k, u"Version", s.version);
    ReadBinary(k, u"WindowPlacement", s.windowPlacement);
    ReadBinary(k, u"CardPlacement", s.cardPlacement);
    ReadBinary(k, u"NotePlacement", s.notePlacement);
    ReadString(k, u"ExportLocn", s.exportLocn);
    ReadDword(k, u"TreeLines", s.treeLines);
    ReadString(k, u"Sync.Folder", s.syncFolder);
    ReadDword(k, u"Sync.Enabled", s.syncEnabled);
    ReadDword(k, u"Sync.OnConnect", s.syncOnConnect);
    ReadDword(k, u"Sync.ShowStatus", s.syncShowStatus);
    ReadBinary(k, u"Sync.Last", s.syncLast);
    ReadDword(k, u"Sync.Conflicts", s.syncConflicts);
    uint32_t setupLevel = 0;
    ReadDword(k, u"Setup", setupLevel);
    // Any level other than kSetupLevel, a higher one included, runs set-up.
    if (setupLevel != kSetupLevel) RunSetup(registry, k, installation, setupLevel);
    // Read after set-up so that a sample path written just now is loaded.
    ReadString(k, u"MRU", s.mru);
}

void SaveSettings(Settings& s, Registry& registry) {
    // The count increases even when nothing can be written.
    ++s.count;
    if (s.keyPath.empty()) return;
    const auto key = registry.CreateKey(RegistryRoot::CurrentUser, s.keyPath);
    if (!key) return;
    RegistryKey& k = *key;
    // The record's own version is updated too, so the caller's copy matches what is saved.
    s.version = kVersionNumber;
    k.WriteDword(u"Count", s.count);
    k.WriteDword(u"Info", s.info);
    k.WriteDword(u"FontMain", s.fontMain);
    k.WriteDword(u"FontMainStyle", s.fontMainStyle);
    k.WriteDword(u"FontCard", s.fontCard);
    k.WriteDword(u"FontCardFieldNmStyle", s.fontCardFieldNmStyle);
    k.WriteDword(u"FontCardDataStyle", s.fontCardDataStyle);
    k.WriteDword(u"NoteFont", s.noteFont);
    k.WriteDword(u"NoteFontStyle", s.noteFontStyle);
    k.WriteDword(u"NoteWrap", s.noteWrap);
    // "LangPref", "ClearType", the colours and "Pass.AutoOK" are read by LoadSettings but are not
    // written here.
    k.WriteString(u"MRU", s.mru);
    k.WriteDword(u"NoteZoom", s.noteZoom);
    k.WriteDword(u"OpenLast", s.openLast);
    k.WriteDword(u"Version", s.version);
    k.WriteBinary(u"WindowPlacement", s.windowPlacement);
    k.WriteBinary(u"CardPlacement", s.cardPlacement);
    k.WriteBinary(u"NotePlacement", s.notePlacement);
    k.WriteString(u"ExportLocn", s.exportLocn);
    k.WriteDword(u"TreeLines", s.treeLines);
    k.WriteString(u"Sync.Folder", s.syncFolder);
    k.WriteDword(u"Sync.Enabled", s.syncEnabled);
    k.WriteDword(u"Sync.OnConnect", s.syncOnConnect);
    k.WriteDword(u"Sync.ShowStatus", s.syncShowStatus);
    k.WriteBinary(u"Sync.Last", s.syncLast);
    k.WriteDword(u"Sync.Conflicts", s.syncConflicts);
}

}  // namespace ql
