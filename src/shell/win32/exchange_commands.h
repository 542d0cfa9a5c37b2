// The Export and Import commands: their dialogs, the file choices, and the imports the main
// window runs when WM_IMPORT_FORMS_FILE and WM_IMPORT_TEXT_FILE arrive; and the preview of a
// custom form file named on the command line.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ql::win32 {

// Sets the hooks of Export (833), Import Form (859) and the table import (3125).
void InstallExchangeHooks();

// Chooses a file to import: `forms` a custom form file, else a table file. Empty on Cancel.
// Tests replace the open-file dialog.
using ImportFileChooser = std::function<std::u16string(HWND owner, bool forms)>;
void SetImportFileChooser(ImportFileChooser chooser);  // none: the open-file dialog

// The Export command on the tree's selection.
void RunExport(HWND mainWindow);
// The Import dialog of the forms folder.
void RunImportForm(HWND mainWindow);
void ShowImportDialog(HWND mainWindow);  // without the check for an open wallet
// Chooses a table file and posts WM_IMPORT_TEXT_FILE.
void RunChooseTable(HWND mainWindow);

// What WM_IMPORT_FORMS_FILE and WM_IMPORT_TEXT_FILE run, on the file chosen last.
void OnImportFormsFile(HWND mainWindow);
void OnImportTextFile(HWND mainWindow);
void OnImportMessage(HWND mainWindow, UINT message);

// Shows what the custom form file holds in a message box (an error when it cannot be read).
void ShowFormFilePreview(const std::u16string& path);

}  // namespace ql::win32
