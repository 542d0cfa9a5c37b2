// The 43 forms that come with the application: read-only definitions, each an icon, a name and
// an ordered list of fields. Names are numbered user-interface strings.
#pragma once

#include <cstdint>
#include <span>

namespace ql {

// Field type codes of the previous file generation's form tables. Old cards carry them too, so
// FieldTypeForTableCode is the one place that turns them into field types.
constexpr int FORM_TABLE_URL = 3;
constexpr int FORM_TABLE_DATE = 8;
constexpr int FORM_TABLE_TEL = 11;
constexpr int FORM_TABLE_EMAIL = 15;
constexpr int FORM_TABLE_TIME = 17;
constexpr int FORM_TABLE_DATETIME = 18;

struct BuiltInField {
    std::uint16_t code;    // legacy field code
    std::uint16_t nameId;  // user-interface string of the field's name
    std::uint8_t tableType;
    bool masked;  // the value is hidden like a PIN
};

struct BuiltInFormDef {
    std::uint16_t code;    // legacy form code, 500 to 542
    std::uint16_t nameId;  // user-interface string of the form's name
    std::uint16_t icon;    // icon number of cards made from the form
    std::span<const BuiltInField> fields;
};

constexpr int kBuiltInFormCount = 43;

[[nodiscard]] int BuiltInFormCount();

// Form `number` (0 to 42), or nullptr outside that range.
[[nodiscard]] const BuiltInFormDef* BuiltInForm(int number);

// The number of the form with that legacy code, or -1.
[[nodiscard]] int BuiltInFormByCode(int code);

// The field type (1 to 16) that a new field of the given table type gets.
[[nodiscard]] int FieldTypeForTableCode(int tableType, bool masked);

}  // namespace ql
