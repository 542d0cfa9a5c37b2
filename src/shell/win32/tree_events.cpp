/*
 * Answers the main window tree's notifications and turns them into actions on the wallet. Custom
 * draw colours each unselected node by its kind. Clicks, double clicks and Enter go through
 * ActivateNode, which toggles roots and folders or opens a card. A label edit is allowed only
 * after StartRename sets labelEditAllowed in the shared tree state; the notification that ends the
 * edit always clears it again. Context menus are loaded by node kind, translated, and given their
 * enabled states from the current clipboard node.
 */
#include "shell/win32/tree_events.h"

#include <cstring>
#include <string>

#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/card_opener.h"
#include "shell/win32/language_module.h"
#include "shell/win32/tree_drag_win32.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/tree_state.h"
#include "shell/win32/ui_strings.h"
#include "store/card_record.h"
#include "store/wallet.h"
#include "store/wallet_info.h"

namespace ql::win32 {
namespace {

constexpr int kMaxLabel = 255;
constexpr int kStringWriteFailed = 20590;
constexpr int kStringErrorCaption = 20500;

// The caret item is the tree's selected node; null when nothing is selected.
HTREEITEM Selected(HWND tree) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// TVE_TOGGLE expands a collapsed node and collapses an expanded one.
void Toggle(HWND tree, HTREEITEM node) {
    SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(node));
}

// ---------------- Colours ----------------

COLORREF TextColour(const TreeNodeInfo& info) {
    // Cards and folders take the wallet's colours and the forms folder takes a setting; every
    // other kind, including both synthetic roots and NODE_NONE, gets the special-folder colour.
    const Wallet& wallet = AppWallet();
    switch (info.kind) {
        case NODE_CARD:
            return wallet.CardTreeColour();
        case NODE_FOLDER:
            return wallet.FolderTreeColour();
        case NODE_FORMS_FOLDER:
            return AppSettings().colorFolderForms;
        default:
            return AppSettings().colorFolderSpecial;
    }
}

LRESULT OnCustomDraw(HWND tree, NMTVCUSTOMDRAW* draw) {
    switch (draw->nmcd.dwDrawStage) {
        // Without CDRF_NOTIFYITEMDRAW here the control sends no per-item stage, so no node would
        // be recoloured.
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            // Selected nodes keep the control's highlight colours, so the kind colour never fights
            // the selection background.
            if (!(draw->nmcd.uItemState & CDIS_SELECTED)) {
                const auto node = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
                draw->clrText = TextColour(GetNodeInfo(tree, AppWallet(), node));
            }
            // CDRF_NEWFONT makes the control use the clrText just set for this item.
            return CDRF_NEWFONT;
        default:
            return CDRF_DODEFAULT;
    }
}

// ---------------- Activation ----------------

void OpenCard(HWND mainWindow, HWND tree, const TreeNodeInfo& info, int mode) {
    Wallet& wallet = AppWallet();
    // A card that cannot be loaded only beeps; the selection and any open windows stay as they
    // were.
    std::unique_ptr<CardRecord> card = wallet.LoadCardAt(info.item);
    if (!card) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    // The node is selected before the window opens, so the tree shows which card is being viewed.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(info.node));
    CardOpenRequest request;
    request.card = std::move(card);
    request.itemIndex = info.item;
    // The FormsFolderIndex() >= 0 test stops a false match when there is no forms folder: a parent
    // index of -1 would otherwise equal a missing folder's -1.
    request.formDesign = wallet.ParentIndexOf(info.item) == wallet.FormsFolderIndex() &&
                         wallet.FormsFolderIndex() >= 0;
    request.mode = mode;
    OpenCardWindow(mainWindow, std::move(request));
}

// Tests the cursor's current position rather than the notification's, and gives null unless the
// point is on an item's icon or label, so clicks in the indent or right of the text activate
// nothing.
HTREEITEM HitNode(HWND tree) {
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(tree, &hit.pt);
    const auto node = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return (hit.flags & TVHT_ONITEM) ? node : nullptr;
}

// ---------------- Keys ----------------

LRESULT OnKeyDown(HWND mainWindow, HWND tree, WORD key) {
    // Every key acts on the selected node; a null selection leaves Enter, arrows and VK_UP doing
    // nothing here.
    HTREEITEM node = Selected(tree);
    switch (key) {
        case VK_RETURN:
            if (node) ActivateNode(mainWindow, node, CARD_MODE_VIEW, false);
            return 1;
        case VK_UP:
            // Up on the first top-level node moves focus to the find box, if it exists, instead of
            // leaving the tree at its top.
            if (node && node == reinterpret_cast<HTREEITEM>(
                                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)) &&
                AppState().findBox) {
                SetFocus(AppState().findBox);
                return 1;
            }
            return 0;
        case VK_RIGHT:
        case VK_LEFT:
            // Left and Right expand or collapse folders and roots only; on a card, or with no
            // selection, 0 leaves the key to the control.
            if (node && GetNodeInfo(tree, AppWallet(), node).kind != NODE_CARD) {
                SendMessageW(tree, TVM_EXPAND, key == VK_RIGHT ? TVE_EXPAND : TVE_COLLAPSE,
                             reinterpret_cast<LPARAM>(node));
                return 1;
            }
            return 0;
        case VK_DELETE:
            // Posted, not sent, so the delete command runs after this notification returns.
            PostMessageW(mainWindow, WM_COMMAND, IDM_DELETE, 0);
            return 1;
        default:
            return 0;
    }
}

