#include "shell/win32/wallet_tree_view.h"

#include <commctrl.h>

#include <vector>

#include "resource.h"
#include "store/wallet_tree.h"
#include "store/wallet.h"

namespace ql::win32 {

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
    return tree;
}

void FillWalletTree(HWND tree, const Wallet& wallet) {
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    EmptyWalletTree(tree);
    const std::vector<TreeEntry> entries = WalletTreeOrder(wallet);
    std::vector<HTREEITEM> nodes(entries.size(), nullptr);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const TreeEntry& entry = entries[e];
        const int parent = entry.parent;
        if (parent >= 0 && !nodes[static_cast<std::size_t>(parent)]) continue;
        std::u16string name = wallet.ItemAt(entry.index)->GetName();
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent < 0 ? TVI_ROOT : nodes[static_cast<std::size_t>(parent)];
        insert.hInsertAfter = TVI_LAST;  // the walk is in display order already
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = reinterpret_cast<wchar_t*>(name.data());
        insert.item.lParam = entry.index;
        nodes[e] = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}

void EmptyWalletTree(HWND tree) {
    if (tree) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

void SelectFirstNode(HWND tree) {
    const auto first =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (first) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
}

}  // namespace ql::win32
