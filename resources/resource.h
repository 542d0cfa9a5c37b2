// Resource and command ids of the executable. The numbers are fixed: menus, accelerators,
// toolbars and the language modules all refer to them.
#pragma once

#define IDI_APP 200
#define IDR_MAIN_MENU 963
#define IDR_ACCELERATORS 109

// File
#define IDM_NEW_CARD 821
#define IDM_NEW_FOLDER 822
#define IDM_NEW_WALLET 32779
#define IDM_OPEN 812
#define IDM_OPEN_ALT 810
#define IDM_SYNC_NOW 32778
#define IDM_SYNC_SETTINGS 32783
#define IDM_RECENT_FILES 32774
#define IDM_EXIT 802

// Edit
#define IDM_ADD_FAVORITE 832
#define IDM_CUT 825
#define IDM_COPY 827
#define IDM_PASTE 828
#define IDM_DELETE 805
#define IDM_RENAME 861
#define IDM_FIND 823
#define IDM_PROPERTIES 804
#define IDM_SAVE_TO_FORMS 831

// Options
#define IDM_DISPLAY 829
#define IDM_SECURITY 830
#define IDM_CHANGE_PASSWORD 807
#define IDM_EXPORT 833
#define IDM_IMPORT 834

// Help
#define IDM_HELP 876
#define IDM_CHECK_UPDATES 875
#define IDM_ABOUT 808

// Commands without a menu item of the menu bar
#define IDM_GO 824
#define IDM_EXPAND_ALL 32782