// ---------------- Label editing ----------------

LRESULT CALLBACK LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR id, DWORD_PTR) {
    // DLGC_WANTALLKEYS keeps Enter, Escape and Tab in the edit instead of letting dialog
    // navigation take them.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    // Enter, line feed and Tab are swallowed as characters, so none of them is inserted into the
    // label.
    if (message == WM_CHAR && (wParam == L'\r' || wParam == L'\n' || wParam == L'\t')) return 0;
    // The subclass is removed on WM_NCDESTROY, the last message the edit receives.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, LabelEditProc, id);
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT OnBeginLabelEdit(HWND tree, NMTVDISPINFOW* info) {
    TreeState& state = AppTree();
    const TreeNodeInfo node = GetNodeInfo(tree, AppWallet(), info->item.hItem);
    // Returning TRUE cancels the edit; it is refused unless StartRename allowed it, and also for
    // items without a kind and for the shortcut nodes under the favourites and search roots.
    if (!state.labelEditAllowed || node.kind == NODE_NONE ||
        node.parentKind == NODE_FAVORITES_ROOT || node.parentKind == NODE_SEARCH_ROOT) {
        state.labelEditAllowed = false;
        return TRUE;  // refused
    }
    HWND edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
    if (!edit) return FALSE;
    // Matches the 255-character cap that node labels are cut to.
    SendMessageW(edit, EM_LIMITTEXT, kMaxLabel, 0);
    if (node.kind == NODE_FAVORITES_ROOT || node.kind == NODE_SEARCH_ROOT) {
        // A root's label may be decorated: the edit starts from the stored name.
        std::u16string name;
        uint32_t icon = 0;
        // Special folder 1 is the favourites root and 2 the search results root, the same numbers
        // the root rebuilding uses.
        if (AppWallet().GetSpecialFolder(node.kind == NODE_FAVORITES_ROOT ? 1 : 2, name, icon)) {
            SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(name.c_str()));
        }
    }
    // Subclass id 1 is the id LabelEditProc later passes to RemoveWindowSubclass.
    SetWindowSubclass(edit, LabelEditProc, 1, 0);
    return FALSE;
}

