/*
 * Looks up type names in kTypeChooser and maps each type code to the editor the card editor opens
 * for a value row.
 */
#include "cards/field_types.h"

#include "base/ui_string.h"
#include "cards/card_field.h"

namespace ql {

std::u16string TypeName(uint32_t type) {
    for (const TypeChoice& choice : kTypeChooser) {
        if (choice.type != type) continue;
        std::u16string name(UiString(choice.nameId));
        // The suffix follows the numbered string's text and is added only for the two mobile
        // codes.
        if (type == QLF_MOBILE1 || type == QLF_MOBILE2) name += u" (mobile device only)";
        return name;
    }
    return {};
}

int EditorKind(uint32_t type) {
    switch (type) {
        case QLF_DATE:
            return EDITOR_DATE;
        case QLF_TIME:
            return EDITOR_TIME;
        case QLF_DATETIME:
            return EDITOR_DATE_TIME;
        case QLF_YESNO:
        case QLF_SELECTION:
            return EDITOR_LIST;
        case QLF_CHECKBOX:
            return EDITOR_CHECK_BOX;
        // Codes 2 and 14 get the text editor even though kTypeChooser never offers them, so fields
        // already of those codes can still be edited.
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 14:
        case 15:
        case 16:
            return EDITOR_TEXT;
        default:
            return EDITOR_NONE;
    }
}

}  // namespace ql
