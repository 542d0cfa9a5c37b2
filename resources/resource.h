// Resource and command ids of the executable. The numbers are fixed: menus, accelerators,
// toolbars and the language modules all refer to them.
#pragma once

#include "sync_ids.h"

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

// Child windows of the main window
#define IDC_WALLET_TREE 1000
#define IDC_FIND_BOX 2000

// Icons of the two file types and of the password dialogs
#define IDI_WALLET_FILE 201
#define IDI_FORM_FILE 203
#define IDI_PASSWORD 221

// Buttons shared by the password dialogs
#define IDC_CANCEL_BUTTON 809
#define IDC_OK_BUTTON 814

// New-password dialog
#define IDD_NEW_PASSWORD 113
#define IDC_PASSWORD 1519
#define IDC_CONFIRM 1520
#define IDC_HINT 1522
#define IDC_PASSWORD_LABEL 1529
#define IDC_CONFIRM_LABEL 1530
#define IDC_HINT_LABEL 1124
#define IDC_NEW_PASSWORD_HEADING 1531

// PIN pad (its entry box is IDC_PASSWORD)
#define IDD_PIN_PAD 114
#define IDC_DIGIT_0 1400
#define IDC_DIGIT_9 1409
#define IDC_PIN_BACK 1410
#define IDC_PIN_CLEAR 1411
#define IDC_PIN_OK 1412
#define IDC_PIN_TIP 1413

// Language chooser
#define IDD_LANGUAGE 152
#define IDC_LANGUAGE_LIST 1013
#define IDC_LANGUAGE_VERSION 1111

#include "tree_ids.h"
#include "commands_ids.h"
#include "card_window_ids.h"
#include "security_ids.h"
#include "exchange_ids.h"
