// The Export dialog (what to export, in which format, where, with which options) and the
// "Export forms" dialog that asks for a custom form's description and author.
#pragma once

#include <windows.h>

#include <string>

#include "cards/forms_exchange.h"
#include "cards/text_export.h"

namespace ql::win32 {

// The maker's web page of custom forms.
inline constexpr wchar_t kCustomFormsAddress[] = L"http://kestrelwright.com/ql/forms";

// Shows the Export dialog for the selection; true when OK was pressed with a non-empty output
// folder, with the options filled in. The chosen folder is remembered until the program ends.
bool ExportDialog(HWND owner, int selectionKind, int selected, ExportOptions& options);

// Asks for the description and author of a custom form named `cardName`; false on Cancel.
bool FormExportDialog(HWND owner, const std::u16string& cardName, FormExportOptions& options);

}  // namespace ql::win32
