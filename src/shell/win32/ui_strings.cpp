/*
 * Loads numbered strings from the module named in AppState and offers helpers that show them.
 * ModuleString feeds the core's string source with views into the loaded resource. LoadUiString
 * copies each string into the next buffer of a ring, so several results can be used together, as
 * UiMessageBox does with its text and caption.
 */
#include "shell/win32/ui_strings.h"

#include "base/strings.h"
#include "base/ui_string.h"
#include "shell/string_ring.h"
#include "shell/win32/app_state.h"

namespace ql::win32 {
namespace {

// The text in place in the module, valid while it stays loaded.
std::u16string_view ModuleString(int id) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a read-only pointer into the resource itself.
    // That text is not NUL-terminated, so the view keeps the returned length.
    const int length = LoadStringW(AppState().stringModule, static_cast<UINT>(id),
                                   reinterpret_cast<wchar_t*>(&text), 0);
    // A missing or empty string falls back to the English text.
    if (length <= 0 || !text) return EnglishString(id);
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)};
}

}  // namespace

void UseStringModuleForCore(bool on) { SetUiStringSource(on ? ModuleString : nullptr); }

const wchar_t* LoadUiString(int id) {
    static StringRing ring;
    // Each call takes the next buffer of the ring, so earlier results stay valid for a few further
    // calls.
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
