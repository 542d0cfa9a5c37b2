/*
 * Keeps the wallet tree view in step with the wallet: each node's lParam is a wallet item index or
 * one of the two synthetic root parameters. Node kind and sort name are derived from that
 * parameter through the wallet, so inserts, sorts and lookups all order nodes the same way through
 * CompareTreeNodes. The favourites and search roots hold shortcut nodes, drawn with an overlay,
 * and are rebuilt from the wallet's lists, disappearing when empty. Finding every node of an item
 * walks the whole tree, because an item can appear both in its folder and as shortcuts.
 */
#include "shell/win32/tree_nodes.h"

#include <algorithm>
#include <string>

#include "shell/display.h"
#include "shell/win32/image_lists.h"
#include "store/item_header.h"
#include "store/tree_order.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kMaxNodeText = 255;
constexpr UINT kShortcutOverlay = 1;

// Wraps TVM_GETNEXTITEM; a null result ends the walks that use it.
HTREEITEM Next(HWND tree, HTREEITEM node, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(node)));
}

std::u16string NodeText(HWND tree, HTREEITEM node) {
    // The buffer is zeroed, so a failed read gives an empty string.
    wchar_t text[kMaxNodeText + 1] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = kMaxNodeText + 1;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return reinterpret_cast<const char16_t*>(text);
}

std::u16string SortName(const Wallet& wallet, LPARAM param) {
    const ItemHeader* item = wallet.ItemAt(static_cast<int>(param));
    // Parameters that resolve to no item, or whose kind is NODE_NONE, sort with an empty name,
    // leaving their kind alone to decide order.
    return item && NodeKindOfParam(wallet, static_cast<uint32_t>(param)) != NODE_NONE
               ? item->GetName()
               : std::u16string();
}

// Carries the wallet through TVSORTCB's lParam into CompareParams.
struct SortContext {
    const Wallet* wallet;
};

int CALLBACK CompareParams(LPARAM a, LPARAM b, LPARAM context) {
    const Wallet& wallet = *reinterpret_cast<SortContext*>(context)->wallet;
    const auto pa = static_cast<uint32_t>(a), pb = static_cast<uint32_t>(b);
    return CompareTreeNodes(NodeKindOfParam(wallet, pa), SortName(wallet, a),
                            NodeKindOfParam(wallet, pb), SortName(wallet, b));
}

// The sibling after which a node of (kind, name) belongs.
HTREEITEM InsertAfter(HWND tree, const Wallet& wallet, HTREEITEM parent, int kind,
                      const std::u16string& name) {
    HTREEITEM after = TVI_FIRST;
    // The top level is walked from TVGN_ROOT with a null start, since TVI_ROOT is not a real item.
    for (HTREEITEM child = Next(tree, parent == TVI_ROOT ? nullptr : parent,
                                parent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD);
         child; child = Next(tree, child, TVGN_NEXT)) {
        const LPARAM p = NodeParam(tree, child);
        if (CompareTreeNodes(NodeKindOfParam(wallet, static_cast<uint32_t>(p)),
                             SortName(wallet, p), kind, name) > 0) {
            break;
        }
        after = child;
    }
    return after;
}

