// The wallet search: card names, then field names and displayed values, in file order.
#include "cards/field_display.h"
#include "store/wallet.h"

namespace ql {

namespace {

constexpr std::size_t kMaxTermLength = 63;
constexpr std::size_t kMaxNameLength = 256;
constexpr std::size_t kMaxValueLength = 49151;  // what the work buffer holds

// The term: no leading or trailing blanks, at most 63 characters, lower-cased; empty when
// fewer than 2 characters remain.
std::u16string SearchTerm(std::u16string_view text, const Locale& locale) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    std::u16string_view term = text.substr(first, kMaxTermLength);
    term = term.substr(0, term.find_last_not_of(u' ') + 1);
    if (term.size() < 2) return {};
    return locale.ToLower(term);
}

bool Contains(std::u16string_view text, std::size_t limit, std::u16string_view term,
              const Locale& locale) {
    if (text.size() < term.size()) return false;
    return locale.ToLower(text.substr(0, limit)).find(term) != std::u16string::npos;
}

}  // namespace

int Wallet::SearchWallet(std::u16string_view text, bool includeFieldNames, bool includeFieldValues,
                         const Locale& locale) {
    searchResults_.clear();
    const std::u16string term = SearchTerm(text, locale);
    if (term.empty() || !open_ || !EnsureRecords()) return 0;

    for (std::size_t position = 0; position < records_.Count(); ++position) {
        const RecordSlot& slot = records_.At(position);
        if (slot.kind != ITEM_CARD || slot.deleted) continue;
        const int index = IndexOfId(slot.id);
        const ItemHeader* item = ItemAt(index);
        if (!item) continue;

        const std::u16string name = item->GetName();
        bool found = name.size() > 1 && Contains(name, kMaxNameLength, term, locale);
        if (!found && (includeFieldNames || includeFieldValues)) {
            const auto card = LoadSlot(slot);
            for (int f = 0; card && !found && f < card->FieldCount(); ++f) {
                const CardField& field = *card->FieldAt(f);
                found =
                    (includeFieldNames && Contains(field.Name(), kMaxValueLength, term, locale)) ||
                    (includeFieldValues &&
                     Contains(DisplayValue(field, locale), kMaxValueLength, term, locale));
            }
        }
        if (!found) continue;
        searchResults_.push_back(index);
        if (SearchResultCount() == kMaxSearchResults) break;
    }
    if (!searchResults_.empty()) searchText_.assign(text.substr(0, kMaxSearchText));
    return SearchResultCount();
}

}  // namespace ql
