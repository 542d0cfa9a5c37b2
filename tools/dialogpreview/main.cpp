// Shows one dialog of the application on its own, in a chosen language, for screenshots and
// for looking at a dialog without going through the program (tools/dialogshots.sh).
//   qldialogpreview pinpad|newpassword|changepassword|language|cardtype|folder|export|
//                   exportform|import [LANGUAGE-ID-HEX]
// QL_AUTOCLOSE_MS ends it after that many milliseconds.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "cards/win32/card_type_dialog.h"
#include "cards/win32/folder_properties_dialog.h"
#include "cards/win32/new_password_dialog.h"
#include "cards/win32/pin_pad_dialog.h"
#include "shell/language.h"
#include "shell/win32/app_state.h"
#include "shell/win32/exchange_commands.h"
#include "shell/win32/export_dialog.h"
#include "shell/win32/language_chooser.h"
#include "shell/win32/language_module.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/ui_strings.h"
#include "shell/win32/unattended_exit.h"
#include "store/item_header.h"
#include "store/wallet.h"

using namespace ql;
using namespace ql::win32;

namespace {

void ShowPinPad() {
    PasswordRequest request;
    request.displayName = u"My Sample Wallet";
    // Every password is rejected, so the pad stays open until it is cancelled or closed some other
    // way.
    request.verify = [](std::u16string_view) { return false; };
    (void)AskPassword(nullptr, request);
}

void ShowNewPassword(NewPasswordMode mode) {
    NewPasswordRequest request;
    request.mode = mode;
    (void)AskNewPassword(nullptr, request);
}

// Without an open wallet the chooser offers the built-in forms.
void ShowCardType() {
    // An empty Wallet stands for having no open wallet.
    Wallet wallet;
    CardTypeRequest request;
    request.wallet = &wallet;
    (void)ChooseForm(nullptr, request);
}

void ShowFolderProperties() {
    Wallet wallet;
    // A default ItemHeader gives a blank folder to show.
    ItemHeader folder;
    FolderPropertiesRequest request;
    request.wallet = &wallet;
    request.folder = &folder;
    request.offerMainLevel = true;
    (void)FolderProperties(nullptr, request);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::vector<std::u16string> arguments = SplitCommandLine(GetCommandLineW());
    // Any unknown name also falls through to the pin pad.
    const std::u16string which = arguments.size() > 1 ? arguments[1] : u"pinpad";
    const uint16_t language =
        arguments.size() > 2
            ? static_cast<uint16_t>(
                  std::wcstol(reinterpret_cast<const wchar_t*>(arguments[2].c_str()), nullptr, 16))
            : kEnglishLanguageId;

    // Kept alive for the whole of wWinMain, so it covers whichever dialog runs.
    UnattendedExit unattended;
    INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
    InitCommonControlsEx(&controls);
    MainWindowState& state = AppState();
    state.instance = instance;
    // A single module serves both resources and strings. If it fails to load, both are null, and
    // the core is told not to use a string module.
    state.resourceModule = state.stringModule =
        LoadLibraryExW(reinterpret_cast<const wchar_t*>(LanguageModuleName(language).c_str()),
                       nullptr, LOAD_LIBRARY_AS_DATAFILE);
    UseStringModuleForCore(state.stringModule != nullptr);  // form and field names too
    if (which == u"language") {
        (void)RunLanguageChooser(nullptr, 0);  // no settings key: nothing is stored
    } else if (which == u"newpassword") {
        ShowNewPassword(NEW_PASSWORD_FOR_NEW_WALLET);
    } else if (which == u"cardtype") {
        ShowCardType();
    } else if (which == u"folder") {
        ShowFolderProperties();
    } else if (which == u"export") {
        ExportOptions options;
        (void)ExportDialog(nullptr, SELECTION_CARD, 0, options);
    } else if (which == u"exportform") {
        FormExportOptions options;
        (void)FormExportDialog(nullptr, u"Visa", options);
    } else if (which == u"import") {
        ShowImportDialog(nullptr);
    } else if (which == u"changepassword") {
        ShowNewPassword(NEW_PASSWORD_FOR_CHANGE);
    } else {
        ShowPinPad();
    }
    // Runs after whichever dialog was shown has returned.
    FreeStringModule(state);
    return 0;
}
