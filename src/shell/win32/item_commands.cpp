/*
 * Carries out the tree's item commands against the application wallet. Each command reads the
 * selected tree node and turns it into an item index, then opens a dialog or asks delete_plan for
 * a plan, and writes through the wallet. A successful write refills the tree and selects the saved
 * index. A failed write, a negative index or false, shows the write-failure box after the tree is
 * refilled from the wallet. Cut and Copy store an item id in one process-wide clipboard; Cut also
 * marks the node, and a later paste, delete or EndPendingCut empties it in the cases shown.
 */
#include "shell/win32/item_commands.h"

#include <memory>
#include <string>

#include "cards/win32/card_type_dialog.h"
#include "cards/win32/folder_properties_dialog.h"
#include "shell/delete_plan.h"
#include "shell/win32/app_state.h"
#include "shell/win32/card_opener.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/command_tree.h"
#include "shell/win32/tree_events.h"
#include "shell/win32/ui_strings.h"
#include "store/card_record.h"
#include "store/forms_store.h"
#include "store/tree_order.h"
#include "store/wallet.h"
#include "store/wallet_info.h"

namespace ql::win32 {
namespace {

// Ids of the numbered UI strings these commands show, resolved through LoadUiString and
// UiMessageBox.
constexpr int kStringInformationCaption = 20001;
constexpr int kStringErrorCaption = 20500;
constexpr int kStringQuestionCaption = 20504;
constexpr int kStringFavoritesName = 20200;
constexpr int kStringSearchResultsName = 20201;
constexpr int kStringWriteFailed = 22008;
constexpr int kStringFavoritesFull = 22009;
constexpr int kStringImportTableQuestion = 22040;

// The answer when a command finds nothing to act on, such as no item at the selected index: a beep
// and no dialog.
void Beep() { MessageBeep(MB_ICONHAND); }

void ShowWriteFailure(HWND mainWindow) {
    UiMessageBox(mainWindow, kStringWriteFailed, kStringErrorCaption, MB_OK | MB_ICONERROR);
}

// Valid because wchar_t is 16 bits on Windows; the pointer lives only as long as the string passed
// in.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The folder a new item goes into for the selected node: the folder itself, or a card's folder;
// -1 (the top level) for anything else.
int FolderForNewItem(const SelectedNode& selected, bool formsFolderToo) {
    // The forms folder counts as a target only when formsFolderToo is set, which RunNewCard does
    // and RunNewFolder does not. Example: a card whose parent is folder 7 gives 7, and a card
    // inside the forms folder gives -1 for a new folder.
    const auto usable = [formsFolderToo](int kind) {
        return kind == NODE_FOLDER || (formsFolderToo && kind == NODE_FORMS_FOLDER);
    };
    if (usable(selected.kind)) return selected.param;
    if (selected.kind == NODE_CARD && usable(selected.parentKind)) return selected.parentParam;
    return -1;
}

// An index with no item, such as the -1 from FolderForNewItem, gives a default ItemId instead of
// failing.
ItemId IdOf(int index) {
    const ItemHeader* item = AppWallet().ItemAt(index);
    return item ? item->Id() : ItemId{};
}

// Rebuilds the tree so it matches the wallet after a write, and selects the item at the index the
// write returned.
void ShowSavedItem(int index) { RefillTreeSelecting(AppState().tree, index); }

// Special tree nodes: name-only properties over the wallet's built-in name.
void RunRootProperties(HWND mainWindow, int n, int titleId) {
    // RunProperties passes 1 for the favourites root and 2 for the search root; the same n picks
    // the list that is selected afterwards.
    Wallet& wallet = AppWallet();
    std::u16string name;
    uint32_t icon = 0;
    // No special folder for n means there is nothing to edit, so the command ends without a
    // message.
    if (!wallet.GetSpecialFolder(n, name, icon)) return;
    FolderPropertiesRequest request;
    request.nameOnly = true;
    request.nameText = name;
    request.titleId = titleId;
    request.wallet = &wallet;
    if (!FolderProperties(mainWindow, request)) return;
    // The icon read above is written back unchanged, because the dialog runs with nameOnly set.
    if (!wallet.SetSpecialFolder(n, request.nameText, icon)) return ShowWriteFailure(mainWindow);
    RefillTreeSelecting(AppState().tree, n == 1 ? LIST_FAVOURITES : LIST_SEARCH_RESULTS);
}

void RunFolderProperties(HWND mainWindow, const SelectedNode& selected) {
    Wallet& wallet = AppWallet();
    const ItemHeader* item = wallet.ItemAt(selected.param);
    if (!item) return;
    // Works on a copy, so a cancelled dialog leaves the wallet's header untouched; only
    // UpdateFolder writes the copy back.
    ItemHeader folder = *item;
    FolderPropertiesRequest request;
    request.wallet = &wallet;
    request.folder = &folder;
    request.isFormsFolder = selected.kind == NODE_FORMS_FOLDER;
    // Moving to the main level is offered only to a folder that has a parent node and is not the
    // forms folder.
    request.offerMainLevel = selected.parentParam != kNoNode && !request.isFormsFolder;
    if (!FolderProperties(mainWindow, request)) return;
    // An empty parent id is what puts a folder at the top level.
    if (request.offerMainLevel && request.mainLevel) folder.SetParent(ItemId{});
    // UpdateFolder returns the index the folder has after the write, or a negative value on
    // failure; the tree selects that index.
    const int saved = wallet.UpdateFolder(folder);
    if (saved < 0) return ShowWriteFailure(mainWindow);
    ShowSavedItem(saved);
}

// A card's properties are the card itself, in the card window.
void OpenCardProperties(HWND mainWindow, const SelectedNode& selected) {
    CardOpenRequest request;
    // A null card means the item could not be loaded, and the command only beeps.
    request.card = AppWallet().LoadCardAt(selected.param);
    if (!request.card) return Beep();
    request.itemIndex = selected.param;
    // A card inside the forms folder opens in form design.
    request.formDesign = selected.parentKind == NODE_FORMS_FOLDER;
    // When the window does not open, the asterisk beep sounds instead of an error box.
    if (!OpenCardWindow(mainWindow, std::move(request))) MessageBeep(MB_ICONASTERISK);
}

// True only for Yes; closing the box counts as No.
bool Ask(HWND mainWindow, const std::u16string& text) {
    return MessageBoxW(mainWindow, Wide(text), LoadUiString(kStringInformationCaption),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The node shown after a delete: the deleted node's parent, or the first node.
int NodeAfterDelete(const SelectedNode& selected, const DeletePlan& plan) {
    // Clearing favourites or search results selects no particular node; every other delete selects
    // the parent param of the deleted node.
    if (plan.action == DeleteAction::ClearFavourites || plan.action == DeleteAction::ClearSearchResults)
        return kNoNode;
    return selected.parentParam;
}

}  // namespace

// A single clipboard for the process, made on first call. It holds an item id rather than an
// index, so the index is looked up again in the current wallet, as RunDelete does through
// ItemIndex.
ItemClipboard& TreeClipboard() {
    static ItemClipboard clipboard;
    return clipboard;
}

void EndPendingCut() {
    ItemClipboard& clipboard = TreeClipboard();
    // A Copy is left in place; only a Cut loses its content and its mark.
    if (clipboard.mode != CLIP_CUT) return;
    clipboard.Clear();
    // Passing kNoNode marks no node, which removes the cut mark from the tree.
    MarkCut(AppState().tree, kNoNode);
}

void RunNewCard(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    // Passing true lets a new card go into the forms folder, either when that folder is selected
    // or when a card inside it is.
    const int folder = FolderForNewItem(selected, true);
    Wallet& wallet = AppWallet();
    const ItemHeader* folderItem = wallet.ItemAt(folder);
    // When ItemAt finds no item for the folder index, nothing is created and the command only
    // beeps.
    if (!folderItem) return Beep();
    CardTypeRequest choose;
    choose.wallet = &wallet;
    // The folder's default form is preselected; the form used afterwards is choose.form as
    // ChooseForm leaves it.
    choose.form = folderItem->DefaultForm();
    if (!ChooseForm(mainWindow, choose)) return;
    std::unique_ptr<CardRecord> card = NewCardFromForm(wallet, folderItem->Id(), choose.form);
    if (!card) return ShowWriteFailure(mainWindow);
    // The card window saves it when it reports it saved; without a card window it is saved now.
    CardOpenRequest request;
    request.mode = CARD_MODE_EDIT;
    // A card created in the forms folder is opened as a form design.
    request.formDesign = folder == wallet.FormsFolderIndex();
    request.card = std::move(card);
    // An open card window takes over the card from here on; the existing comment above describes
    // how it saves.
    if (OpenCardWindow(mainWindow, std::move(request))) return;
    // The card is taken back from the request. If it is null, there is nothing left to save.
    card = std::move(request.card);
    if (!card) return;
    const int saved = wallet.SaveCard(*card);
    if (saved < 0) return ShowWriteFailure(mainWindow);
    ShowSavedItem(saved);
}

void RunNewFolder(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    // Passing false makes a forms-folder selection give -1, so a new folder never goes inside the
    // forms folder.
    const int parent = FolderForNewItem(selected, false);
    Wallet& wallet = AppWallet();
    // Nothing reaches SaveFolder when the dialog below is cancelled.
    std::unique_ptr<ItemHeader> folder = wallet.NewFolder(IdOf(parent), false);
    if (!folder) return ShowWriteFailure(mainWindow);
    FolderPropertiesRequest request;
    request.wallet = &wallet;
    request.folder = folder.get();
    request.offerMainLevel = true;
    // The main-level choice starts checked when the target is already the top level.
    request.mainLevel = parent < 0;
    if (!FolderProperties(mainWindow, request)) return;
    if (request.mainLevel) folder->SetParent(ItemId{});
    const int saved = wallet.SaveFolder(*folder);
    if (saved < 0) return ShowWriteFailure(mainWindow);
    ShowSavedItem(saved);
}

// Cut only records the id and marks the node; the item stays where it is until a paste acts on it.
void RunCut(HWND) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    const ItemHeader* item = AppWallet().ItemAt(selected.param);
    if (!item) return Beep();
    TreeClipboard().Set(item->Id(), CLIP_CUT);
    MarkCut(AppState().tree, selected.param);
}

void RunCopy(HWND) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    const ItemHeader* item = AppWallet().ItemAt(selected.param);
    if (!item) return Beep();
    // Unlike Cut, Copy leaves the tree's marks as they are.
    TreeClipboard().Set(item->Id(), CLIP_COPY);
}

void RunPaste(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    Wallet& wallet = AppWallet();
    ItemClipboard& clipboard = TreeClipboard();
    // PlanPaste decides from the selected node, its parent and the clipboard. Refuse beeps, and
    // Nothing returns without a sound.
    const PastePlan plan = PlanPaste(wallet, selected.param, selected.parentParam, clipboard);
    if (plan.action == PasteAction::Refuse) return Beep();
    if (plan.action == PasteAction::Nothing) return;
    const int pasted = ApplyPaste(wallet, plan);
    // On failure the tree is refilled on the old selection before the error box is shown.
    if (pasted < 0) {
        RefillTreeSelecting(AppState().tree, selected.param);  // the wallet is as before
        return ShowWriteFailure(mainWindow);
    }
    // A cut can be pasted only once, so the clipboard is emptied after a successful paste; a copy
    // stays and can be pasted again.
    if (clipboard.mode == CLIP_CUT) clipboard.Clear();
    // A paste that adds a favourite selects the item under the favourites list; every other paste
    // selects the item where it was saved.
    if (plan.action == PasteAction::AddFavourite) {
        RefillTreeSelecting(AppState().tree, pasted, LIST_FAVOURITES);
    } else {
        ShowSavedItem(pasted);
    }
}

void RunDelete(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    Wallet& wallet = AppWallet();
    const DeletePlan plan = PlanDelete(wallet, selected.param, selected.parentParam);
    // The forms folder is never deleted and only gets a message. Clearing favourites or search
    // results needs no question; every other plan needs Yes.
    switch (plan.action) {
        case DeleteAction::Nothing:
            return;
        case DeleteAction::KeepFormsFolder:
            MessageBoxW(mainWindow, Wide(DeleteMessageText(plan)), LoadUiString(kStringInformationCaption),
                        MB_OK | MB_ICONINFORMATION);
            return;
        case DeleteAction::ClearFavourites:
        case DeleteAction::ClearSearchResults:
            break;
        default:
            if (!Ask(mainWindow, DeleteMessageText(plan))) return;
            break;
    }
    const bool deleted = ApplyDelete(wallet, plan);
    // If the clipboard's id no longer resolves to an index in the wallet, the clipboard is emptied
    // so a later paste cannot refer to a deleted item.
    if (TreeClipboard().ItemIndex(wallet) < 0) TreeClipboard().Clear();
    // On failure the same node stays selected, and the tree is refilled before the error box so it
    // shows the wallet as it is.
    RefillTreeSelecting(AppState().tree, deleted ? NodeAfterDelete(selected, plan) : selected.param);
    if (!deleted) ShowWriteFailure(mainWindow);
}

// Only starts the in-place label edit on the tree; nothing is written to the wallet here.
void RunRename(HWND) { StartRename(AppState().tree); }

void RunAddToFavorites(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    Wallet& wallet = AppWallet();
    const ItemHeader* card = wallet.ItemAt(selected.param);
    // Only cards can be favourites; anything else beeps.
    if (!card || card->Kind() != ITEM_CARD) return Beep();
    // A card that is already a favourite is not added again and is just shown. A failed add is
    // reported as the favourites list being full.
    if (!wallet.IsFavourite(card->Id()) && !wallet.AddFavourite(card->Id())) {
        UiMessageBox(mainWindow, kStringFavoritesFull, kStringErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    RefillTreeSelecting(AppState().tree, selected.param, LIST_FAVOURITES);
    // The favourites root is expanded so the selected entry is visible.
    if (HTREEITEM root = FindNode(AppState().tree, LIST_FAVOURITES)) TreeView_Expand(AppState().tree, root, TVE_EXPAND);
}

void RunSaveToMyForms(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    if (selected.kind != NODE_CARD) return Beep();
    // SaveCardAsForm returns the index of the new form, or a negative value when the write failed.
    const int form = SaveCardAsForm(AppWallet(), selected.param);
    if (form < 0) return ShowWriteFailure(mainWindow);
    ShowSavedItem(form);
}

void RunProperties(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    switch (selected.kind) {
        case NODE_FAVORITES_ROOT:
            return RunRootProperties(mainWindow, 1, kStringFavoritesName);
        case NODE_SEARCH_ROOT:
            return RunRootProperties(mainWindow, 2, kStringSearchResultsName);
        case NODE_CARD:
            return OpenCardProperties(mainWindow, selected);
        case NODE_FOLDER:
        case NODE_FORMS_FOLDER:
            return RunFolderProperties(mainWindow, selected);
        default:
            return;
    }
}

void RunImport(HWND mainWindow) {
    const SelectedNode selected = GetSelectedNode(AppState().tree);
    // Inside the forms folder, import runs one hook command at once. Anywhere else the user is
    // asked first, and a different hook command runs only on Yes.
    const bool forms = selected.kind == NODE_FORMS_FOLDER ||
                       (selected.kind == NODE_CARD && selected.parentKind == NODE_FORMS_FOLDER);
    if (forms) return RunCommandHook(mainWindow, 859);
    if (UiMessageBox(mainWindow, kStringImportTableQuestion, kStringQuestionCaption,
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RunCommandHook(mainWindow, 3125);
}

}  // namespace ql::win32
