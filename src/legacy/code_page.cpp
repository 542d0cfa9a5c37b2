/*
 * Implements AnsiCodePage by handing its stored number to the base conversions, and keeps one
 * shared Windows-1252 instance.
 */
#include "legacy/code_page.h"

#include "base/ansi_text.h"

namespace ql {

std::u16string AnsiCodePage::ToUtf16(std::string_view bytes) const {
    return AnsiToUtf16(bytes, number_);
}

bool AnsiCodePage::FromUtf16(std::u16string_view text, std::string& bytes) const {
    return Utf16ToAnsi(text, number_, bytes);
}

const CodePage& Windows1252() {
    // Built on the first call and shared by every caller.
    static const AnsiCodePage codePage(kCodePageWindows1252);
    return codePage;
}

}  // namespace ql
