/*
 * Drives drag and drop in the wallet tree while the main window holds the mouse capture.
 * BeginTreeDrag records the dragged node as the clipboard node and starts the drag image and a
 * scroll timer. Mouse moves and timer ticks keep the drop highlight under the cursor and scroll
 * near the edges. Button up ends the drag and posts WM_DROP_ITEM. OnDropItem asks DecideDrop what
 * the drop means and changes the wallet before the tree. All share AppTree(), whose cursor is in
 * main-window client coordinates.
 */
#include "shell/win32/tree_drag_win32.h"

#include "shell/tree_drag.h"
#include "shell/win32/app_state.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/tree_state.h"
#include "shell/win32/ui_strings.h"
#include "store/forms_store.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr UINT kDragScrollMs = 75;
constexpr int kStringWriteFailed = 20590;
constexpr int kStringErrorCaption = 20500;

HTREEITEM NodeAt(HWND tree, POINT mainClient, HWND mainWindow) {
    TVHITTESTINFO hit{};
    hit.pt = mainClient;
    MapWindowPoints(mainWindow, tree, &hit.pt, 1);
    const auto node = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // Only a hit on an item counts; empty space or the indent beside a node gives null.
    return (hit.flags & TVHT_ONITEM) ? node : nullptr;
}

void DropHighlight(HWND tree, HTREEITEM node) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(node));
}

// Hides the image while the tree is redrawn under it, without locking the window.
void ShowDragImage(bool show) {
    if (AppTree().dragImage) ImageList_DragShowNolock(show);
}

void Failed(HWND mainWindow) {
    UiMessageBox(mainWindow, kStringWriteFailed, kStringErrorCaption, MB_OK | MB_ICONERROR);
}

// Re-parents the dragged item in the wallet first; the tree follows only when that worked.
HTREEITEM MoveInto(HWND mainWindow, HWND tree, const TreeNodeInfo& dragged, HTREEITEM folder) {
    Wallet& wallet = AppWallet();
    // The folder node's parameter is taken as the folder's index in the wallet.
    const int folderIndex = static_cast<int>(NodeParam(tree, folder));
    if (!wallet.MoveItem(dragged.item, folderIndex)) {
        Failed(mainWindow);
        return nullptr;
    }
    return MoveNode(tree, wallet, AsNode(dragged.node), folder);
}

HTREEITEM CopyToForms(HWND mainWindow, HWND tree, const TreeNodeInfo& dragged, HTREEITEM forms) {
    Wallet& wallet = AppWallet();
    const int copy = SaveCardAsForm(wallet, dragged.item);
    // A negative index means the form could not be saved.
    if (copy < 0) {
        Failed(mainWindow);
        return nullptr;
    }
    return InsertItemNode(tree, wallet, copy, forms);
}

HTREEITEM AddFavorite(HWND mainWindow, HWND tree, const TreeNodeInfo& dragged) {
    Wallet& wallet = AppWallet();
    // An item that is already a favourite is not added again, and that is not an error.
    if (!wallet.IsFavourite(dragged.id) && !wallet.AddFavourite(dragged.id)) {
        Failed(mainWindow);
        return nullptr;
    }
    RebuildFavoritesRoot(tree, wallet);
    HTREEITEM root = RootNode(tree, kFavoritesRootParam);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    // Returns the dragged item's node under the favourites root, or null when the rebuilt root has
    // none.
    for (HTREEITEM node : NodesOfItem(tree, wallet, dragged.id)) {
        if (reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT,
                                                     reinterpret_cast<LPARAM>(node))) == root) {
            return node;
        }
    }
    return nullptr;
}

}  // namespace

void BeginTreeDrag(HWND mainWindow, HWND tree, HTREEITEM node) {
    const TreeNodeInfo info = GetNodeInfo(tree, AppWallet(), node);
    if (!(FlagsForNode(info.kind, info.parentKind, NODE_NONE) & CF_DRAG)) return;
    TreeState& state = AppTree();
    state.dragImage = reinterpret_cast<HIMAGELIST>(
        SendMessageW(tree, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(node)));
    GetCursorPos(&state.cursor);
    ScreenToClient(mainWindow, &state.cursor);
    // The image list may be null; the drag then runs with the normal cursor and no image.
    if (state.dragImage) {
        ImageList_BeginDrag(state.dragImage, 0, 0, 0);
        ShowCursor(FALSE);
        state.cursorHidden = true;
        ImageList_DragEnter(mainWindow, state.cursor.x, state.cursor.y);
    }
    // Capture sends every mouse message to the main window, even outside it, until the button
    // comes up.
    SetCapture(mainWindow);
    state.dragging = true;
    // DragScrollStep counts ticks from 1 on each new drag.
    state.scrollTicks = 0;
    SetTimer(mainWindow, TIMER_DRAG_SCROLL, kDragScrollMs, nullptr);
    SetClipboardNode(tree, node, CLIP_DRAG);
}

