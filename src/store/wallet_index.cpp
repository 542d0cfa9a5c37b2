// The item index of a wallet: lookups, new items, item operations, favourites and search
// results.
#include <new>

#include "store/wallet.h"

namespace ql {

// Hands the header the wallet's shared data key and clock and the shared id test that IsIdTaken
// answers. Every header made in this file is bound before it is initialised.
void Wallet::Bind(ItemHeader& header) const {
    header.Bind(info_.DataKey(), *clock_);
    header.BindIds(idTaken_);
}

// An id counts as taken when the index maps it, or else when the record table has any record for
// it. If EnsureRecords fails the answer is false.
bool Wallet::IsIdTaken(const ItemId& id) {
    if (indexById_.contains(id)) return true;
    // The record table also knows the tombstones that an ordinary open leaves out of the index.
    return EnsureRecords() && records_.Find(id, RecordMatch::Any) != nullptr;
}

// Stores a copy at the end of index_ and maps its id to the new position. emplace leaves an
// existing mapping alone, so a second header with the same id stays unmapped. Only the first forms
// folder appended sets formsFolderIndex_.
void Wallet::AppendToIndex(const ItemHeader& header) {
    const int i = ItemCount();
    index_.push_back(std::make_unique<ItemHeader>(header));
    indexById_.emplace(header.Id(), i);
    if (header.Kind() == ITEM_FORMS_FOLDER && formsFolderIndex_ < 0) formsFolderIndex_ = i;
}

// Overwrites in place the header already holding this id, or else appends, and returns the
// position either way. An overwritten forms folder takes formsFolderIndex_ only when it lies
// before the current one, so the earliest position wins.
int Wallet::InsertIntoIndex(const ItemHeader& header) {
    const int existing = IndexOfId(header.Id());
    if (existing < 0) {
        AppendToIndex(header);
        return ItemCount() - 1;
    }
    *index_[existing] = header;
    if (header.Kind() == ITEM_FORMS_FOLDER &&
        (formsFolderIndex_ < 0 || existing < formsFolderIndex_))
        formsFolderIndex_ = existing;
    return existing;
}

void Wallet::NoteCustomIcon(const ItemHeader& header) const {
    if (iconListener_ && header.HasCustomIcon()) iconListener_(header);
}

// Any position out of range gives null, including -1 from IndexOfId, so lookups can be chained
// without checks.
ItemHeader* Wallet::ItemAt(int i) { return i >= 0 && i < ItemCount() ? index_[i].get() : nullptr; }

const ItemHeader* Wallet::ItemAt(int i) const {
    return i >= 0 && i < ItemCount() ? index_[i].get() : nullptr;
}

// -1 for an id the index does not map.
int Wallet::IndexOfId(const ItemId& id) const {
    const auto it = indexById_.find(id);
    return it == indexById_.end() ? -1 : it->second;
}

ItemHeader* Wallet::ItemById(const ItemId& id) { return ItemAt(IndexOfId(id)); }

// Returns -1 for a missing item, an item without a parent, or a parent that is neither a folder
// nor a forms folder. Unlike ParentOf, it never returns a card.
int Wallet::ParentIndexOf(int i) const {
    const ItemHeader* item = ItemAt(i);
    if (!item || item->ParentId().IsNone()) return -1;
    const ItemId parent = item->ParentId();
    // The candidate must not be item i itself, so an item naming its own id as parent has none.
    const auto isFolder = [&](int j) {
        const ItemHeader* h = ItemAt(j);
        return j != i && h && h->Id() == parent &&
               (h->Kind() == ITEM_FOLDER || h->Kind() == ITEM_FORMS_FOLDER);
    };
    if (const int j = IndexOfId(parent); isFolder(j)) return j;
    // Only an index holding the same id twice gets here.
    for (int j = 0; j < ItemCount(); ++j)
        if (isFolder(j)) return j;
    return -1;
}

// Returns whatever item holds the parent id, card or folder, or null when the item or the parent
// is not there.
ItemHeader* Wallet::ParentOf(int i) {
    const ItemHeader* item = ItemAt(i);
    return item ? ItemById(item->ParentId()) : nullptr;
}

// Null while no forms folder is known, because formsFolderIndex_ is -1.
ItemHeader* Wallet::FormsFolder() { return ItemAt(formsFolderIndex_); }

// The three list values map to their node kinds. Any other value is taken as an index position and
// gives that item's kind, or 0 when no item is there.
int Wallet::NodeKindOf(int value) const {
    switch (value) {
        case LIST_FAVOURITES:
            return NODE_FAVOURITES;
        case LIST_SEARCH_RESULTS:
            return NODE_SEARCH_RESULTS;
        case LIST_HIDDEN:
            return NODE_HIDDEN_LIST;
        default: {
            const ItemHeader* item = ItemAt(value);
            return item ? static_cast<int>(item->Kind()) : 0;
        }
    }
}

std::unique_ptr<ItemHeader> Wallet::NewFolder(const ItemId& parent, bool formsFolder) {
    // nothrow new turns an allocation failure into a null result instead of an exception.
    auto folder = std::unique_ptr<ItemHeader>(new (std::nothrow) ItemHeader());
    if (!folder) return nullptr;
    Bind(*folder);
    folder->InitFolder(parent, formsFolder);
    return folder;
}

// Like NewFolder, but for a card. It also takes the settings' default display and is marked
// loaded.
std::unique_ptr<CardRecord> Wallet::NewCardRecord(const ItemId& folder) {
    auto card = std::unique_ptr<CardRecord>(new (std::nothrow) CardRecord());
    if (!card) return nullptr;
    Bind(card->Header());
    card->Header().InitCard(folder);
    card->SetDisplay(settings_.Display());
    card->loaded = true;
    return card;
}

// The name is changed in memory and then rewritten to the file. A name that SetName rejects
// returns false before any write.
bool Wallet::RenameItem(int i, std::u16string_view name) {
    ItemHeader* item = ItemAt(i);
    if (!item || !CanWrite()) return false;
    const ItemHeader before = *item;
    if (!item->SetName(name)) return false;
    if (RewriteItemHeader(*item)) return true;
    *item = before;  // the file kept the old header, so does the index
    return false;
}

// A folderIndex of -1 moves the item to the top level with an empty parent id. Any other target
// must exist and must not be a card.
bool Wallet::MoveItem(int i, int folderIndex) {
    ItemHeader* item = ItemAt(i);
    if (!item || !CanWrite()) return false;
    ItemId parent;
    if (folderIndex != -1) {
        const ItemHeader* folder = ItemAt(folderIndex);
        if (!folder || folder->Kind() == ITEM_CARD) return false;
        // A folder moved into itself or below itself would leave the tree.
        for (int up = folderIndex, steps = 0; up >= 0 && steps <= ItemCount();
             up = ParentIndexOf(up), ++steps)
            if (up == i) return false;
        parent = folder->Id();
    }
    // This copy restores the header when the rewrite fails.
    const ItemHeader before = *item;
    if (!item->SetParent(parent)) return false;
    if (RewriteItemHeader(*item)) return true;
    *item = before;
    return false;
}

// The file record is tombstoned first. Only when that succeeds is the item dropped from favourites
// and search results, its contents size zeroed and the header marked written. The header stays at
// its position in index_, so no other position shifts.
bool Wallet::DeleteItem(int i) {
    ItemHeader* item = ItemAt(i);
    if (!item || !CanWrite()) return false;
    const ItemHeader before = *item;
    item->SetDeleted(true);
    if (!TombstoneRecord(item->Id())) {
        *item = before;
        return false;
    }
    RemoveFavourite(item->Id());
    RemoveFromSearchResults(i);
    item->SetContentsSize(0);
    item->MarkWritten();
    return true;
}

std::unique_ptr<CardRecord> Wallet::LoadCardAt(int i) {
    const ItemHeader* item = ItemAt(i);
    return item ? LoadCard(item->Id()) : nullptr;
}

std::unique_ptr<ItemHeader> Wallet::CopyFolderHeader(const ItemId& id) {
    const ItemHeader* item = ItemById(id);
    if (!item || item->Kind() == ITEM_CARD) return nullptr;
    try {
        return std::make_unique<ItemHeader>(*item);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Returns SaveCard's result, or -1 for a missing source, a source that is not a card, a target
// that is a card, or a load that fails. ReinitCard points the loaded copy at the target folder.
int Wallet::CopyCardToFolder(int cardIndex, int folderIndex) {
    const ItemHeader* source = ItemAt(cardIndex);
    const ItemHeader* folder = ItemAt(folderIndex);
    if (!source || !folder || source->Kind() != ITEM_CARD || folder->Kind() == ITEM_CARD) return -1;
    auto card = LoadCardAt(cardIndex);
    if (!card) return -1;
    ItemHeader& header = card->Header();
    header.ReinitCard(folder->Id());
    // The name is cut to kMaxItemNameLength-1 characters so that the appended "*" still fits.
    // Example: a name of full length L becomes L-1 characters plus "*", which is L again.
    std::u16string name = header.GetName().substr(0, kMaxItemNameLength - 1);
    header.SetName(name + u"*");
    return SaveCard(*card);
}

// Cuts every record that is deleted, not hidden, and a card or a folder, and returns how many were
// cut. On any failure the record table is forgotten and 0 is returned.
int Wallet::PurgeTombstones() {
    if (!CanChangeRecords()) return 0;
    // One change for all: the tail of the file is saved once, at the first cut.
    JournalChange change(ActiveJournal());
    if (!change.Started()) return 0;
    int removed = 0;
    // position moves on only past a kept slot; after a cut the same position is read again.
    for (std::size_t position = 0; position < records_.Count();) {
        const RecordSlot& slot = records_.At(position);
        if (!slot.hidden && slot.deleted && (slot.kind == ITEM_CARD || slot.kind == ITEM_FOLDER)) {
            if (!CutSlot(&slot)) {
                ForgetRecords();
                return 0;
            }
            ++removed;
        } else {
            ++position;
        }
    }
    // Commit happens only when something was cut. With nothing cut, 0 is returned without a
    // commit.
    if (removed > 0 && !change.Commit()) {
        ForgetRecords();
        return 0;
    }
    return removed;
}

// Results beyond kMaxSearchResults are dropped from the end.
void Wallet::SetSearchResults(std::vector<int> indices) {
    if (indices.size() > kMaxSearchResults) indices.resize(kMaxSearchResults);
    searchResults_ = std::move(indices);
}

// -1 for k out of range.
int Wallet::SearchResultAt(int k) const {
    return k >= 0 && k < SearchResultCount() ? searchResults_[k] : -1;
}

// Removes the first entry for this position only; the other entries keep their values.
void Wallet::RemoveFromSearchResults(int index) {
    const auto it = std::find(searchResults_.begin(), searchResults_.end(), index);
    if (it != searchResults_.end()) searchResults_.erase(it);
}

// Does nothing and gives false while no wallet is open; the change is timed by the wallet's clock.
bool Wallet::AddFavourite(const ItemId& id) {
    return open_ && settings_.AddFavourite(id, clock_->Now());
}

bool Wallet::RemoveFavourite(const ItemId& id) {
    return open_ && settings_.RemoveFavourite(id, clock_->Now());
}

void Wallet::ClearFavourites() {
    if (open_) settings_.ClearFavourites(clock_->Now());
}

}  // namespace ql
