// Custom form definition files from untrusted bytes, in either encoding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "legacy/code_page.h"
#include "legacy/form_definitions.h"

// Parses the input as Windows-1252; the parser sees only these `size` bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ql::FormDefinitions read =
        ql::ParseFormDefinitions(std::span<const std::uint8_t>(data, size), ql::Windows1252());
    for (const ql::LegacyForm& form : read.forms) {
        // A form with no fields, over 50 fields, or a name over 63 units traps, so the fuzzer
        // records the input as a crash.
        if (form.fields.empty() || form.fields.size() > 50 || form.name.size() > 63)
            __builtin_trap();
    }
    return 0;
}
