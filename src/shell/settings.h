// The user's preferences: one record, filled from the registry at start-up and written back at
// shutdown. Loading also performs the one-time set-up of a new installation: the file types,
// the sample wallet as the last wallet, and the recent files of the previous generation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/registry.h"

namespace ql {

inline constexpr char16_t kSettingsKeyPath[] = u"SOFTWARE\\Kestrelwright\\Quiverleaf Pro 5";
// The previous generation's key, whose recent files a new installation carries over.
inline constexpr char16_t kPreviousSettingsKeyPath[] =
    u"SOFTWARE\\Kestrelwright, Inc.\\Quiverleaf Pro";
inline constexpr char16_t kSampleWalletPath[] = u"\\Samples\\My Sample Wallet.ql5";

inline constexpr uint32_t kSetupLevel = 6;
inline constexpr std::size_t kPlacementSize = 44;  // a window placement record
inline constexpr std::size_t kMaxPath = 260;
// String values are read into 512 bytes: 255 characters and the terminator.
inline constexpr std::size_t kSettingsStringCapacity = 256;
// Recent file entries of the previous generation: at most 520 bytes.
inline constexpr std::size_t kPreviousMruCapacity = 260;

inline constexpr int kWalletIconId = 201;
inline constexpr int kFormFileIconId = 203;

using Placement = std::array<uint8_t, kPlacementSize>;
using SyncTime = std::array<uint8_t, 16>;  // a SYSTEMTIME-shaped record

// Field order and defaults as the record keeps them; see Reset.
struct Settings {
    std::u16string keyPath;  // under the current user; empty: nothing is read or written

    uint32_t fontMain = 9;
    uint32_t fontMainStyle = 0;
    uint32_t fontCard = 9;
    uint32_t fontCardFieldNmStyle = 1;
    uint32_t fontCardDataStyle = 0;
    uint32_t noteFont = 9;
    uint32_t noteFontStyle = 0;
    uint32_t noteWrap = 1;
    uint32_t clearType = 1;
    uint32_t noteZoom = 9;
    uint32_t colorBarStart = 0x00FEECDD;
    uint32_t colorBarEnd = 0x00E2A981;
    uint32_t colorBarText = 0x00000000;
    uint32_t colorFolderSpecial = 0x009933FF;
    uint32_t colorFolderForms = 0x00008000;
    uint32_t passAutoOk = 1;
    uint32_t openLast = 1;
    Placement windowPlacement{};
    Placement cardPlacement{};
    Placement notePlacement{};
    std::u16string exportLocn;
    uint32_t treeLines = 1;
    std::u16string syncFolder;  // the user's documents folder by default
    uint32_t syncEnabled = 0;
    uint32_t syncOnConnect = 0;
    uint32_t syncShowStatus = 0;
    SyncTime syncLast{};
    uint32_t syncConflicts = 0;
    uint32_t info = 0;   // bit 0: show the start-up information on every start
    uint32_t count = 0;  // completed runs
    uint32_t langPref = 0;
    std::u16string mru;    // the wallet opened last
    uint32_t version = 0;  // the program version that saved last

    // Every field back to its default, except the key path and the language preference.
    void Reset(std::u16string_view documentsFolder);

    // Copies a path into "MRU", at most kMaxPath - 1 characters; an empty path empties it.
    void SetLastWallet(std::u16string_view path);

    friend bool operator==(const Settings&, const Settings&) = default;
};

// What loading needs from the machine besides the registry.
struct InstallationInfo {
    std::u16string executablePath;  // full path of the program
};

// Reads every value that exists (missing or unreadable values keep what the record holds) and
// runs the one-time set-up when the stored set-up level is not kSetupLevel.
void LoadSettings(Settings& settings, Registry& registry, const InstallationInfo& installation);

// Increments "Count" and writes the values the program owns; the version is written as 507.
void SaveSettings(Settings& settings, Registry& registry);

// The one-time set-up over an open settings key, given the stored set-up level (0 when none).
void RunSetup(Registry& registry, RegistryKey& settingsKey, const InstallationInfo& installation,
              uint32_t storedLevel);

}  // namespace ql
