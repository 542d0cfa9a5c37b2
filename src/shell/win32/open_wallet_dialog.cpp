/*
 * Shows the common Open and Save dialogs for wallet files, each with a zeroed buffer of kMaxPath
 * characters. The chosen name is copied out as UTF-16. Both return false when the dialog is
 * cancelled or fails.
 */
#include "shell/win32/open_wallet_dialog.h"

#include <commdlg.h>

#include "shell/settings.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {

bool AskWalletToOpen(HWND owner, std::u16string& path) {
    // The list ends with two NULs: the explicit one and the literal's own terminator.
    static constexpr wchar_t kFilter[] = L"Quiverleaf Pro Wallets (*.ql5;*.wal)\0*.ql5;*.wal\0";
    wchar_t file[kMaxPath] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = kMaxPath;
    dialog.lpstrTitle = LoadUiString(kStringOpenWalletTitle);
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) return false;
    // wchar_t and char16_t are both 16-bit on Windows, so the buffer reads as a char16_t string.
    path = reinterpret_cast<const char16_t*>(file);
    return true;
}

bool AskNewWalletPath(HWND owner, std::u16string& path) {
    // The description, its pattern, and the empty entry that ends the list.
    std::wstring filter = LoadUiString(kStringWalletFilter);
    filter.append(1, L'\0').append(L"*.ql5").append(2, L'\0');
    wchar_t file[kMaxPath] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = kMaxPath;
    dialog.lpstrTitle = kNewWalletTitle;
    dialog.lpstrDefExt = L"ql5";
    // OFN_OVERWRITEPROMPT makes the user confirm an existing file before the dialog returns.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) return false;
    path = reinterpret_cast<const char16_t*>(file);
    return true;
}

}  // namespace ql::win32
