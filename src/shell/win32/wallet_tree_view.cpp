#include "shell/win32/wallet_tree_view.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "resource.h"
#include "shell/win32/image_lists.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/tree_state.h"
#include "store/wallet.h"
#include "store/wallet_tree.h"

namespace ql::win32 {
namespace {

constexpr int kItemPadding = 2;  // pixels above and below the icon

// Live items the walk could not place (their parent is missing, deleted or unreachable) go
// under their parent once it is shown, else at the top level, so that none vanishes.
void PlaceStrays(HWND tree, const Wallet& wallet, std::vector<HTREEITEM>& byIndex) {
    std::vector<int> pending;
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ItemHeader* item = wallet.ItemAt(i);
        if (!byIndex[static_cast<std::size_t>(i)] && item && !item->IsDeleted()) pending.push_back(i);
    }
    while (!pending.empty()) {
        bool placed = false;
        std::vector<int> waiting;
        for (int i : pending) {
            const int parent = wallet.ParentIndexOf(i);
            const ItemHeader* parentItem = wallet.ItemAt(parent);
            HTREEITEM under = nullptr;
            if (parent >= 0 && byIndex[static_cast<std::size_t>(parent)]) {
                under = byIndex[static_cast<std::size_t>(parent)];
            } else if (parent >= 0 && parentItem && !parentItem->IsDeleted() &&
                       std::find(pending.begin(), pending.end(), parent) != pending.end()) {
                waiting.push_back(i);  // its parent is a stray placed later
                continue;
            } else {
                under = TVI_ROOT;
            }
            byIndex[static_cast<std::size_t>(i)] = InsertItemNode(tree, wallet, i, under);
            placed = true;
        }
        if (!placed && !waiting.empty()) {  // a loop of parents: break it at the top level
            const int i = waiting.front();
            byIndex[static_cast<std::size_t>(i)] = InsertItemNode(tree, wallet, i, TVI_ROOT);
            waiting.erase(waiting.begin());
        }
        pending = std::move(waiting);
    }
}

}  // namespace

HWND CreateWalletTree(HWND mainWindow, HINSTANCE instance, bool lines) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT |
                        TVS_EDITLABELS | TVS_SHOWSELALWAYS | (lines ? TVS_HASLINES : 0);
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, kWalletTreeName, style, 0, 0, 0, 0, mainWindow,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_WALLET_TREE)),
                                instance, nullptr);
    if (!tree) return nullptr;
    // Long names are cut at the window's edge instead of scrolling the whole tree sideways.
    SetWindowLongPtrW(tree, GWL_STYLE, GetWindowLongPtrW(tree, GWL_STYLE) | TVS_NOHSCROLL);
    ShowScrollBar(tree, SB_HORZ, FALSE);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(SharedImageList(IMAGES_SMALL)));
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE,
                 reinterpret_cast<LPARAM>(SharedImageList(IMAGES_STATE)));
    SendMessageW(tree, TVM_SETITEMHEIGHT, SharedIconSize() + 2 * kItemPadding, 0);
    return tree;
}

void FillWalletTree(HWND tree, const Wallet& wallet) {
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    EmptyWalletTree(tree);
    const std::vector<TreeEntry> entries = WalletTreeOrder(wallet);
    std::vector<HTREEITEM> byIndex(static_cast<std::size_t>(wallet.ItemCount()), nullptr);
    std::vector<HTREEITEM> nodes(entries.size(), nullptr);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const TreeEntry& entry = entries[e];
        const int parent = entry.parent;
        if (parent >= 0 && !nodes[static_cast<std::size_t>(parent)]) continue;
        HTREEITEM under = parent < 0 ? TVI_ROOT : nodes[static_cast<std::size_t>(parent)];
        // The walk is in tree order already: each node goes last among its siblings.
        nodes[e] = InsertItemNode(tree, wallet, entry.index, under, false, TVI_LAST);
        byIndex[static_cast<std::size_t>(entry.index)] = nodes[e];
    }
    PlaceStrays(tree, wallet, byIndex);
    RebuildFavoritesRoot(tree, wallet);
    RebuildSearchRoot(tree, wallet);
    SortChildren(tree, wallet, TVI_ROOT, true);
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}

void EmptyWalletTree(HWND tree) {
    // The clipboard node goes with the nodes.
    AppTree().clipboardNode = nullptr;
    AppTree().clipboardMode = CLIP_NONE;
    if (tree) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

void SelectFirstNode(HWND tree) {
    const auto first =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (first) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
}

}  // namespace ql::win32
