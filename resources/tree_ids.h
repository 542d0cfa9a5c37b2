// Resource and command ids of the main window's tree, bar and pictures.
#pragma once

// Context menus of the tree, one per node kind.
#define IDR_MENU_CARD 957
#define IDR_MENU_NO_NODE 959
#define IDR_MENU_FOLDER 960
#define IDR_MENU_FORMS_FOLDER 971
#define IDR_MENU_FORM 972
#define IDR_MENU_SEARCH_HIT 973
#define IDR_MENU_SEARCH_ROOT 974
#define IDR_MENU_FAVORITES_ROOT 975
#define IDR_MENU_FAVORITE 976

// Commands of the context menus and the bar that the menu bar does not carry.
#define IDM_CLEAR 857
#define IDM_IMPORT_FORM 859
#define IDM_REMOVE 860
#define IDM_FOCUS_FIND_BOX 1001
#define IDM_GO_KEY 1003
#define IDM_CLEAR_FIND_BOX 1004
#define IDM_EXPAND_COLLAPSE 1005

// Toolbar bitmaps of the bar: 16 by 16 (821, 822, 825, 827, 828, 805, 1005) and 20 by 20 (Go).
#define IDB_TOOLBAR 187
#define IDB_GO_TOOLBAR 188

// Child windows of the bar.
#define IDC_BAR 2001
#define IDC_TOOLBAR 2002
#define IDC_GO_TOOLBAR 2003

// Icons of the shared image lists: overlays 296-299 (296 the shortcut arrow), the 144 item
// icons 300-443, the state icon 227, the link icons and the card type chooser's icon.
#define IDI_OVERLAY_FIRST 296
#define IDI_OVERLAY_COUNT 4
#define IDI_ITEM_FIRST 300
#define IDI_ITEM_COUNT 144
#define IDI_STATE 227
#define IDI_LINK_WEB 228
#define IDI_LINK_MAIL 229
#define IDI_LINK_PHONE 230
#define IDI_LINK_ATTACHMENT 214
#define IDI_CHOOSER 213
