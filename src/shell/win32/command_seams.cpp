/*
 * Keeps one static table of command hooks keyed by command number, plus one shell-open hook. A
 * command without a hook gives a soft beep, and opening without a hook goes to ShellExecuteW.
 */
#include "shell/win32/command_seams.h"

#include <shellapi.h>

#include <map>


namespace ql::win32 {
namespace {

struct Hooks {
    std::map<int, CommandHook> commands;
    ShellOpenHook shellOpen;
};

Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

void SetCommandHook(int command, CommandHook hook) {
    // Passing an empty hook removes the entry, so the command beeps again.
    if (hook) {
        TheHooks().commands[command] = std::move(hook);
    } else {
        TheHooks().commands.erase(command);
    }
}

void RunCommandHook(HWND mainWindow, int command) {
    const auto hook = TheHooks().commands.find(command);
    if (hook == TheHooks().commands.end()) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    hook->second(mainWindow, command);
}

void SetShellOpenHook(ShellOpenHook hook) { TheHooks().shellOpen = std::move(hook); }

void ShellOpen(HWND owner, const std::wstring& target) {
    if (TheHooks().shellOpen) {
        TheHooks().shellOpen(owner, target);
        return;
    }
    ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ql::win32