HTREEITEM InsertNode(HWND tree, HTREEITEM parent, HTREEITEM after, std::u16string text,
                     int image, LPARAM param, UINT state, bool children) {
    // Labels are cut to 255 characters, the size NodeText reads back.
    if (text.size() > kMaxNodeText) text.resize(kMaxNodeText);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE |
                       (children ? TVIF_CHILDREN : 0);
    insert.item.pszText = reinterpret_cast<wchar_t*>(text.data());
    insert.item.iImage = insert.item.iSelectedImage = image;
    insert.item.lParam = param;
    insert.item.state = state;
    // Only the overlay bits are written, and only when an overlay is requested.
    insert.item.stateMask = state ? TVIS_OVERLAYMASK : 0;
    // cChildren = 1 shows an expand button before any child exists, which the roots need while
    // they are filled.
    insert.item.cChildren = children ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void Collect(HWND tree, HTREEITEM first, const Wallet& wallet, const ItemId& id,
             std::vector<HTREEITEM>& out) {
    // Iterative over siblings, recursive only into children: the tree's depth is the wallet's.
    for (HTREEITEM node = first; node; node = Next(tree, node, TVGN_NEXT)) {
        const LPARAM p = NodeParam(tree, node);
        // The root parameters are excluded so they are never looked up as wallet indices.
        const ItemHeader* item = NodeKindOfParam(wallet, static_cast<uint32_t>(p)) != NODE_NONE &&
                                         static_cast<uint32_t>(p) != kFavoritesRootParam &&
                                         static_cast<uint32_t>(p) != kSearchRootParam
                                     ? wallet.ItemAt(static_cast<int>(p))
                                     : nullptr;
        if (item && item->Id() == id) out.push_back(node);
        if (HTREEITEM child = Next(tree, node, TVGN_CHILD)) Collect(tree, child, wallet, id, out);
    }
}

// Fills a synthetic root with shortcuts to `indices`; deletes the root when there are none.
void RebuildRoot(HWND tree, const Wallet& wallet, uint32_t param, int special,
                 const std::vector<int>& indices) {
    HTREEITEM root = RootNode(tree, param);
    if (indices.empty()) {
        if (root) SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(root));
        return;
    }
    std::u16string name;
    uint32_t icon = 0;
    (void)wallet.GetSpecialFolder(special, name, icon);
    const int image = ItemImageIndex(icon, true);
    if (!root) {
        // A new root is placed first at the top level; RebuildSearchRoot later re-sorts the top
        // level.
        root = InsertNode(tree, TVI_ROOT, TVI_FIRST, name, image, static_cast<LPARAM>(param), 0,
                          true);
    } else {
        TVITEMW item{};
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = root;
        item.pszText = reinterpret_cast<wchar_t*>(name.data());
        item.iImage = item.iSelectedImage = image;
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Drop entries no longer listed, then add the missing ones.
    std::vector<int> shown;
    // The next sibling is read before deleting, since the deleted node's handle can no longer be
    // walked.
    for (HTREEITEM child = Next(tree, root, TVGN_CHILD); child;) {
        HTREEITEM next = Next(tree, child, TVGN_NEXT);
        const int index = static_cast<int>(NodeParam(tree, child));
        // Example: shown children for 3 and 5, indices [5, 8]: 3 is deleted, 5 kept, then 8 is
        // inserted as a shortcut.
        if (std::find(indices.begin(), indices.end(), index) == indices.end()) {
            SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
        } else {
            shown.push_back(index);
        }
        child = next;
    }
    for (int index : indices) {
        if (std::find(shown.begin(), shown.end(), index) == shown.end()) {
            InsertItemNode(tree, wallet, index, root, true);
        }
    }
}

}  // namespace

LPARAM NodeParam(HWND tree, HTREEITEM node) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = node;
    // -1 for a null node or when the control cannot read the item.
    if (!node || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    return item.lParam;
}

TreeNodeInfo GetNodeInfo(HWND tree, const Wallet& wallet, HTREEITEM node) {
    TreeNodeInfo info;
    if (!node) return info;
    info.node = NodeHandle(node);
    info.param = static_cast<uint32_t>(NodeParam(tree, node));
    info.kind = NodeKindOfParam(wallet, info.param);
    info.text = NodeText(tree, node);
    // Item index and id are filled only for kinds that are wallet items; roots and NODE_NONE keep
    // the defaults.
    if (info.kind == NODE_CARD || info.kind == NODE_FOLDER || info.kind == NODE_FORMS_FOLDER) {
        info.item = static_cast<int>(info.param);
        info.id = wallet.ItemAt(info.item)->Id();
    }
    if (HTREEITEM parent = Next(tree, node, TVGN_PARENT)) {
        info.parentNode = NodeHandle(parent);
        info.parentKind = NodeKindOfParam(wallet, static_cast<uint32_t>(NodeParam(tree, parent)));
    }
    return info;
}

// Ancestors come nearest first, ending at the top-level node; the node itself is not included.
std::vector<TreeNodeInfo> AncestorsOf(HWND tree, const Wallet& wallet, HTREEITEM node) {
    std::vector<TreeNodeInfo> out;
    for (HTREEITEM p = node ? Next(tree, node, TVGN_PARENT) : nullptr; p;
         p = Next(tree, p, TVGN_PARENT)) {
        out.push_back(GetNodeInfo(tree, wallet, p));
    }
    return out;
}

HTREEITEM RootNode(HWND tree, uint32_t param) {
    // Only top-level nodes are searched, where both synthetic roots live.
    for (HTREEITEM node = Next(tree, nullptr, TVGN_ROOT); node; node = Next(tree, node, TVGN_NEXT)) {
        if (static_cast<uint32_t>(NodeParam(tree, node)) == param) return node;
    }
    return nullptr;
}

HTREEITEM InsertItemNode(HWND tree, const Wallet& wallet, int index, HTREEITEM parent,
                         bool shortcut, HTREEITEM after) {
    const ItemHeader* item = wallet.ItemAt(index);
    if (!item) return nullptr;
    const std::u16string name = item->GetName();
    const int kind = NodeKindOfParam(wallet, static_cast<uint32_t>(index));
    // A null `after` means the sorted position among the parent's current children.
    if (!after) after = InsertAfter(tree, wallet, parent, kind, name);
    return InsertNode(tree, parent, after, name,
                      ItemImage(*item), index, shortcut ? INDEXTOOVERLAYMASK(kShortcutOverlay) : 0,
                      false);
}

