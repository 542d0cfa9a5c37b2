// A reference to the form a card is made from: a built-in form by number, or a card in the
// wallet's forms folder by its item identifier. Both share the 16 bytes of an identifier, so a
// folder's default form and the card type chooser's answer can hold either.
#pragma once

#include <array>
#include <cstdint>

namespace ql {

struct FormRef {
    // Built-in form n: n as a little-endian u32 in bytes 0-3, bytes 4-15 zero.
    // Anything else: the identifier of a form card.
    std::array<std::uint8_t, 16> bytes{};

    bool operator==(const FormRef&) const = default;
};

// The reference to built-in form `number`.
[[nodiscard]] FormRef BuiltInFormRef(std::uint32_t number);

// True when the reference names a built-in form (bytes 4-15 zero, number below the form count);
// then *number, when given, receives the form's number.
[[nodiscard]] bool IsBuiltInForm(const FormRef& form, int* number = nullptr);

}  // namespace ql
