// Outside Windows there is no system code page to ask: tables are read as Windows-1252.
#include "base/ansi_text.h"

namespace ql {

std::u16string AnsiToUtf16(std::string_view bytes, uint32_t) { return Windows1252ToUtf16(bytes); }

}  // namespace ql
