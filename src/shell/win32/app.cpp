/*
 * Runs the process from its command line to its exit. RunApplication reads the wallet argument,
 * and Initialise then loads the settings and chooses the string module. Initialise either previews
 * a form file and stops, or builds and shows the main window. The first wallet open or the open
 * prompt is posted so that it runs inside the message loop. Once the loop ends, Shutdown saves the
 * settings and recent files and frees the shared resources; everything works on the state that
 * AppState and AppSettings hold for the whole process.
 */
#include "shell/win32/app.h"

#include <commctrl.h>

#include <string>

#include "base/file.h"
#include "base/text.h"
#include "base/win32/registry_win32.h"
#include "cards/win32/card_window.h"
#include "resource.h"
#include "shell/startup.h"
#include "shell/win32/app_state.h"
#include "shell/win32/auto_close.h"
#include "shell/win32/find_box.h"
#include "shell/win32/exchange_commands.h"
#include "shell/win32/fonts.h"
#include "shell/win32/image_lists.h"
#include "shell/win32/language_module.h"
#include "shell/win32/main_bar.h"
#include "shell/win32/main_window.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/recent_menu.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/unattended_exit.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

// List view, tree view, bar, up-down, date and cool bar classes.
constexpr DWORD kCommonControlClasses = 0x517;

void LoadAllSettings(Settings& settings) {
    settings.keyPath = kSettingsKeyPath;
    settings.Reset(DocumentsFolder());
    SystemRegistry registry;
    LoadSettings(settings, registry, InstallationInfo{ExecutablePath()});
}

HWND CreateAndShowMainWindow(MainWindowState& state, const Settings& settings) {
    // A null window makes Initialise free the string module and end the process.
    if (!RegisterMainWindowClass(state.instance)) return nullptr;
    HWND window = CreateMainWindow(state.instance);
    if (!window) return nullptr;
    state.mainWindow = window;
    // The menu is translated into the chosen language before the window is shown.
    TranslateMenu(GetMenu(window), state.bar, settings.langPref);
    DrawMenuBar(window);
    const bool placed = ApplyWindowPlacement(window, settings.windowPlacement);
    CreateMainBar(window, state.instance);
    InstallFindBox();
    InstallAutoClose();
    SystemRegistry registry;
    // With no key path, InstallRecentFiles receives a null key.
    const auto key = settings.keyPath.empty()
                         ? nullptr
                         : registry.CreateKey(RegistryRoot::CurrentUser, settings.keyPath);
    InstallRecentFiles(window, key.get());
    state.tree = CreateWalletTree(window, state.instance, settings.treeLines != 0);
    ShowWindow(window, placed ? SW_SHOW : SW_SHOWNORMAL);  // keeps a restored maximised state
    UpdateWindow(window);
    // The children are laid out after ShowWindow, once the placement has fixed the client area's
    // size.
    LayOutChildren(window);
    return window;
}

// Everything up to a shown main window; false ends the process with nothing saved.
bool Initialise(HINSTANCE instance, MainWindowState& state, Settings& settings) {
    state.instance = instance;
    // The control classes are registered before any window that uses them is created.
    INITCOMMONCONTROLSEX controls{sizeof(controls), kCommonControlClasses};
    InitCommonControlsEx(&controls);
    LoadAllSettings(settings);
    // Runs before any window, because every numbered string comes from the module chosen here;
    // without that module only the fixed text can be shown.
    if (!ChooseStringModule(state, settings)) {
        MessageBoxW(nullptr, kResourceFailureText, kNoWalletCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // RunApplication fills this buffer only when the argument is a form file, and leaves it empty
    // otherwise.
    if (state.formFileArg[0] != L'\0') {
        // The custom form file is previewed and the process ends without a main window.
        ShowFormFilePreview(reinterpret_cast<const char16_t*>(state.formFileArg));
        FreeStringModule(state);
        return false;
    }
    InstallExchangeHooks();
    if (!CreateAndShowMainWindow(state, settings)) {
        FreeStringModule(state);
        return false;
    }
    return true;
}

void PostFirstWallet(MainWindowState& state, const Settings& settings,
                     const std::u16string& argument) {
    // FileExists is passed in as a lambda, so DecideFirstWallet tests paths through it.
    const FirstWallet first = DecideFirstWallet(
        argument, settings, [](const std::u16string& path) { return FileExists(path); });
    if (first.action == FirstWalletAction::OpenWallet) {
        // CopyBounded writes the path into the state's kMaxPath buffer, where the WM_OPEN_WALLET
        // handler finds it.
        CopyBounded(reinterpret_cast<char16_t*>(state.pendingPath), kMaxPath, first.path);
        // Posted, so the open runs only once the message loop has started.
        PostMessageW(state.mainWindow, WM_OPEN_WALLET, 0, 0);
    } else {
        PostMessageW(state.mainWindow, WM_PROMPT_OPEN, 0, 0);
    }
}

void Shutdown(MainWindowState& state, Settings& settings) {
    AppWallet().CloseWallet(true);  // closing the window did it already, unless it failed
    FreeStringModule(state);
    SystemRegistry registry;
    SaveSettings(settings, registry);
    if (!settings.keyPath.empty()) {
        if (const auto key = registry.CreateKey(RegistryRoot::CurrentUser, settings.keyPath))
            SaveRecentFiles(*key);
    }
    // The window handles are cleared before the bar resources, the image lists and the fonts are
    // destroyed.
    state.mainWindow = nullptr;
    state.tree = nullptr;
    DestroyMainBarResources();
    DestroySharedImageLists();
    ClearFontTable();
}

}  // namespace

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and the test ends the loop in both cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The main window's keys are not the card window's: Ctrl+C there copies in its editor.
        if (accelerators && !BelongsToCardWindow(message.hwnd) &&
            TranslateAcceleratorW(mainWindow, accelerators, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // After WM_QUIT, wParam holds the code given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

int RunApplication(HINSTANCE instance, const wchar_t* commandLine) {
    // Held for the whole function, so it is destroyed on every return, the early ones included.
    UnattendedExit unattended;
    MainWindowState& state = AppState();
    Settings& settings = AppSettings();
    state.lastActivity = LocalClock().Now();
    const std::u16string argument = FullPathOf(WalletArgument(SplitCommandLine(commandLine)));
    CopyBounded(reinterpret_cast<char16_t*>(state.formFileArg), kMaxPath,
                IsFormFileArgument(argument) ? std::u16string_view(argument) : u"");
    if (!Initialise(instance, state, settings)) return 0;

    // The welcome box is shown before the first wallet is posted, so the open or prompt cannot run
    // inside this box's own message loop.
    if (ShowsStartupInformation(settings)) {
        UiMessageBox(state.mainWindow, kStringWelcome, kStringInformationCaption,
                     MB_OK | MB_ICONINFORMATION);
    }
    PostFirstWallet(state, settings, argument);
    // The accelerators come from the program instance, not from the string module.
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    const int code = RunMessageLoop(state.mainWindow, accelerators);
    Shutdown(state, settings);
    return code;
}

}  // namespace ql::win32
