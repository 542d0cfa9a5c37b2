// Conversion between the core's UTF-16 and the 8-bit text of the system code page, which the
// previous wallet generation used for passwords and form definition files. The Windows side
// converts with the system's ANSI code page; portable code and tests use Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

class CodePage {
  public:
    virtual ~CodePage() = default;

    // Every byte has a character, so this cannot fail.
    virtual std::u16string ToUtf16(std::string_view bytes) const = 0;

    // Characters without a byte in the code page become '?'; the result then says false.
    [[nodiscard]] virtual bool FromUtf16(std::u16string_view text, std::string& bytes) const = 0;
};

// An ANSI code page by its number, through base/ansi_text.h: the platform's conversion on
// Windows, Windows-1252 on other systems.
class AnsiCodePage final : public CodePage {
  public:
    explicit AnsiCodePage(uint32_t number) : number_(number) {}
    uint32_t Number() const { return number_; }

    std::u16string ToUtf16(std::string_view bytes) const override;
    [[nodiscard]] bool FromUtf16(std::u16string_view text, std::string& bytes) const override;

  private:
    uint32_t number_;
};

// Windows-1252: Latin-1 with printable characters in 0x80-0x9F. Its five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows
// does, so every byte survives a round trip.
const CodePage& Windows1252();

}  // namespace ql
