#include "store/builtin_forms.h"

#include "cards/card_field.h"
#include "store/builtin_forms_table.h"

namespace ql {

int BuiltInFormCount() { return kBuiltInFormCount; }

const BuiltInFormDef* BuiltInForm(int number) {
    if (number < 0 || number >= kBuiltInFormCount) return nullptr;
    return &kBuiltInForms[number];
}

int BuiltInFormByCode(int code) {
    for (int i = 0; i < kBuiltInFormCount; ++i)
        if (kBuiltInForms[i].code == code) return i;
    return -1;
}

int FieldTypeForTableCode(int tableType, bool masked) {
    if (masked) return QLF_PIN;
    switch (tableType) {
        case FORM_TABLE_URL:
            return QLF_URL;
        case FORM_TABLE_DATE:
            return QLF_DATE;
        case FORM_TABLE_TEL:
            return QLF_TEL;
        case FORM_TABLE_EMAIL:
            return QLF_EMAIL;
        case FORM_TABLE_TIME:
            return QLF_TIME;
        case FORM_TABLE_DATETIME:
            return QLF_DATETIME;
        default:
            return QLF_DEFAULT;  // 0, 1, 2 and the unused 5, 9, 16
    }
}

}  // namespace ql
