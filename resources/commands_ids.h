// Resource ids of the main window's command dialogs: folder properties, the card type chooser,
// About and its credits.
#pragma once

#define IDD_ABOUT 101
#define IDD_FOLDER_PROPERTIES 106
#define IDD_CARD_TYPE 108
#define IDD_CREDITS 153

// Commands without a menu item: Cancel (Escape) and the recent files
#define IDM_CANCEL 809
#define IDM_RECENT_FIRST 40700
#define IDM_RECENT_LAST 40703

// Folder properties
#define IDC_FOLDER_NAME 1001
#define IDC_FOLDER_ICON_BUTTON 1053
#define IDC_FOLDER_ICON_MORE 1046
#define IDC_FOLDER_FORM_TEXT 1052
#define IDC_FOLDER_FORM_MORE 1045
#define IDC_FOLDER_MAIN_LEVEL 1118
#define IDC_FOLDER_NAME_LABEL 1117
#define IDC_FOLDER_ICON_LABEL 1116
#define IDC_FOLDER_FORM_LABEL 1115

// Card type chooser
#define IDC_CARD_TYPE_LIST 1051
#define IDC_CARD_TYPE_PREVIEW 1037

// About
#define IDC_ABOUT_VERSION 1010
#define IDC_ABOUT_CREDITS 1011
