// Numbered strings from the English module for the duration of a test.
#pragma once

#include <windows.h>

#include <string>

#include "shell/win32/app_state.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {

class EnglishStrings {
  public:
    // Clears the shared application state, then loads the module as a data file and installs it as
    // the string module; when loading fails both stay null, which Loaded reports.
    explicit EnglishStrings(const wchar_t* module = L"kestrelqlpro5desktop.exe.0409.mui") {
        AppState() = MainWindowState{};
        AppState().stringModule = module_ =
            LoadLibraryExW(module, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~EnglishStrings() {
        // The state is reset before the module is freed, so it never holds a freed handle.
        AppState() = MainWindowState{};
        if (module_) FreeLibrary(module_);
    }
    EnglishStrings(const EnglishStrings&) = delete;
    EnglishStrings& operator=(const EnglishStrings&) = delete;

    bool Loaded() const { return module_ != nullptr; }

  private:
    HMODULE module_ = nullptr;
};

inline std::wstring Ui(int id) { return LoadUiString(id); }

}  // namespace ql::win32