LRESULT OnEndLabelEdit(HWND mainWindow, HWND tree, NMTVDISPINFOW* info) {
    AppTree().labelEditAllowed = false;
    // A null pszText means the edit was cancelled, so nothing is stored and the label stays.
    if (!info->item.pszText) return FALSE;
    std::u16string text = reinterpret_cast<const char16_t*>(info->item.pszText);
    Wallet& wallet = AppWallet();
    const TreeNodeInfo node = GetNodeInfo(tree, wallet, info->item.hItem);
    bool ok = false;
    if (node.kind == NODE_FAVORITES_ROOT || node.kind == NODE_SEARCH_ROOT) {
        // A root's name is cut to kMaxSpecialFolderName before it is stored and before it is
        // written back to the node.
        if (text.size() > kMaxSpecialFolderName) text.resize(kMaxSpecialFolderName);
        ok = wallet.SetSpecialFolder(node.kind == NODE_FAVORITES_ROOT ? 1 : 2, text, kKeepIcon);
        if (ok) {
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = info->item.hItem;
            item.pszText = reinterpret_cast<wchar_t*>(text.data());
            SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // Returning FALSE stops the control from writing the uncut text over the label set
            // here.
            return FALSE;  // the text is set already, cut to its limit
        }
    } else if (node.item >= 0) {
        ok = wallet.RenameItem(node.item, text);
        if (ok) {
            // The re-sort is posted so it runs after the control has applied the new text, which
            // happens when TRUE is returned below.
            PostMessageW(mainWindow, WM_RESORT_ITEM, reinterpret_cast<WPARAM>(info->item.hItem), 0);
        }
    }
    if (!ok) UiMessageBox(mainWindow, kStringWriteFailed, kStringErrorCaption, MB_OK | MB_ICONERROR);
    // TRUE accepts the edited text as the label; FALSE keeps the old one after a failed write.
    return ok ? TRUE : FALSE;
}

// ---------------- Context menu ----------------

void ApplyItemStates(HMENU menu, const TreeNodeInfo& node) {
    const TreeState& tree = AppTree();
    // The kind of the node on the tree's clipboard, or NODE_NONE when nothing is held, decides
    // whether paste-like items can be enabled.
    const int clipKind = tree.clipboardNode
                             ? GetNodeInfo(AppState().tree, AppWallet(), tree.clipboardNode).kind
                             : NODE_NONE;
    PopupContext context;
    context.walletOpen = AppWallet().IsOpen();
    context.syncEnabled = AppSettings().syncEnabled != 0;
    context.hasNode = node.node != 0;
    context.kind = node.kind;
    context.flags = FlagsForNode(node.kind, node.parentKind, clipKind);
    // Each state names its command; items are found by command id, so a state whose command is not
    // in this menu changes nothing.
    for (const MenuItemState& s : PopupItemStates(context)) {
        EnableMenuItem(menu, static_cast<UINT>(s.command),
                       MF_BYCOMMAND | (s.enabled ? MF_ENABLED : MF_GRAYED));
        if (s.textId) {
            const wchar_t* text = LoadUiString(s.textId);
            // A missing or empty string keeps the menu's own text rather than blanking the item.
            if (text && *text) {
                ModifyMenuW(menu, static_cast<UINT>(s.command), MF_BYCOMMAND | MF_STRING,
                            static_cast<UINT_PTR>(s.command), text);
            }
        }
    }
}

}  // namespace

void ActivateNode(HWND mainWindow, HTREEITEM node, int mode, bool byClick) {
    HWND tree = AppState().tree;
    // A null tree or node does nothing.
    if (!tree || !node) return;
    const TreeNodeInfo info = GetNodeInfo(tree, AppWallet(), node);
    if (info.kind == NODE_FAVORITES_ROOT || info.kind == NODE_SEARCH_ROOT) {
        // Roots only toggle in view mode; any other mode leaves them alone.
        if (mode == CARD_MODE_VIEW) Toggle(tree, node);
        return;
    }
    // Modes other than view and edit are ignored for cards and folders.
    if (mode != CARD_MODE_VIEW && mode != CARD_MODE_EDIT) return;
    if (info.kind == NODE_CARD) {
        // TVN_SELCHANGED arrives before NM_CLICK; if it recorded this card as selected by the
        // mouse, the click was the one that selected it. A second click on the already selected
        // card opens it.
        if (byClick && AppTree().selectedByMouse == node) return;  // this click only selected it
        OpenCard(mainWindow, tree, info, mode);
    } else if (info.kind != NODE_NONE) {
        Toggle(tree, node);
    }
}

void StartRename(HWND tree) {
    HTREEITEM node = Selected(tree);
    if (!node) return;
    // The flag must be set before TVM_EDITLABELW, because the begin-edit notification that checks
    // it is sent during that call.
    AppTree().labelEditAllowed = true;
    SetFocus(tree);
    SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(node));
}

