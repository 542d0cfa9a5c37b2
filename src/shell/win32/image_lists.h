// The shared image lists: 16 and 32 pixel item icons with the overlays, the state list and the
// link icon lists; icons decoded from memory.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <span>

namespace ql {
class ItemHeader;
}

namespace ql::win32 {

enum ImageListKind { IMAGES_SMALL, IMAGES_LARGE, IMAGES_STATE, LINKS_SMALL, LINKS_LARGE };

// The list, made from the program's icons on first use.
HIMAGELIST SharedImageList(ImageListKind kind);
int SharedIconSize();  // 16: the display runs in single-size mode

// The image index of an item in the item lists; its own icon is loaded on first use.
int ItemImage(const ItemHeader& item);

// Destroys every shared list and forgets the items' own icons (at shutdown and before a wallet
// is opened).
void DestroySharedImageLists();

// An icon from the bytes of an ".ico" file: 0 and the icon, or an icon loading error number.
// No bytes ever go to a file.
int LoadIconFromMemory(std::span<const uint8_t> bytes, int size, int bitCount, bool anyDepth,
                       HICON& icon);

}  // namespace ql::win32
