/*
 * Tests program settings against an in-memory registry whose log records each named read and write
 * in order. Load reads every value; unless the stored Setup level is the current one, it also
 * registers the file types, carries over the previous generation's recent files, stores the level,
 * and only then reads the last wallet. Save writes only the values it owns and stores the run
 * count plus one. Without a key path or with the key denied, nothing is touched.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory_registry.h"

namespace ql {
namespace {

// Set-up writes this path into the file-type keys, and the seeded sample wallet lies in a Samples
// folder beside it.
constexpr char16_t kProgram[] = u"C:\\Program Files\\Quiverleaf\\kestrelqlpro5desktop.exe";

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { settings.keyPath = kSettingsKeyPath; }

    std::unique_ptr<RegistryKey> Key() {
        return registry.CreateKey(RegistryRoot::CurrentUser, kSettingsKeyPath);
    }
    // Storing the current set-up level makes Load skip file-type registration and last-wallet
    // seeding, so a test sees plain loading.
    void MarkSetUp() { Key()->WriteDword(u"Setup", kSetupLevel); }
    void Load() { LoadSettings(settings, registry, installation); }
    uint32_t StoredDword(std::u16string_view name) {
        // A failed read is reported by the EXPECT, and this start value then comes back unchanged.
        uint32_t value = 0xDEADBEEF;
        EXPECT_TRUE(Key()->ReadDword(name, value)) << Utf16(name);
        return value;
    }
    std::u16string StoredString(RegistryRoot root, std::u16string_view path,
                                std::u16string_view name) {
        // A key that cannot be opened or a missing value leaves "<missing>", which tests compare
        // against.
        std::u16string value = u"<missing>";
        if (auto key = registry.CreateKey(root, path)) (void)key->ReadString(name, value, 1024);
        return value;
    }
    static std::string Utf16(std::u16string_view text) { return {text.begin(), text.end()}; }

    MemoryRegistry registry;
    Settings settings;
    InstallationInfo installation{kProgram};
};

// Builds "action name" strings as the registry log records them.
std::vector<std::string> Prefixed(const char* action, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* name : names) out.push_back(std::string(action) + " " + name);
    return out;
}

TEST_F(SettingsTest, FirstLoadReadsInOrderAndRunsTheSetUpBeforeReadingTheLastWallet) {
    Load();
    std::vector<std::string> expected = Prefixed("read", {"Count",
                                                          "Info",
                                                          "LangPref",
                                                          "FontMain",
                                                          "FontMainStyle",
                                                          "FontCard",
                                                          "FontCardFieldNmStyle",
                                                          "FontCardDataStyle",
                                                          "NoteFont",
                                                          "NoteFontStyle",
                                                          "NoteWrap",
                                                          "ClearType",
                                                          "NoteZoom",
                                                          "Color.BarStart",
                                                          "Color.BarEnd",
                                                          "Color.BarText",
                                                          "Color.FolderSpecial",
                                                          "Color.FolderForms",
                                                          "Pass.AutoOK",
                                                          "OpenLast",
                                                          "Version",
                                                          "WindowPlacement",
                                                          "CardPlacement",
                                                          "NotePlacement",
                                                          "ExportLocn",
                                                          "TreeLines",
                                                          "Sync.Folder",
                                                          "Sync.Enabled",
                                                          "Sync.OnConnect",
                                                          "Sync.ShowStatus",
                                                          "Sync.Last",
                                                          "Sync.Conflicts",
                                                          "Setup"});
    // The file-type keys are written as default values with empty names. Set-up then writes MRU,
    // reads MRU1 to MRU4 and stores Setup before the load reads MRU, so the load sees the seeded
    // last wallet.
    const std::vector<std::string> setup = {
        "write ",    "write ",    "write ",    "write ",  // .ql5 and its ProgID
        "write ",    "write ",    "write ",    "write ",  // .qlx and its ProgID
        "write MRU", "read MRU1", "read MRU2", "read MRU3", "read MRU4", "write Setup", "read MRU"};
    expected.insert(expected.end(), setup.begin(), setup.end());
    EXPECT_EQ(registry.log, expected);
}

TEST_F(SettingsTest, SaveWritesInOrderAndNeverTheValuesTheProgramDoesNotOwn) {
    // Save skips LangPref, ClearType, the colours, Pass.AutoOK and Setup, all of which Load reads.
    // It writes MRU between NoteWrap and NoteZoom, while Load reads MRU last.
    SaveSettings(settings, registry);
    EXPECT_EQ(registry.log, Prefixed("write", {"Count",
                                               "Info",
                                               "FontMain",
                                               "FontMainStyle",
                                               "FontCard",
                                               "FontCardFieldNmStyle",
                                               "FontCardDataStyle",
                                               "NoteFont",
                                               "NoteFontStyle",
                                               "NoteWrap",
                                               "MRU",
                                               "NoteZoom",
                                               "OpenLast",
                                               "Version",
                                               "WindowPlacement",
                                               "CardPlacement",
                                               "NotePlacement",
                                               "ExportLocn",
                                               "TreeLines",
                                               "Sync.Folder",
                                               "Sync.Enabled",
                                               "Sync.OnConnect",
                                               "Sync.ShowStatus",
                                               "Sync.Last",
                                               "Sync.Conflicts"}));
}

TEST_F(SettingsTest, DefaultsHoldUntilTheRegistrySaysOtherwise) {
    MarkSetUp();
    Load();
    // Reset after a load brings back the defaults. Count is stored as 1 because Save writes the
    // loaded 0 plus one.
    settings.Reset(u"C:\\Users\\me\\Documents");
    SaveSettings(settings, registry);
    const std::pair<const char16_t*, uint32_t> stored[] = {
        {u"Count", 1},
        {u"Info", 0},
        {u"FontMain", 9},
        {u"FontMainStyle", 0},
        {u"FontCard", 9},
        {u"FontCardFieldNmStyle", 1},
        {u"FontCardDataStyle", 0},
        {u"NoteFont", 9},
        {u"NoteFontStyle", 0},
        {u"NoteWrap", 1},
        {u"NoteZoom", 9},
        {u"OpenLast", 1},
        {u"Version", 507},
        {u"TreeLines", 1},
        {u"Sync.Enabled", 0},
        {u"Sync.OnConnect", 0},
        {u"Sync.ShowStatus", 0},
        {u"Sync.Conflicts", 0},
    };
    for (const auto& [name, value] : stored) EXPECT_EQ(StoredDword(name), value) << Utf16(name);
    EXPECT_EQ(StoredString(RegistryRoot::CurrentUser, kSettingsKeyPath, u"Sync.Folder"),
              u"C:\\Users\\me\\Documents");
    Placement placement;
    // Filling every byte first shows that ReadBinary overwrote the whole placement with the
    // default.
    placement.fill(0xFF);
    EXPECT_TRUE(Key()->ReadBinary(u"WindowPlacement", placement));
    EXPECT_EQ(placement, Placement{});

    // Values the program reads but never writes keep their defaults in the record.
    const std::pair<uint32_t Settings::*, uint32_t> unsaved[] = {
        {&Settings::clearType, 1},
        {&Settings::colorBarStart, 0x00FEECDD},
        {&Settings::colorBarEnd, 0x00E2A981},
        {&Settings::colorBarText, 0},
        {&Settings::colorFolderSpecial, 0x009933FF},
        {&Settings::colorFolderForms, 0x00008000},
        {&Settings::passAutoOk, 1},
        {&Settings::langPref, 0},
    };
    for (const auto& [field, value] : unsaved) EXPECT_EQ(settings.*field, value);
}

TEST_F(SettingsTest, LoadReadsBackEverythingSaveWrote) {
    Settings saved;
    saved.keyPath = kSettingsKeyPath;
    // Every saved field differs from its default, including a non-ASCII sync folder and bytes deep
    // inside each placement.
    saved.fontMain = 11;
    saved.fontMainStyle = 1;
    saved.fontCard = 8;
    saved.fontCardFieldNmStyle = 0;
    saved.fontCardDataStyle = 1;
    saved.noteFont = 12;
    saved.noteFontStyle = 1;
    saved.noteWrap = 0;
    saved.noteZoom = 14;
    saved.openLast = 0;
    saved.windowPlacement[0] = 44;
    saved.cardPlacement[43] = 7;
    saved.notePlacement[20] = 3;
    saved.exportLocn = u"D:\\Export";
    saved.treeLines = 0;
    saved.syncFolder = u"D:\\Sync \u00E4";
    saved.syncEnabled = 1;
    saved.syncOnConnect = 1;
    saved.syncShowStatus = 1;
    saved.syncLast[0] = 0xD6;
    saved.syncConflicts = 2;
    saved.info = 1;
    saved.count = 41;
    saved.SetLastWallet(u"D:\\Wallets\\Home.ql5");
    // MarkSetUp keeps set-up from replacing the saved last wallet with the sample.
    MarkSetUp();
    SaveSettings(saved, registry);
    Load();
    EXPECT_EQ(settings, saved);
    // The count is checked apart: 41 saved is stored and read back as 42.
    EXPECT_EQ(settings.count, 42u);
    EXPECT_EQ(settings.version, 507u);
}

TEST_F(SettingsTest, HandSetValuesTakeEffectAndAreNeverOverwritten) {
    MarkSetUp();
    auto key = Key();
    const std::pair<const char16_t*, uint32_t Settings::*> handSet[] = {
        {u"ClearType", &Settings::clearType},
        {u"Color.BarStart", &Settings::colorBarStart},
        {u"Color.FolderForms", &Settings::colorFolderForms},
        {u"Pass.AutoOK", &Settings::passAutoOk},
        {u"LangPref", &Settings::langPref},
    };
    uint32_t value = 0x407;
    // Each hand-set value gets its own number from 0x408 up, so a swapped field shows.
    for (const auto& [name, field] : handSet) key->WriteDword(name, ++value);
    Load();
    value = 0x407;
    for (const auto& [name, field] : handSet) EXPECT_EQ(settings.*field, ++value) << Utf16(name);
    // After Reset and Save the stored values must still be the hand-set ones, since Save never
    // writes them.
    settings.Reset(u"C:\\Documents");
    SaveSettings(settings, registry);
    value = 0x407;
    for (const auto& [name, field] : handSet) EXPECT_EQ(StoredDword(name), ++value);
}

TEST_F(SettingsTest, ValuesThatFailToReadKeepTheirDefaults) {
    MarkSetUp();
    auto key = Key();
    // Each malformed value is ignored on its own: a 40-byte placement, an oversized ExportLocn, a
    // FontMain stored as a string, and an MRU stored as a DWORD. The fitting Sync.Folder still
    // loads.
    const std::array<uint8_t, 40> shortPlacement{40};
    key->WriteBinary(u"WindowPlacement", shortPlacement);
    key->WriteString(u"ExportLocn", std::u16string(256, u'x'));   // 512 bytes without terminator
    key->WriteString(u"Sync.Folder", std::u16string(255, u'y'));  // fits exactly
    key->WriteString(u"FontMain", u"11");
    key->WriteDword(u"MRU", 5);
    Load();
    EXPECT_EQ(settings.windowPlacement, Placement{});
    EXPECT_EQ(settings.exportLocn, u"");
    EXPECT_EQ(settings.syncFolder, std::u16string(255, u'y'));
    EXPECT_EQ(settings.fontMain, 9u);
    EXPECT_EQ(settings.mru, u"");
}

TEST_F(SettingsTest, SetUpRunsByTheStoredLevel) {
    struct Case {
        int storedLevel;  // -1: no value
        bool registersFileTypes;
        bool seedsLastWallet;
    };
    const Case cases[] = {
        {-1, true, true}, {0, true, true}, {5, true, true}, {6, false, false}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        MemoryRegistry fresh;
        if (c.storedLevel >= 0) {
            fresh.CreateKey(RegistryRoot::CurrentUser, kSettingsKeyPath)
                ->WriteDword(u"Setup", static_cast<uint32_t>(c.storedLevel));
        }
        Settings loaded;
        loaded.keyPath = kSettingsKeyPath;
        LoadSettings(loaded, fresh, installation);
        EXPECT_EQ(fresh.HasKey(RegistryRoot::ClassesRoot, u".ql5"), c.registersFileTypes);
        EXPECT_EQ(loaded.mru, c.seedsLastWallet
                                  ? u"C:\\Program Files\\Quiverleaf\\Samples\\My Sample Wallet.ql5"
                                  : u"");
        uint32_t level = 0;
        EXPECT_TRUE(fresh.CreateKey(RegistryRoot::CurrentUser, kSettingsKeyPath)
                        ->ReadDword(u"Setup", level));
        EXPECT_EQ(level, 6u);
    }
}

TEST_F(SettingsTest, SetUpRegistersBothFileTypes) {
    Load();
    // Each type gets an extension key naming its ProgID, the ProgID's description, an icon given
    // as the program path with a negative resource index, and an open command with the quoted
    // program and "%1".
    const std::u16string quoted = u"\"" + std::u16string(kProgram) + u"\"";
    const std::pair<std::u16string, std::u16string> keys[] = {
        {u".ql5", u"QuiverleafPro5Document"},
        {u"QuiverleafPro5Document", u"Quiverleaf Pro 5 Wallet"},
        {u"QuiverleafPro5Document\\DefaultIcon", kProgram + std::u16string(u",-201")},
        {u"QuiverleafPro5Document\\Shell\\Open\\Command", quoted + u" \"%1\""},
        {u".qlx", u"QuiverleafPro5Form"},
        {u"QuiverleafPro5Form", u"Quiverleaf Pro 5 Form Layout"},
        {u"QuiverleafPro5Form\\DefaultIcon", kProgram + std::u16string(u",-203")},
        {u"QuiverleafPro5Form\\Shell\\Open\\Command", quoted + u" \"%1\""},
    };
    for (const auto& [path, value] : keys) {
        EXPECT_EQ(StoredString(RegistryRoot::ClassesRoot, path, u""), value) << Utf16(path);
    }
}

TEST_F(SettingsTest, AFailedFileTypeKeyEndsOnlyItsOwnChain) {
    // Denying the document type's DefaultIcon key stops that type after its ProgID key, so its
    // command key is never made. The form type is still registered, and set-up still counts as
    // done.
    registry.Deny(RegistryRoot::ClassesRoot, u"QuiverleafPro5Document\\DefaultIcon");
    Load();
    EXPECT_TRUE(registry.HasKey(RegistryRoot::ClassesRoot, u"QuiverleafPro5Document"));
    EXPECT_FALSE(registry.HasKey(RegistryRoot::ClassesRoot,
                                 u"QuiverleafPro5Document\\Shell\\Open\\Command"));
    EXPECT_TRUE(
        registry.HasKey(RegistryRoot::ClassesRoot, u"QuiverleafPro5Form\\Shell\\Open\\Command"));
    EXPECT_EQ(StoredDword(u"Setup"), 6u);
}

TEST_F(SettingsTest, SetUpCarriesOverThePreviousGenerationsRecentFiles) {
    auto previous = registry.CreateKey(RegistryRoot::CurrentUser, kPreviousSettingsKeyPath);
    previous->WriteString(u"MRU1", u"C:\\Old\\First.wal");
    // The oversized MRU2 is not copied, and MRU3 keeps its number instead of moving up. MRU4 never
    // existed in the old key.
    previous->WriteString(u"MRU2", std::u16string(260, u'z'));  // more than 520 bytes
    previous->WriteString(u"MRU3", u"C:\\Old\\Third.wal");
    Load();
    EXPECT_EQ(StoredString(RegistryRoot::CurrentUser, kSettingsKeyPath, u"MRU1"),
              u"C:\\Old\\First.wal");
    EXPECT_EQ(StoredString(RegistryRoot::CurrentUser, kSettingsKeyPath, u"MRU2"), u"<missing>");
    EXPECT_EQ(StoredString(RegistryRoot::CurrentUser, kSettingsKeyPath, u"MRU3"),
              u"C:\\Old\\Third.wal");
    EXPECT_EQ(StoredString(RegistryRoot::CurrentUser, kSettingsKeyPath, u"MRU4"), u"<missing>");
}

TEST_F(SettingsTest, CountGrowsByOnePerRun) {
    // Each run loads into a fresh record and saves it. Loads give 0, 1 and 2, so Save's count plus
    // one leaves 3 stored.
    for (int run = 0; run < 3; ++run) {
        Settings next;
        next.keyPath = kSettingsKeyPath;
        LoadSettings(next, registry, installation);
        EXPECT_EQ(next.count, static_cast<uint32_t>(run));
        SaveSettings(next, registry);
    }
    EXPECT_EQ(StoredDword(u"Count"), 3u);
}

TEST_F(SettingsTest, WithoutAKeyNothingIsReadOrWritten) {
    Settings noPath;
    LoadSettings(noPath, registry, installation);
    SaveSettings(noPath, registry);
    EXPECT_TRUE(registry.log.empty());

    // With the key denied, the defaults stay and the file types are not registered either, so
    // set-up depends on opening the settings key.
    registry.Deny(RegistryRoot::CurrentUser, kSettingsKeyPath);
    Load();
    SaveSettings(settings, registry);
    EXPECT_TRUE(registry.log.empty());
    EXPECT_EQ(settings.fontMain, 9u);
    EXPECT_FALSE(registry.HasKey(RegistryRoot::ClassesRoot, u".ql5"));
}

TEST_F(SettingsTest, ResetRestoresDefaultsButKeepsTheKeyAndLanguage) {
    settings.langPref = 0x407;
    settings.openLast = 0;
    settings.fontMain = 11;
    settings.windowPlacement[0] = 44;
    // SetLastWallet cuts the 300-character path to 259. Reset then restores every field except
    // keyPath and langPref, and takes syncFolder from its argument.
    settings.SetLastWallet(std::u16string(300, u'w'));
    EXPECT_EQ(settings.mru.size(), 259u);
    settings.Reset(u"C:\\Docs");
    Settings expected;
    expected.keyPath = kSettingsKeyPath;
    expected.langPref = 0x407;
    expected.syncFolder = u"C:\\Docs";
    EXPECT_EQ(settings, expected);
}

}  // namespace
}  // namespace ql
