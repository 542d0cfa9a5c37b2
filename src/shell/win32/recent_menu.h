// The recent files in the File menu (commands 40700-40703): loaded from the settings key at
// start-up, moved when a wallet opens, written back at shutdown; choosing one opens it.
#pragma once

#include <windows.h>

#include <string>

namespace ql {
class RecentFiles;
class RegistryKey;
}

namespace ql::win32 {

RecentFiles& AppRecentFiles();

// Loads the list from the settings key (when given one), shows it and hooks its commands.
void InstallRecentFiles(HWND mainWindow, RegistryKey* settingsKey);
// Writes the list to the settings key.
void SaveRecentFiles(RegistryKey& settingsKey);

// A wallet opened: its path goes first in the list and the menu.
void NoteRecentFile(HWND mainWindow, const std::u16string& path);

// Replaces the entries between the File menu's last two separators with the list.
void RebuildRecentMenu(HWND mainWindow);

// Commands 40700-40703.
void OpenRecentFile(HWND mainWindow, int command);

}  // namespace ql::win32
