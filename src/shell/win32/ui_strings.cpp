#include "shell/win32/ui_strings.h"

#include "shell/string_ring.h"
#include "shell/win32/app_state.h"

namespace ql::win32 {

const wchar_t* LoadUiString(int id) {
    static StringRing ring;
    wchar_t* buffer = reinterpret_cast<wchar_t*>(ring.Next().data());
    LoadStringW(AppState().stringModule, static_cast<UINT>(id), buffer, kStringBufferUnits);
    return buffer;
}

int UiMessageBox(HWND owner, int textId, int captionId, UINT style) {
    return MessageBoxW(owner, LoadUiString(textId), LoadUiString(captionId), style);
}

void SetControlText(HWND dialog, int control, int id) {
    SetDlgItemTextW(dialog, control, LoadUiString(id));
}

}  // namespace ql::win32
