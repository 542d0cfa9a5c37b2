// Custom form definition files (".ccd") of the previous wallet generation: a text file, 8-bit
// in the system code page or UTF-16, that lists forms as "<MyForm>" blocks:
//
//   <KestrelwrightQuiverleafCustomForms.1>
//   <MyForm>
//   Bank login            ; the form's name
//   1001                  ; its identifier, 1000 or more
//   3                     ; read, not used
//   500 QLF_DEFAULT User name
//   501 QLF_PIN Password
//   <EndForm>
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "legacy/code_page.h"

namespace ql {

constexpr int kLegacyFormNameMax = 63;        // characters of a form or field name
constexpr int kLegacyFormFieldsMax = 50;      // field lines that count per form
constexpr int kLegacyFirstCustomForm = 1000;  // smaller identifiers belong to built-in forms

// Legacy type codes of the type names.
constexpr int LEGACY_TYPE_DEFAULT = 0;
constexpr int LEGACY_TYPE_UPPER_ALL = 1;
constexpr int LEGACY_TYPE_UPPER_FIRST = 2;
constexpr int LEGACY_TYPE_URL = 3;
constexpr int LEGACY_TYPE_DATE = 8;
constexpr int LEGACY_TYPE_YES_NO = 9;
constexpr int LEGACY_TYPE_TEL = 11;
constexpr int LEGACY_TYPE_EMAIL = 15;
constexpr int LEGACY_TYPE_LINK = 16;
constexpr int LEGACY_TYPE_TIME = 17;

struct LegacyFormField {
    std::int64_t code = 0;  // the tag of the field's value in a card's data block
    std::u16string name;
    int typeCode = LEGACY_TYPE_DEFAULT;
    bool masked = false;
};

struct LegacyForm {
    std::int64_t identifier = 0;
    std::u16string name;
    std::vector<LegacyFormField> fields;
};

enum class FormDefinitionStatus {
    Ok,
    CannotRead,      // the file could not be opened or read
    NotDefinitions,  // the first line is not the definition file's signature
    BadLine,         // a malformed identifier, number or field line
};

struct FormDefinitions {
    FormDefinitionStatus status = FormDefinitionStatus::Ok;
    int line = 0;                   // the 1-based number of the line that stopped a BadLine read
    std::vector<LegacyForm> forms;  // complete forms only, in file order
};

// Reads definitions from the bytes of a file; 8-bit text is decoded with `codePage`.
FormDefinitions ParseFormDefinitions(std::span<const std::uint8_t> bytes, const CodePage& codePage);

FormDefinitions LoadFormDefinitions(const std::u16string& path, const CodePage& codePage);

// The first form with that identifier, or nullptr.
const LegacyForm* FindLegacyForm(const std::vector<LegacyForm>& forms, std::int64_t identifier);

}  // namespace ql
