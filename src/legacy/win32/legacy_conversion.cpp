/*
 * Runs a conversion from the Windows shell. It asks the user to confirm, asks for the password,
 * and calls ConvertLegacyWallet with the system ANSI code page and the folders searched for
 * definition files. It then shows the message that LegacyResultMessage builds. Declining or
 * cancelling returns false before any file is opened.
 */
#include "legacy/win32/legacy_conversion.h"

#include "cards/win32/pin_pad_dialog.h"
#include "legacy/legacy_convert.h"
#include "legacy/legacy_messages.h"
#include "shell/wallet_open.h"
#include "shell/win32/program_paths.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

constexpr int kStringInformationCaption = 20001;

// The folder of the previous generation's program, from its document icon registration.
std::u16string PreviousProgramFolder() {
    const std::u16string key = PreviousProgramIconKey();
    wchar_t value[MAX_PATH * 2] = {};
    // The size is given in bytes and is one wchar_t less than the buffer, so the zero-initialised
    // buffer keeps a terminator even when the value fills it.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CLASSES_ROOT, reinterpret_cast<const wchar_t*>(key.c_str()), nullptr,
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        // Any failure to read the registry value, including its absence, gives an empty folder.
        return {};
    }
    return PreviousProgramFolderFromIcon(reinterpret_cast<const char16_t*>(value));
}

}  // namespace

bool ConvertLegacyWalletWithUser(HWND owner, const std::u16string& legacyPath,
                                 std::u16string& newPath) {
    if (UiMessageBox(owner, IDS_LEGACY_OFFER, kStringInformationCaption,
                     MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    PasswordRequest request;  // no wallet to test against: the conversion checks it
    request.displayName = WalletDisplayName(legacyPath);
    if (!AskPassword(owner, request)) return false;

    // The previous generation wrote its passwords and definition files in the system code page.
    const AnsiCodePage systemCodePage(::GetACP());
    LegacyConversionSetup setup;
    setup.codePage = &systemCodePage;
    setup.definitions.programFolder = ProgramFolder();
    // The function itself is handed over rather than its result, so the registry is read only if
    // the search calls it.
    setup.definitions.previousProgramFolder = PreviousProgramFolder;
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
    const int result = ConvertLegacyWallet(legacyPath, request.password, newPath, setup);
    // The cursor is restored before the message box appears.
    SetCursor(previous);
    // The password is wiped right after the conversion, before the message is built or shown.
    SecureZeroMemory(request.password.data(), request.password.size() * sizeof(char16_t));

    const LegacyMessage message = LegacyResultMessage(result, legacyPath, newPath, ProgramFolder());
    MessageBoxW(
        owner, reinterpret_cast<const wchar_t*>(message.text.c_str()),
        LoadUiString(kStringInformationCaption),
        MB_OK | (message.icon == MessageIcon::Information ? MB_ICONINFORMATION : MB_ICONSTOP));
    // newPath may also be filled for LEGACY_TARGET_EXISTS and LEGACY_NO_FOLDERS, but only a full
    // conversion returns true.
    return result == LEGACY_CONVERTED;
}

}  // namespace ql::win32
