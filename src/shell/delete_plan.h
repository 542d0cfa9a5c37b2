// What Delete (and Remove and Clear) does with the selected tree node: which question it asks,
// and what it changes in the wallet when the user agrees.
#pragma once

#include <string>
#include <vector>

namespace ql {
class Wallet;

enum class DeleteAction {
    Nothing,
    RemoveFavourite,     // the card leaves the favourites and stays in its folder
    RemoveSearchResult,  // the card leaves the search results and stays in its folder
    DeleteCard,
    DeleteFolder,  // the folder with everything below it
    KeepFormsFolder,     // the forms folder cannot be deleted: information only
    ClearFavourites,     // no question
    ClearSearchResults,  // no question
};

// Numbered strings of the flows.
inline constexpr int kStringRemoveEntryQuestion = 22001;
inline constexpr int kStringDeleteFormQuestion = 22002;
inline constexpr int kStringDeleteCardQuestion = 22003;
inline constexpr int kStringDeleteFolderQuestion = 22004;  // "%d" items, "%d" folders
inline constexpr int kStringFormsFolderStays = 22005;

struct DeletePlan {
    DeleteAction action = DeleteAction::Nothing;
    int message = 0;   // the question, or the information for the forms folder; 0: none
    int index = -1;    // the card or folder
    std::u16string name;
    int itemCount = 0;    // the folder and everything below it
    int folderCount = 0;  // the folders among them, the folder itself included
    std::vector<int> items;  // what DeleteFolder marks deleted: children first, the folder last
};

// `node` and `parent` are tree node parameters as in item_clipboard.h.
[[nodiscard]] DeletePlan PlanDelete(const Wallet& wallet, int node, int parent);

// The text the user is asked or told, from the strings of the current language.
[[nodiscard]] std::u16string DeleteMessageText(const DeletePlan& plan);

// Carries the plan out in the wallet. A folder goes in one batch: when a write fails, every
// item is as before. False when a write failed.
[[nodiscard]] bool ApplyDelete(Wallet& wallet, const DeletePlan& plan);

}  // namespace ql
