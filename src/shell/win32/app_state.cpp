#include "shell/win32/app_state.h"

namespace ql::win32 {

MainWindowState& AppState() {
    static MainWindowState state;
    return state;
}

HINSTANCE ResourceInstance() {
    return AppState().instance ? AppState().instance : GetModuleHandleW(nullptr);
}

Settings& AppSettings() {
    static Settings settings;
    return settings;
}

}  // namespace ql::win32
