// A reference to the form a card is made from: a built-in form by number, or a card in the
// wallet's forms folder by its item identifier. It has the shape of an identifier, so a
// folder's default form and the card type chooser's answer can hold either.
#pragma once

#include <cstdint>

#include "store/item_id.h"

namespace ql {

// Built-in form n: n as a little-endian u32 in bytes 0-3, bytes 4-15 zero. Anything else: the
// identifier of a form card. All zero is built-in form 0.
using FormRef = ItemId;

// The reference to built-in form `number`.
[[nodiscard]] FormRef BuiltInFormRef(std::uint32_t number);

// True when the reference names a built-in form (bytes 4-15 zero, number below the form count);
// then *number, when given, receives the form's number.
[[nodiscard]] bool IsBuiltInForm(const FormRef& form, int* number = nullptr);

}  // namespace ql
