#include "shell/win32/open_wallet_dialog.h"

#include <commdlg.h>

#include "shell/settings.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {

bool AskWalletToOpen(HWND owner, std::u16string& path) {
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
    path = reinterpret_cast<const char16_t*>(file);
    return true;
}

}  // namespace ql::win32
