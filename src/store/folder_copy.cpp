/*
 * Copies a folder subtree in three phases. SnapshotSubtree lists the folder and its live
 * descendants, recording each entry's parent as a position in that list. PrepareCopies builds
 * every new folder and card in memory, linking each to the id of its parent's copy, which an
 * earlier list entry already holds. SaveCopies then writes them inside one wallet batch.
 * CopyFolderTree checks source and target, runs the phases and returns the new top folder's index.
 */
#include "store/folder_copy.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "store/card_record.h"
#include "store/item_header.h"
#include "store/wallet.h"
#include "store/wallet_tree.h"

namespace ql {
namespace {

struct SubtreeEntry {
    int index;
    int parent;  // position of the parent's entry in the snapshot; -1 for the copied folder
};

// The folder and every live item below it, parents before children.
std::vector<SubtreeEntry> SnapshotSubtree(const Wallet& wallet, int folderIndex) {
    // The walk relies on descendants following their folder in this order with greater depth.
    const std::vector<TreeEntry> order = WalletTreeOrder(wallet);
    std::vector<SubtreeEntry> subtree;
    // Maps a position in the tree order to a position in the snapshot; -1 for entries outside it.
    std::vector<int> positionInSubtree(order.size(), -1);
    int folderDepth = -1;
    for (std::size_t e = 0; e < order.size(); ++e) {
        const TreeEntry& entry = order[e];
        if (folderDepth < 0) {
            if (entry.index != folderIndex) continue;
            folderDepth = entry.depth;
            positionInSubtree[e] = 0;
            subtree.push_back({entry.index, -1});
            continue;
        }
        // The first entry at or above the folder's depth ends the subtree: with the folder at
        // depth 1 and its children at depth 2, the next depth-1 entry stops the walk.
        if (entry.depth <= folderDepth) break;
        positionInSubtree[e] = static_cast<int>(subtree.size());
        // The parent came earlier in the order, so its snapshot position is already set.
        subtree.push_back({entry.index, positionInSubtree[static_cast<std::size_t>(entry.parent)]});
    }
    return subtree;
}

// One copy, made and linked to its new parent before anything is written.
struct PreparedCopy {
    std::unique_ptr<ItemHeader> folder;
    std::unique_ptr<CardRecord> card;
    // Each copy in a returned list holds exactly one of folder and card.
    ItemId Id() const { return folder ? folder->Id() : card->Header().Id(); }
};

std::unique_ptr<ItemHeader> PrepareFolder(Wallet& wallet, const ItemHeader& source,
                                          const ItemId& parent, bool top) {
    auto folder = wallet.NewFolder(parent, false);
    if (!folder) return nullptr;
    std::u16string name = source.GetName();
    // Only the copied folder itself gets the mark: the name is cut to 254 units so that with "*"
    // it stays within 255.
    if (top) name = name.substr(0, kMaxItemNameLength - 1) + u"*";
    folder->SetName(name);
    // Custom icon bytes are copied as bytes, because SetIcon with a built-in number would drop
    // them.
    if (source.HasCustomIcon()) {
        folder->SetCustomIcon(source.CustomIconBytes());
    } else {
        folder->SetIcon(source.Icon());
    }
    folder->SetDefaultForm(source.DefaultForm());
    return folder;
}

// Every copy ready to be saved, or an empty list when one cannot be made (a card that cannot
// be loaded): nothing has been written then.
std::vector<PreparedCopy> PrepareCopies(Wallet& wallet, const std::vector<SubtreeEntry>& subtree,
                                        const ItemId& target) {
    // Sized up front, so a parent's copy can be looked up by its earlier position while later
    // entries are filled.
    std::vector<PreparedCopy> copies(subtree.size());
    for (std::size_t s = 0; s < subtree.size(); ++s) {
        const ItemHeader* source = wallet.ItemAt(subtree[s].index);
        if (!source) return {};
        const int parentPosition = subtree[s].parent;
        const ItemId parent =
            parentPosition < 0 ? target : copies[static_cast<std::size_t>(parentPosition)].Id();
        if (source->Kind() == ITEM_CARD) {
            copies[s].card = wallet.LoadCardAt(subtree[s].index);
            if (!copies[s].card) return {};
            // Cards below get a new id and parent but keep their names, with no "*".
            copies[s].card->Header().ReinitCard(parent);
        } else {
            // Position 0 is the copied folder itself.
            copies[s].folder = PrepareFolder(wallet, *source, parent, s == 0);
            if (!copies[s].folder) return {};
        }
    }
    return copies;
}

bool SaveCopies(Wallet& wallet, std::vector<PreparedCopy>& copies) {
    for (PreparedCopy& copy : copies) {
        // Saved in list order, so each parent is written before its children; the first negative
        // result stops the loop.
        const int saved = copy.folder ? wallet.SaveFolder(*copy.folder) : wallet.SaveCard(*copy.card);
        if (saved < 0) return false;
    }
    return true;
}

}  // namespace

bool IsSameOrBelow(const Wallet& wallet, int index, int ancestorIndex) {
    // The step bound ends the walk after ItemCount + 1 steps, so a cycle of parents cannot loop
    // forever.
    for (int up = index, steps = 0; up >= 0 && steps <= wallet.ItemCount();
         up = wallet.ParentIndexOf(up), ++steps) {
        if (up == ancestorIndex) return true;
    }
    return false;
}

int CopyFolderTree(Wallet& wallet, int folderIndex, int targetIndex) {
    const ItemHeader* source = wallet.ItemAt(folderIndex);
    // A forms folder fails the kind check, so only plain, live folders can be copied.
    if (!source || source->Kind() != ITEM_FOLDER || source->IsDeleted()) return -1;
    ItemId target;
    if (targetIndex != -1) {
        const ItemHeader* folder = wallet.ItemAt(targetIndex);
        if (!folder || folder->Kind() != ITEM_FOLDER || folder->IsDeleted()) return -1;
        // Copying a folder into itself or into a folder below it is refused.
        if (IsSameOrBelow(wallet, targetIndex, folderIndex)) return -1;
        target = folder->Id();
    }
    std::vector<PreparedCopy> copies;
    try {
        // Running out of memory while snapshotting or preparing gives -1 before anything is
        // written.
        copies = PrepareCopies(wallet, SnapshotSubtree(wallet, folderIndex), target);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (copies.empty()) return -1;
    // The id is taken before the batch, because ending it reloads the index and indexes may shift.
    const ItemId topId = copies.front().Id();
    if (!wallet.BeginBatch()) return -1;
    const bool saved = SaveCopies(wallet, copies);
    // A failed save has rolled the batch back already; ending it then reloads the index.
    if (!wallet.EndBatch() || !saved) return -1;
    return wallet.IndexOfId(topId);
}

}  // namespace ql
