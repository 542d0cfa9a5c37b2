// Making cards from forms and forms from cards. A form is a built-in form or a card in the
// wallet's forms folder; see form_ref.h and builtin_forms.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/form_ref.h"

namespace ql {

class CardRecord;
class Wallet;

// A new, unsaved card in `folder`, made from the form; the caller saves it with SaveCard.
// From a built-in form: named with the new-card text, the form's icon and one field per entry
// (a field that cannot be made for lack of memory is left out). From a form card: a copy with
// a new id, its values kept and "*" after its name. None when there is no such form.
[[nodiscard]] std::unique_ptr<CardRecord> NewCardFromForm(Wallet& wallet, const ItemId& folder,
                                                          const FormRef& form);

// Saves a copy of card `index` without its values (names, types and selection lists stay) as
// a new card in the forms folder; the source is not touched. The new card's index, or -1 when
// `index` is not a card, the wallet has no forms folder or the copy cannot be saved.
[[nodiscard]] int SaveCardAsForm(Wallet& wallet, int index);

// The form's name: the built-in form's text, or the name of the live card in the forms folder
// with that id. None when there is no such form.
[[nodiscard]] std::optional<std::u16string> FormName(const Wallet& wallet, const FormRef& form);
// The same into a fixed buffer of `size` units, cut to size - 1 characters and terminated.
[[nodiscard]] bool FormName(const Wallet& wallet, const FormRef& form, char16_t* buffer,
                            std::size_t size);

struct FormListEntry {
    FormRef form;
    std::u16string name;
    std::uint32_t icon = 0;
    int builtInIndex = -1;  // -1 for a form of the wallet
};

// Every form a new card can be made from: the live cards of the forms folder in index order,
// then the built-in forms in table order. The chooser sorts them for display.
[[nodiscard]] std::vector<FormListEntry> ListForms(const Wallet& wallet);

}  // namespace ql
