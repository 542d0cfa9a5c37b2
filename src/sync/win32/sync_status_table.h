// What the status window does with each progress code of a run: which row it updates and how,
// the status line, the progress step and whether the run has ended.
#pragma once

#include <windows.h>

namespace ql::win32 {

enum class StatusRow {
    None,
    AddDesktop,  // a new row for the desktop wallet of the index
    AddDevice,
    Desktop,  // the row of the desktop wallet of the index
    Device,
};

enum class StatusEnd {
    No,
    Yes,
    Complete,  // a beep, the bar at 100
};

struct StatusCodeRule {
    int code;
    StatusRow row;
    int image;               // of an updated row
    UINT rowText;            // 0: none
    UINT lineText;           // 0: the status line stays
    int step;                // progress step; 0: none
    StatusEnd end;
    bool dropDevicePartner;  // remove the device rows of this desktop wallet's name
};

// The rule of a code; nullptr for a code the window ignores.
const StatusCodeRule* FindStatusRule(int code);

}  // namespace ql::win32
