// The wallet search: card names, then field names and displayed values, in file order.
//
// Every card of the wallet may be read, so the search reads field chunks where they lie instead
// of loading cards: it decrypts field names and values only as it tests them, leaves images,
// sounds and attachments encrypted, and keeps its text buffers from one card to the next.
#include <new>

#include "cards/field_display.h"
#include "store/card_codec.h"
#include "store/wallet.h"
#include "store/wallet_layout.h"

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

// Tests cards for the term. A card whose record does not load offers only its name.
class CardMatcher {
  public:
    CardMatcher(std::u16string term, bool fieldNames, bool fieldValues, const CipherKey& key,
                const Locale& locale)
        : term_(std::move(term)),
          fieldNames_(fieldNames),
          fieldValues_(fieldValues),
          key_(key),
          locale_(locale) {}

    bool NameMatches(const ItemHeader& item) {
        item.GetName(text_);
        return text_.size() > 1 && Contains(text_, kMaxNameLength);
    }

    // `record`: the card's whole record.
    bool FieldsMatch(std::span<const uint8_t> record) {
        if (!fieldNames_ && !fieldValues_) return false;
        std::span<const uint8_t> contents;
        if (DecodeCardRecordHeader(record, header_, contents) != RECORD_OK ||
            !CardContentsParse(contents))
            return false;
        ContentsChunks chunks(contents);
        ContentsChunk chunk;
        FieldChunk field;
        // A card keeps its first 255 fields.
        for (int fields = 0; fields < CardRecord::kMaxFields && chunks.Next(chunk);) {
            if (chunk.type != contents_layout::kChunkField || !field.Attach(chunk.payload))
                continue;
            ++fields;
            if (FieldMatches(field)) return true;
        }
        return false;
    }

  private:
    // The field's name, else its value as the card view shows it.
    bool FieldMatches(const FieldChunk& field) {
        if (fieldNames_) {
            field.Name(key_, text_);
            if (Contains(text_, kMaxValueLength)) return true;
        }
        if (!fieldValues_) return false;
        const uint32_t type = field.Type();
        if (IsDateType(type))
            text_.clear();  // shown from the date and time alone
        else
            field.Value(key_, text_);
        if (!ShowsFormattedValue(type)) return Contains(text_, kMaxValueLength);
        return Contains(FormattedValue(type, field.DateTime(), text_, locale_), kMaxValueLength);
    }

    // Whether the first `limit` characters of the text, lower-cased, hold the term.
    bool Contains(std::u16string_view text, std::size_t limit) {
        if (text.size() < term_.size()) return false;
        locale_.ToLowerInto(text.substr(0, limit), lower_);
        return std::u16string_view(lower_).find(term_) != std::u16string_view::npos;
    }

    const std::u16string term_;
    const bool fieldNames_;
    const bool fieldValues_;
    const CipherKey& key_;
    const Locale& locale_;
    ItemHeader header_;    // of the record being read
    std::u16string text_;  // the text being tested
    std::u16string lower_;
};

}  // namespace

int Wallet::SearchWallet(std::u16string_view text, bool includeFieldNames, bool includeFieldValues,
                         const Locale& locale) {
    searchResults_.clear();
    std::u16string term = SearchTerm(text, locale);
    if (term.empty() || !open_ || !EnsureRecords()) return 0;

    CardMatcher matcher(std::move(term), includeFieldNames, includeFieldValues, *info_.DataKey(),
                        locale);
    for (std::size_t position = 0; position < records_.Count(); ++position) {
        const RecordSlot& slot = records_.At(position);
        if (slot.kind != ITEM_CARD || slot.deleted) continue;
        const int index = IndexOfId(slot.id);
        const ItemHeader* item = ItemAt(index);
        if (!item) continue;

        bool found = matcher.NameMatches(*item);
        if (!found) {
            try {
                found = matcher.FieldsMatch(SlotBytes(slot));
            } catch (const std::bad_alloc&) {
                found = false;  // as a card that cannot be loaded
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