HMENU BuildContextMenu(HWND tree, HTREEITEM node) {
    const TreeNodeInfo info = node ? GetNodeInfo(tree, AppWallet(), node) : TreeNodeInfo{};
    // With no node, info stays default-constructed and the no-node menu is loaded.
    const int id = node ? ContextMenuFor(info.kind, info.parentKind) : IDR_MENU_NO_NODE;
    HMENU menu = LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(id));
    if (!menu) return nullptr;
    HMENU popup = GetSubMenu(menu, 0);
    // Only the first pop-up is translated and given states, because that is the one shown.
    TranslateMenu(popup, nullptr, AppSettings().langPref);
    ApplyItemStates(popup, info);
    // The whole menu is returned, not the pop-up, so that destroying it frees the pop-up as well.
    return menu;
}

void ShowTreeContextMenu(HWND mainWindow, HWND tree, POINT screen) {
    HTREEITEM node = nullptr;
    if (screen.x == -1 && screen.y == -1) {
        // (-1, -1) comes from the keyboard, so the menu is for the selected node rather than a
        // hit-tested point.
        node = Selected(tree);
    } else {
        TVHITTESTINFO hit{};
        hit.pt = screen;
        ScreenToClient(tree, &hit.pt);
        node = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (!(hit.flags & TVHT_ONITEM)) node = nullptr;
    }
    RECT text{};
    POINT at = screen;
    if (node) {
        // Selecting the node first makes the menu's commands act on the node the menu was opened
        // for.
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
        std::memcpy(&text, &node, sizeof(node));  // the message reads the node from the rect
        if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) {
            // The menu opens at the bottom-left corner of the node's text; if the rect cannot be
            // read it stays at the click point.
            at = {text.left, text.bottom};
            ClientToScreen(tree, &at);
        }
    }
    HMENU menu = BuildContextMenu(tree, node);
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    // The shown pop-up is kept in the app state while the menu is tracked.
    AppState().popupMenu = popup;
    // Without TPM_RETURNCMD the chosen command arrives as WM_COMMAND at the main window.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                   mainWindow, nullptr);
    DestroyMenu(menu);
}

LRESULT OnTreeNotify(HWND mainWindow, NMHDR* header) {
    HWND tree = header->hwndFrom;
    switch (header->code) {
        case NM_CUSTOMDRAW:
            return OnCustomDraw(tree, reinterpret_cast<NMTVCUSTOMDRAW*>(header));
        case TVN_SELCHANGEDW: {
            const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
            AppTree().selectedByMouse =
                change->action == TVC_BYMOUSE ? change->itemNew.hItem : nullptr;
            return 0;
        }
        case NM_CLICK:
        case NM_DBLCLK: {
            const bool dbl = header->code == NM_DBLCLK;
            if (HTREEITEM node = HitNode(tree)) ActivateNode(mainWindow, node, CARD_MODE_VIEW, !dbl);
            // Cleared after each click so that the rule in ActivateNode only covers the single
            // click that changed the selection.
            AppTree().selectedByMouse = nullptr;
            // Double clicks toggle through ActivateNode, and the nonzero return keeps the
            // control's default handling from toggling again.
            return dbl ? 1 : 0;  // the activation did the toggling
        }
        case NM_RETURN:
            return OnKeyDown(mainWindow, tree, VK_RETURN);
        case TVN_KEYDOWN:
            return OnKeyDown(mainWindow, tree, reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey);
        case NM_SETFOCUS:
            if (HTREEITEM node = Selected(tree)) {
                SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
            }
            return 0;
        case TVN_BEGINLABELEDITW:
            return OnBeginLabelEdit(tree, reinterpret_cast<NMTVDISPINFOW*>(header));
        case TVN_ENDLABELEDITW:
            return OnEndLabelEdit(mainWindow, tree, reinterpret_cast<NMTVDISPINFOW*>(header));
        case TVN_BEGINDRAGW:
            BeginTreeDrag(mainWindow, tree, reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
            return 0;
        default:
            return 0;
    }
}

}  // namespace ql::win32
