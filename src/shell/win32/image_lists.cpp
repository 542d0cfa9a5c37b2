/*
 * Builds the program's shared image lists lazily from icon resources, one per ImageListKind, and
 * adds items' own icons to the small and large item lists on demand. Item lists hold the overlay
 * icons first and the built-in item icons after them. Custom icons are appended and their index is
 * cached by item id, so the same index must be valid in both lists. DestroySharedImageLists frees
 * the lists and forgets the cached indices together.
 */
#include "shell/win32/image_lists.h"

#include <array>
#include <map>

#include "resource.h"
#include "shell/display.h"
#include "shell/icon_file.h"
#include "shell/win32/app_state.h"
#include "store/item_header.h"

namespace ql::win32 {
namespace {

constexpr int kSmall = 16, kLarge = 32;
constexpr int kLinkIcons[] = {IDI_LINK_WEB, IDI_LINK_MAIL, IDI_LINK_PHONE, IDI_LINK_ATTACHMENT};

struct Lists {
    std::array<HIMAGELIST, 5> lists{};
    std::map<ItemId, int> customIcons;  // an item's own icon by the item's id
};

Lists& State() {
    static Lists lists;
    return lists;
}

// The instance in the app state, or the executable's module when none is set.
HINSTANCE Program() { return AppState().instance ? AppState().instance : GetModuleHandleW(nullptr); }

void AddProgramIcon(HIMAGELIST list, int id, int size) {
    HICON icon = static_cast<HICON>(
        LoadImageW(Program(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION: keep indices
    ImageList_AddIcon(list, icon);
    // ImageList_AddIcon copies the icon, so the loaded one is destroyed right after.
    DestroyIcon(icon);
}

HIMAGELIST MakeItemList(int size) {
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK,
                                       kOverlayImages + kBuiltInItemIcons, 16);
    if (!list) return nullptr;
    // Overlay image numbers start at 1, so the icon at index i becomes overlay i + 1.
    for (int i = 0; i < IDI_OVERLAY_COUNT; ++i) {
        AddProgramIcon(list, IDI_OVERLAY_FIRST + i, size);
        ImageList_SetOverlayImage(list, i, i + 1);
    }
    for (int i = 0; i < IDI_ITEM_COUNT; ++i) AddProgramIcon(list, IDI_ITEM_FIRST + i, size);
    return list;
}

HIMAGELIST MakeList(ImageListKind kind) {
    switch (kind) {
        case IMAGES_SMALL:
            return MakeItemList(kSmall);
        case IMAGES_LARGE:
            return MakeItemList(kLarge);
        case IMAGES_STATE: {
            HIMAGELIST list = ImageList_Create(kSmall, kSmall, ILC_COLOR32 | ILC_MASK, 1, 1);
            if (list) AddProgramIcon(list, IDI_STATE, kSmall);
            return list;
        }
        case LINKS_SMALL:
        case LINKS_LARGE: {
            const int size = kind == LINKS_SMALL ? kSmall : kLarge;
            HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4, 1);
            if (list) {
                for (int id : kLinkIcons) AddProgramIcon(list, id, size);
            }
            return list;
        }
    }
    return nullptr;
}

// Appends an item's own icon to both item lists; its index, or -1.
int AddCustomIcon(const ItemHeader& item) {
    Lists& state = State();
    // The cap counts cached icons only. Failures are not cached, so they are tried again on the
    // next ItemImage call for that item.
    if (static_cast<int>(state.customIcons.size()) >= kMaxCustomIcons) return -1;
    HICON small = nullptr, large = nullptr;
    const auto bytes = item.CustomIconBytes();
    // Both sizes must load or nothing is added; the small one asks for a 24-bit entry, while the
    // large one passes 0 for the depth.
    if (LoadIconFromMemory(bytes, kSmall, 24, true, small) != ICON_OK) return -1;
    if (LoadIconFromMemory(bytes, kLarge, 0, true, large) != ICON_OK) {
        DestroyIcon(small);
        return -1;
    }
    const int index = ImageList_AddIcon(SharedImageList(IMAGES_SMALL), small);
    const int other = ImageList_AddIcon(SharedImageList(IMAGES_LARGE), large);
    DestroyIcon(small);
    DestroyIcon(large);
    // One index has to serve both lists, so differing indices count as failure.
    if (index < 0 || other != index) return -1;
    state.customIcons[item.Id()] = index;
    return index;
}

}  // namespace

HIMAGELIST SharedImageList(ImageListKind kind) {
    HIMAGELIST& list = State().lists[static_cast<std::size_t>(kind)];
    if (!list) list = MakeList(kind);
    return list;
}

int SharedIconSize() { return kSmall; }

int ItemImage(const ItemHeader& item) {
    // Any kind other than a card is drawn as a folder.
    const bool folder = item.Kind() != ITEM_CARD;
    if (!item.HasCustomIcon()) return ItemImageIndex(item.Icon(), folder);
    const auto found = State().customIcons.find(item.Id());
    // A cached index is reused; otherwise the icon is added now, and -1 is passed on when that
    // fails.
    const int index = found != State().customIcons.end() ? found->second : AddCustomIcon(item);
    return ItemImageIndex(ICON_CUSTOM, folder, index);
}

void DestroySharedImageLists() {
    for (HIMAGELIST& list : State().lists) {
        if (list) ImageList_Destroy(list);
        list = nullptr;
    }
    State().customIcons.clear();
}

// Picks the directory entry that best fits the size and depth and turns its image bytes into an
// icon. The icon is null on every failure, and the returned code says which step failed.
int LoadIconFromMemory(std::span<const uint8_t> bytes, int size, int bitCount, bool anyDepth,
                       HICON& icon) {
    icon = nullptr;
    const IconDirectory dir = ReadIconDirectory(bytes);
    if (dir.error != ICON_OK) return dir.error;
    const int pick = PickIconEntry(dir.entries, size, bitCount, anyDepth);
    if (pick < 0) return ICON_NO_SIZE;
    const IconEntry& entry = dir.entries[static_cast<std::size_t>(pick)];
    const auto image = bytes.subspan(entry.offset, entry.size);
    if (!IconImageFits(image)) return ICON_BAD_IMAGE;
    // The platform reads the image from a copy: it takes a non-const pointer.
    std::vector<BYTE> copy(image.begin(), image.end());
    icon = CreateIconFromResourceEx(copy.data(), static_cast<DWORD>(copy.size()), TRUE, 0x00030000,
                                    size, size, LR_DEFAULTCOLOR);
    return icon ? ICON_OK : ICON_BAD_IMAGE;
}

}  // namespace ql::win32
