/*
 * Encodes and recognises built-in form references as a little-endian number in the first four
 * bytes of a FormRef.
 */
#include "store/form_ref.h"

#include <algorithm>

#include "store/builtin_forms.h"

namespace ql {

FormRef BuiltInFormRef(std::uint32_t number) {
    FormRef form;
    // For example, number 258 gives bytes 02 01 00 00, with bytes 4-15 left zero.
    for (int i = 0; i < 4; ++i) form.bytes[i] = static_cast<std::uint8_t>(number >> (8 * i));
    return form;
}

bool IsBuiltInForm(const FormRef& form, int* number) {
    if (!std::all_of(form.bytes.begin() + 4, form.bytes.end(),
                     [](std::uint8_t b) { return b == 0; }))
        return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(form.bytes[i]) << (8 * i);
    // A number at or past the count is taken as no built-in form, so such a reference is treated
    // as a card id.
    if (n >= static_cast<std::uint32_t>(BuiltInFormCount())) return false;
    if (number) *number = static_cast<int>(n);
    return true;
}

}  // namespace ql
