/*
 * Reads the built-in form table and turns table field types into field types. BuiltInForm checks
 * its number against kBuiltInFormCount before it indexes the table. BuiltInFormByCode finds a form
 * by its legacy code. FieldTypeForTableCode maps the legacy table codes, so that, for example,
 * table type 11 gives field type 6.
 */
#include "store/builtin_forms.h"

#include "store/builtin_forms_table.h"

namespace ql {

namespace {
// Field types that the mapping produces.
constexpr int kTypeDefault = 1;
constexpr int kTypeEmail = 5;
constexpr int kTypeTel = 6;
constexpr int kTypePin = 7;
constexpr int kTypeUrl = 3;
constexpr int kTypeDate = 8;
constexpr int kTypeTime = 9;
constexpr int kTypeDateTime = 10;
}  // namespace

int BuiltInFormCount() { return kBuiltInFormCount; }

const BuiltInFormDef* BuiltInForm(int number) {
    if (number < 0 || number >= kBuiltInFormCount) return nullptr;
    return &kBuiltInForms[number];
}

// A linear search that returns the first form with the code.
int BuiltInFormByCode(int code) {
    for (int i = 0; i < kBuiltInFormCount; ++i)
        if (kBuiltInForms[i].code == code) return i;
    return -1;
}

int FieldTypeForTableCode(int tableType, bool masked) {
    // A masked field is always a PIN, whatever its table type.
    if (masked) return kTypePin;
    switch (tableType) {
        // URL (3) and date (8) keep their numbers. Table codes 11, 15, 17 and 18 become 6, 5, 9
        // and 10.
        case FORM_TABLE_URL:
            return kTypeUrl;
        case FORM_TABLE_DATE:
            return kTypeDate;
        case FORM_TABLE_TEL:
            return kTypeTel;
        case FORM_TABLE_EMAIL:
            return kTypeEmail;
        case FORM_TABLE_TIME:
            return kTypeTime;
        case FORM_TABLE_DATETIME:
            return kTypeDateTime;
        default:
            return kTypeDefault;  // 0, 1, 2 and the unused 5, 9, 16
    }
}

}  // namespace ql
