// Folder properties (template 106): a folder's name, icon, default card form and whether it
// sits at the main level; in name-only mode just a name (the special tree nodes).
#pragma once

#include <windows.h>

#include <string>

namespace ql {
class ItemHeader;
class Wallet;
}  // namespace ql

namespace ql::win32 {

inline constexpr int kStringFolderPropertiesTitle = 28700;
inline constexpr int kStringNameOnlyTitle = 28705;
inline constexpr int kStringFormsFolderName = 28706;
inline constexpr std::size_t kMaxNameOnlyText = 63;

struct FolderPropertiesRequest {
    bool isFormsFolder = false;  // its name shows as string 28706
    Wallet* wallet = nullptr;    // borrowed: the default form's name and the chooser
    ItemHeader* folder = nullptr;  // borrowed; name, icon and default form change only on OK
    bool mainLevel = false;        // in/out
    bool offerMainLevel = false;   // show the main-level check box
    bool nameOnly = false;
    std::u16string nameText;  // in/out in name-only mode: at most 63 characters
    int titleId = 0;          // 0: 28700, or 28705 in name-only mode
};

// True on OK, with the folder (or nameText) changed; false on Cancel, with nothing changed.
bool FolderProperties(HWND owner, FolderPropertiesRequest& request);

}  // namespace ql::win32
