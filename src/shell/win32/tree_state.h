// The state of the main window's tree between messages: the clipboard node and its mode, the
// drag in progress and whether a label edit may start.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "shell/command_flags.h"

namespace ql::win32 {

struct TreeState {
    HTREEITEM clipboardNode = nullptr;
    ClipboardMode clipboardMode = CLIP_NONE;
    bool dragging = false;
    bool cursorHidden = false;
    HIMAGELIST dragImage = nullptr;  // none under Wine: the drag works without one
    POINT cursor{};                  // main window client coordinates
    unsigned scrollTicks = 0;
    bool labelEditAllowed = false;   // between Rename and the end of the edit
    HTREEITEM selectedByMouse = nullptr;  // selected by the click now being handled
};

TreeState& AppTree();

// Marks `node` as the clipboard node (cut mode shows it dimmed); null clears the mark.
void SetClipboardNode(HWND tree, HTREEITEM node, ClipboardMode mode);

}  // namespace ql::win32