std::vector<HTREEITEM> NodesOfItem(HWND tree, const Wallet& wallet, const ItemId& id) {
    std::vector<HTREEITEM> out;
    // An id that is none yields no nodes without walking the tree.
    if (!id.IsNone()) Collect(tree, Next(tree, nullptr, TVGN_ROOT), wallet, id, out);
    return out;
}

void RefreshItemNodes(HWND tree, const Wallet& wallet, int index) {
    const ItemHeader* item = wallet.ItemAt(index);
    if (!item) return;
    std::u16string name = item->GetName();
    if (name.size() > kMaxNodeText) name.resize(kMaxNodeText);
    for (HTREEITEM node : NodesOfItem(tree, wallet, item->Id())) {
        TVITEMW tv{};
        // Text, image and parameter are rewritten, but not the state, so a shortcut keeps its
        // overlay.
        tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        tv.hItem = node;
        tv.pszText = reinterpret_cast<wchar_t*>(name.data());
        tv.iImage = tv.iSelectedImage = ItemImage(*item);
        tv.lParam = index;
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    }
}

// The node is recreated under `parent` at its sorted place, its children are moved under the new
// node recursively, and only then is the old node deleted, since deleting it first would also
// delete its children.
HTREEITEM MoveNode(HWND tree, const Wallet& wallet, HTREEITEM node, HTREEITEM parent) {
    const int index = static_cast<int>(NodeParam(tree, node));
    HTREEITEM moved = InsertItemNode(tree, wallet, index, parent);
    if (!moved) return nullptr;
    // Children move one by one, each with its own subtree.
    std::vector<HTREEITEM> children;
    // Children are collected before any moves, because each move deletes the child being walked.
    for (HTREEITEM c = Next(tree, node, TVGN_CHILD); c; c = Next(tree, c, TVGN_NEXT)) {
        children.push_back(c);
    }
    for (HTREEITEM c : children) MoveNode(tree, wallet, c, moved);
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node));
    return moved;
}

void SortChildren(HWND tree, const Wallet& wallet, HTREEITEM parent, bool recurse) {
    // The context lives on the stack; that works because SendMessageW returns only after sorting
    // finishes.
    SortContext context{&wallet};
    TVSORTCB sort{};
    sort.hParent = parent;
    sort.lpfnCompare = CompareParams;
    sort.lParam = reinterpret_cast<LPARAM>(&context);
    // `recurse` goes in wParam, so a nonzero value also sorts every deeper level.
    SendMessageW(tree, TVM_SORTCHILDRENCB, recurse, reinterpret_cast<LPARAM>(&sort));
}

void RebuildFavoritesRoot(HWND tree, const Wallet& wallet) {
    std::vector<int> indices;
    for (int k = 0; k < wallet.FavouriteCount(); ++k) {
        // Favourites that no longer resolve, are deleted or are not cards are left out.
        const int index = wallet.IndexOfId(wallet.FavouriteAt(k));
        const ItemHeader* item = wallet.ItemAt(index);
        if (item && !item->IsDeleted() && item->Kind() == ITEM_CARD) indices.push_back(index);
    }
    RebuildRoot(tree, wallet, kFavoritesRootParam, 1, indices);
}

void RebuildSearchRoot(HWND tree, const Wallet& wallet, bool expand) {
    // Built anew each time, keeping whether it was expanded.
    if (HTREEITEM old = RootNode(tree, kSearchRootParam)) {
        // The old root's expanded state is kept when the caller did not ask to expand.
        expand = expand || (TreeView_GetItemState(tree, old, TVIS_EXPANDED) & TVIS_EXPANDED);
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(old));
    }
    std::vector<int> indices;
    for (int k = 0; k < wallet.SearchResultCount(); ++k) {
        const int index = wallet.SearchResultAt(k);
        const ItemHeader* item = wallet.ItemAt(index);
        if (item && !item->IsDeleted()) indices.push_back(index);
    }
    RebuildRoot(tree, wallet, kSearchRootParam, 2, indices);
    HTREEITEM root = RootNode(tree, kSearchRootParam);
    if (!root) return;
    // The label names the text searched for: "Search Results - 'visa'".
    std::u16string label;
    uint32_t icon = 0;
    (void)wallet.GetSpecialFolder(2, label, icon);
    // An empty search text leaves the stored name unchanged.
    if (!wallet.SearchText().empty()) label += u" - '" + wallet.SearchText() + u"'";
    if (label.size() > static_cast<std::size_t>(kMaxNodeText)) label.resize(kMaxNodeText);
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = root;
    item.pszText = reinterpret_cast<wchar_t*>(label.data());
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The search results root comes before the favourites root.
    SortChildren(tree, wallet, TVI_ROOT);
    // Expanded after the sort so the root opens in its final place.
    if (expand) TreeView_Expand(tree, root, TVE_EXPAND);
}

}  // namespace ql::win32