bool IsTreeDragging() { return AppTree().dragging; }

void OnDragMouseMove(HWND mainWindow, POINT client) {
    TreeState& state = AppTree();
    // The position is kept even outside a drag.
    state.cursor = client;
    if (!state.dragging) return;
    HWND tree = AppState().tree;
    ShowDragImage(false);
    DropHighlight(tree, NodeAt(tree, client, mainWindow));
    ShowDragImage(true);
    if (state.dragImage) ImageList_DragMove(client.x, client.y);
}

void OnDragScrollTimer(HWND mainWindow) {
    TreeState& state = AppTree();
    HWND tree = AppState().tree;
    if (!state.dragging || !tree) return;
    POINT at = state.cursor;
    MapWindowPoints(mainWindow, tree, &at, 1);
    RECT client{};
    GetClientRect(tree, &client);
    // A negative step scrolls up one line and a positive one down; zero leaves the tree still.
    const int step = DragScrollStep(at.y, client.top, client.bottom, ++state.scrollTicks);
    if (step == 0) return;
    ShowDragImage(false);
    SendMessageW(tree, WM_VSCROLL, step < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    HTREEITEM first = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    HTREEITEM shown = first;
    // Scrolling down highlights the last wholly visible node, scrolling up the first. Example: ten
    // fully visible rows take nine steps from the first.
    if (step > 0) {
        // The last node that is wholly visible.
        const int visible = static_cast<int>(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
        for (int i = 1; i < visible && shown; ++i) {
            HTREEITEM next = reinterpret_cast<HTREEITEM>(SendMessageW(
                tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(shown)));
            if (!next) break;
            shown = next;
        }
    }
    DropHighlight(tree, shown);
    ShowDragImage(true);
}

void OnDragButtonUp(HWND mainWindow) {
    TreeState& state = AppTree();
    if (!state.dragging) return;
    HWND tree = AppState().tree;
    KillTimer(mainWindow, TIMER_DRAG_SCROLL);
    if (state.dragImage) {
        ImageList_DragLeave(mainWindow);
        ImageList_EndDrag();
        ImageList_Destroy(state.dragImage);
        state.dragImage = nullptr;
    }
    // dragging is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the window.
    state.dragging = false;
    ReleaseCapture();
    // ShowCursor keeps a count, so the cursor is shown again only if BeginTreeDrag hid it.
    if (state.cursorHidden) ShowCursor(TRUE);
    state.cursorHidden = false;
    if (HTREEITEM target = NodeAt(tree, state.cursor, mainWindow)) {
        // The drop runs later from the message loop, with the target node in wParam.
        PostMessageW(mainWindow, WM_DROP_ITEM, reinterpret_cast<WPARAM>(target), 0);
    } else {
        DropHighlight(tree, nullptr);
        // A release over no node ends the drag with nothing changed.
        SetClipboardNode(tree, nullptr, CLIP_NONE);
    }
}

void OnDropItem(HWND mainWindow, HTREEITEM target) {
    HWND tree = AppState().tree;
    TreeState& state = AppTree();
    DropHighlight(tree, nullptr);
    if (!tree || !state.clipboardNode || !target) return;
    const Wallet& wallet = AppWallet();
    const TreeNodeInfo dragged = GetNodeInfo(tree, wallet, state.clipboardNode);
    const TreeNodeInfo over = GetNodeInfo(tree, wallet, target);
    const std::vector<TreeNodeInfo> ancestors = AncestorsOf(tree, wallet, target);
    const DropDecision decision = DecideDrop(over, ancestors, dragged);
    // The clipboard node is cleared before any action, whatever the decision.
    SetClipboardNode(tree, nullptr, CLIP_NONE);
    HTREEITEM result = nullptr;
    switch (decision.action) {
        case DROP_MOVE_CARD:
        case DROP_MOVE_FOLDER:
            result = MoveInto(mainWindow, tree, dragged, AsNode(decision.targetNode));
            break;
        case DROP_REFUSE:
            MessageBeep(MB_ICONHAND);
            break;
        case DROP_COPY_TO_FORMS:
            result = CopyToForms(mainWindow, tree, dragged, AsNode(decision.targetNode));
            break;
        case DROP_ADD_FAVORITE:
            result = AddFavorite(mainWindow, tree, dragged);
            break;
        case DROP_NOTHING:
            break;
    }
    // A node made by the drop is selected and scrolled into view; a refused or failed drop leaves
    // the selection as it was.
    if (result) {
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(result));
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(result));
    }
}

}  // namespace ql::win32
