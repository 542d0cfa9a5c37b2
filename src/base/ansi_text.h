// 8-bit text of an ANSI code page (tables saved by other programs, the previous generation's
// passwords and form definitions) and the core's UTF-16, both ways.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

inline constexpr uint32_t kCodePageWindows1252 = 1252;

// Windows-1252 bytes as UTF-16. Every byte has a character: the five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same value.
std::u16string Windows1252ToUtf16(std::string_view bytes);

// UTF-16 as Windows-1252 bytes. A character the code page lacks becomes '?', and the result
// is then false.
[[nodiscard]] bool Utf16ToWindows1252(std::u16string_view text, std::string& bytes);

// Bytes of the ANSI code page `codePage` as UTF-16: the platform's conversion on Windows,
// Windows-1252 on other systems (and for a code page Windows cannot convert).
std::u16string AnsiToUtf16(std::string_view bytes, uint32_t codePage);

// UTF-16 as bytes of the ANSI code page `codePage`, the same way round: the platform's
// conversion on Windows (no nearest look-alikes), Windows-1252 elsewhere. A character the code
// page lacks becomes '?', and the result is then false.
[[nodiscard]] bool Utf16ToAnsi(std::u16string_view text, uint32_t codePage, std::string& bytes);

}  // namespace ql
