/*
 * Makes cards from forms and forms from cards. NewCardFromForm uses IsBuiltInForm to decide
 * between building a card field by field from the built-in table and loading and renewing a form
 * card. SaveCardAsForm copies a card into the forms folder with its values emptied. FormName and
 * ListForms search the live cards whose parent is the forms folder, and the built-in table.
 * Allocation failures are caught and become a null result or -1.
 */
#include "store/forms_store.h"

#include <new>

#include "base/text.h"
#include "base/ui_string.h"
#include "store/builtin_forms.h"
#include "store/wallet.h"

namespace ql {

namespace {

// The UI string id used as the name of a card made from a built-in form.
constexpr int kNewCardNameId = 20509;

// The forms folder's id; none when the wallet has no live forms folder.
std::optional<ItemId> FormsFolderId(const Wallet& wallet) {
    const ItemHeader* folder = wallet.ItemAt(wallet.FormsFolderIndex());
    if (!folder || folder->IsDeleted()) return std::nullopt;
    return folder->Id();
}

bool IsFormCard(const ItemHeader& item, const ItemId& formsFolder) {
    return item.Kind() == ITEM_CARD && !item.IsDeleted() && item.ParentId() == formsFolder;
}

// Appends one field of a built-in form. Out of memory leaves the field out.
void AppendBuiltInField(CardRecord& card, const BuiltInField& entry) {
    // The count is taken first so a field that was added before an allocation failure can be
    // removed again.
    const int before = card.FieldCount();
    try {
        CardField* field = card.NewField(FieldTypeForTableCode(entry.tableType, entry.masked));
        if (field) field->SetName(UiString(entry.nameId));
    } catch (const std::bad_alloc&) {
        // Removes the field at the old count only when NewField had already added it.
        if (card.FieldCount() > before) card.RemoveField(before);
    }
}

std::unique_ptr<CardRecord> NewCardFromBuiltInForm(Wallet& wallet, const ItemId& folder,
                                                   int number) {
    const BuiltInFormDef* form = BuiltInForm(number);
    if (!form) return nullptr;
    auto card = wallet.NewCardRecord(folder);
    if (!card) return nullptr;  // out of memory
    card->Header().SetName(UiString(kNewCardNameId));
    card->Header().SetIcon(form->icon);
    // Fields are appended in table order; one that cannot be made is skipped, so the card may hold
    // fewer fields than the form.
    for (const BuiltInField& entry : form->fields) AppendBuiltInField(*card, entry);
    return card;
}

std::unique_ptr<CardRecord> NewCardFromFormCard(Wallet& wallet, const ItemId& folder,
                                                const ItemId& formId) {
    auto card = wallet.LoadCard(formId);
    if (!card) return nullptr;
    ItemHeader& header = card->Header();
    header.ReinitCard(folder);
    // Cut to 254 units so that, with "*", the name stays within 255.
    const std::u16string name = header.GetName().substr(0, kMaxItemNameLength - 1);
    header.SetName(name + u"*");
    return card;
}

}  // namespace

std::unique_ptr<CardRecord> NewCardFromForm(Wallet& wallet, const ItemId& folder,
                                            const FormRef& form) {
    try {
        int number = 0;
        if (IsBuiltInForm(form, &number)) return NewCardFromBuiltInForm(wallet, folder, number);
        // Any reference that is not built-in is taken as a form card's id; when it cannot be
        // loaded the result is null.
        return NewCardFromFormCard(wallet, folder, form);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int SaveCardAsForm(Wallet& wallet, int index) {
    const ItemHeader* source = wallet.ItemAt(index);
    const std::optional<ItemId> formsFolder = FormsFolderId(wallet);
    if (!source || source->Kind() != ITEM_CARD || !formsFolder) return -1;
    try {
        auto card = wallet.LoadCardAt(index);
        if (!card) return -1;
        // The loaded copy gets a new id with the forms folder as its parent, so the source card
        // stays as it was.
        card->Header().ReinitCard(*formsFolder);
        // Only the values are emptied; field names and types stay.
        for (int i = 0; i < card->FieldCount(); ++i) card->FieldAt(i)->SetValue(u"");
        return wallet.SaveCard(*card);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::optional<std::u16string> FormName(const Wallet& wallet, const FormRef& form) {
    int number = 0;
    // IsBuiltInForm has already checked that the number is below the form count.
    if (IsBuiltInForm(form, &number)) return std::u16string(UiString(BuiltInForm(number)->nameId));
    const std::optional<ItemId> formsFolder = FormsFolderId(wallet);
    if (!formsFolder) return std::nullopt;
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ItemHeader& item = *wallet.ItemAt(i);
        // A linear scan over all items; deleted cards and cards outside the forms folder never
        // match.
        if (item.Id() == form && IsFormCard(item, *formsFolder)) return item.GetName();
    }
    return std::nullopt;
}

bool FormName(const Wallet& wallet, const FormRef& form, char16_t* buffer, std::size_t size) {
    const std::optional<std::u16string> name = FormName(wallet, form);
    if (!name) return false;
    // With no buffer or a zero size, the result still reports whether the form exists.
    if (buffer && size > 0) CopyBounded(buffer, size, *name);
    return true;
}

std::vector<FormListEntry> ListForms(const Wallet& wallet) {
    std::vector<FormListEntry> forms;
    if (const std::optional<ItemId> formsFolder = FormsFolderId(wallet)) {
        for (int i = 0; i < wallet.ItemCount(); ++i) {
            const ItemHeader& item = *wallet.ItemAt(i);
            if (IsFormCard(item, *formsFolder))
                forms.push_back({item.Id(), item.GetName(), item.Icon(), -1});
        }
    }
    for (int n = 0; n < BuiltInFormCount(); ++n) {
        const BuiltInFormDef& form = *BuiltInForm(n);
        // builtInIndex n marks the entry as built-in; wallet forms carry -1.
        forms.push_back({BuiltInFormRef(n), std::u16string(UiString(form.nameId)), form.icon, n});
    }
    return forms;
}

}  // namespace ql
