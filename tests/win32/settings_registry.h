// The application's registry values as whole-application tests set them up and read them back.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "shell/settings.h"

namespace ql::win32 {

// Reinterprets char16_t text as wchar_t, which holds because wchar_t is 16-bit on Windows.
inline const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The settings key, the previous generation's key and the file types.
inline void RemoveApplicationKeys() {
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(kSettingsKeyPath));
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(kPreviousSettingsKeyPath));
    // The file-type and document-class keys under HKEY_CLASSES_ROOT go too, so association checks
    // see only what the current run writes.
    for (const wchar_t* key :
         {L".ql5", L".qlx", L"QuiverleafPro5Document", L"QuiverleafPro5Form"}) {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
}

// Opens the settings key with full access and creates it when absent, so even the read helpers
// below leave an empty key behind. Each caller closes the handle it gets.
inline HKEY SettingsKey() {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, Wide(kSettingsKeyPath), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    return key;
}

inline void StoreDword(const wchar_t* name, DWORD value) {
    HKEY key = SettingsKey();
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// A run before this one: no language chooser, no welcome message.
inline void StoreAnEarlierRun() {
    StoreDword(L"LangPref", 1033);
    StoreDword(L"Version", 507);
    StoreDword(L"Count", 1);
}

inline std::optional<DWORD> StoredDword(const wchar_t* name) {
    DWORD value = 0, size = sizeof(value), type = 0;
    HKEY key = SettingsKey();
    const LONG result =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value that is missing, or that has any type other than REG_DWORD, gives nullopt instead of
    // a number.
    if (result != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
}

inline std::wstring StoredString(HKEY root, const wchar_t* path, const wchar_t* name) {
    wchar_t text[512] = {};
    // The buffer starts zeroed and one character is held back, so the result always ends in a
    // terminator. A missing value or a failed read returns an empty string.
    DWORD size = sizeof(text) - sizeof(wchar_t);
    RegGetValueW(root, path, name, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

inline std::wstring StoredSetting(const wchar_t* name) {
    return StoredString(HKEY_CURRENT_USER, Wide(kSettingsKeyPath), name);
}

// The stored placement record; `size` receives its length in bytes.
inline WINDOWPLACEMENT StoredPlacement(DWORD& size) {
    WINDOWPLACEMENT placement{};
    size = sizeof(placement);
    HKEY key = SettingsKey();
    if (RegQueryValueExW(key, L"WindowPlacement", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&placement), &size) != ERROR_SUCCESS) {
        // `size` is 0 when the query fails, and that includes a stored value longer than the
        // record. Otherwise it is the number of bytes actually stored.
        size = 0;
    }
    RegCloseKey(key);
    return placement;
}

inline void StorePlacement(const WINDOWPLACEMENT& placement) {
    HKEY key = SettingsKey();
    // Writes the whole struct whatever its `length` field holds, so a test can store a record
    // whose field disagrees with its real size.
    RegSetValueExW(key, L"WindowPlacement", 0, REG_BINARY,
                   reinterpret_cast<const BYTE*>(&placement), sizeof(placement));
    RegCloseKey(key);
}

}  // namespace ql::win32
