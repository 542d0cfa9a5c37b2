/*
 * Builds the list of forms a card type can be chosen from, previews each form's fields and turns
 * the chosen entry into a ChooserResult. Wallet forms come first and built-in forms after them,
 * each group sorted by its lower-cased name; built-in icons are shifted by kBuiltInIconShift. A
 * built-in form is previewed from its static definition, a wallet form by loading its card through
 * the wallet.
 */
#include "cards/card_type_choice.h"

#include <algorithm>
#include <memory>

#include "base/ui_string.h"
#include "cards/card_field.h"
#include "cards/field_types.h"
#include "store/builtin_forms.h"
#include "store/card_record.h"
#include "store/forms_store.h"
#include "store/wallet.h"

namespace ql {
namespace {

constexpr std::u16string_view kTypeIndent = u"   ";

void SortByName(std::vector<ChooserEntry>::iterator first, std::vector<ChooserEntry>::iterator last,
                const Locale& locale) {
    // stable_sort keeps the ListForms order of names that are equal once lower-cased.
    std::stable_sort(first, last, [&](const ChooserEntry& a, const ChooserEntry& b) {
        return locale.ToLower(a.name) < locale.ToLower(b.name);
    });
}

void AddFieldLines(std::vector<PreviewLine>& lines, std::u16string_view name, uint32_t type) {
    // Two lines per field: the name flagged true, then the indented type name flagged false.
    lines.push_back({std::u16string(name), true});
    lines.push_back({std::u16string(kTypeIndent) + TypeName(type), false});
}

}  // namespace

std::vector<ChooserEntry> BuildChooserEntries(const Wallet& wallet, const Locale& locale) {
    std::vector<ChooserEntry> entries;
    for (const FormListEntry& form : ListForms(wallet)) {
        ChooserEntry entry;
        // A negative builtInIndex marks a form stored in the wallet.
        entry.kind = form.builtInIndex < 0 ? CHOOSER_WALLET_FORM : CHOOSER_BUILT_IN;
        entry.id = form.form;
        entry.name = form.name.substr(0, kMaxChooserName);
        entry.icon = form.icon + (entry.kind == CHOOSER_BUILT_IN ? kBuiltInIconShift : 0);
        entry.builtInIndex = form.builtInIndex;
        entries.push_back(std::move(entry));
    }
    // stable_partition returns the first built-in entry, which bounds the two sorts below.
    const auto firstBuiltIn =
        std::stable_partition(entries.begin(), entries.end(),
                              [](const ChooserEntry& e) { return e.kind == CHOOSER_WALLET_FORM; });
    SortByName(entries.begin(), firstBuiltIn, locale);
    SortByName(firstBuiltIn, entries.end(), locale);
    return entries;
}

int PreselectedEntry(const std::vector<ChooserEntry>& entries, const FormRef& preset) {
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (entries[e].id == preset) return static_cast<int>(e);
    }
    // A preset that matches no entry selects the first one; -1 only when the list is empty.
    return entries.empty() ? -1 : 0;
}

std::vector<PreviewLine> PreviewLines(Wallet& wallet, const ChooserEntry& entry) {
    std::vector<PreviewLine> lines;
    if (entry.kind == CHOOSER_BUILT_IN) {
        const BuiltInFormDef* form = BuiltInForm(entry.builtInIndex);
        // An index with no built-in definition gives an empty preview.
        if (!form) return lines;
        for (const BuiltInField& field : form->fields) {
            AddFieldLines(lines, UiString(field.nameId),
                          static_cast<uint32_t>(FieldTypeForTableCode(field.tableType, field.masked)));
        }
        return lines;
    }
    const std::unique_ptr<CardRecord> card = wallet.LoadCard(entry.id);
    // A card the wallet cannot load gives an empty preview rather than an error.
    if (!card) return lines;
    for (int f = 0; f < card->FieldCount(); ++f) {
        const CardField* field = card->FieldAt(f);
        AddFieldLines(lines, field->Name(), field->Type());
    }
    return lines;
}

ChooserResult ResultOf(const ChooserEntry& entry) {
    if (entry.kind == CHOOSER_BUILT_IN) {
        // A built-in choice is identified by a reference made from its index, with the built-in
        // flag set; a wallet form keeps its own id and index -1.
        return {BuiltInFormRef(static_cast<uint32_t>(entry.builtInIndex)), true, entry.builtInIndex};
    }
    return {entry.id, false, -1};
}

}  // namespace ql
