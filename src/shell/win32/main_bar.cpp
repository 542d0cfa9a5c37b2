/*
 * Builds the main window's rebar with three bands: the command toolbar, the find edit box and the
 * Go toolbar. Their image lists and the band background bitmap live in a function-static BarState
 * from CreateMainBar until DestroyMainBarResources. OnBarNotify paints the two toolbars through
 * custom draw with the settings' gradient and text colour. CreateMainBar records the bar and the
 * find box in the application state, where MainBarHeight and the focus commands read them.
 */
#include "shell/win32/main_bar.h"

#include <algorithm>
#include <array>

#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/gradient.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

constexpr int kStringNewCard = 20706, kStringNewFolder = 20707, kStringGo = 20721;
constexpr int kFindBoxWidth = 160;
constexpr int kSmallButton = 16, kGoButton = 20;

// command 0 makes a separator; image indexes the bitmap strip; textId 0 shows the icon only.
struct ButtonSpec {
    int command;  // 0: a separator
    int image;
    int textId;
};

// Entries appear on the toolbar in this order; image numbers are positions in the IDB_TOOLBAR
// strip.
constexpr std::array<ButtonSpec, 9> kButtons{{
    {IDM_NEW_CARD, 0, kStringNewCard},
    {IDM_NEW_FOLDER, 1, kStringNewFolder},
    {0, 0, 0},
    {IDM_CUT, 2, 0},
    {IDM_COPY, 3, 0},
    {IDM_PASTE, 4, 0},
    {IDM_DELETE, 5, 0},
    {0, 0, 0},
    {IDM_EXPAND_COLLAPSE, 6, 0},
}};

struct BarState {
    HIMAGELIST toolbarImages = nullptr;
    HIMAGELIST goImages = nullptr;
    HBITMAP background = nullptr;
};

BarState& Bar() {
    static BarState state;
    return state;
}

// Cuts a horizontal strip into square images. The count is the width divided by size, so a
// 112-pixel strip at size 16 gives 7. The bitmap is deleted after ImageList_Add, because the image
// list keeps its own copy.
HIMAGELIST LoadStrip(HINSTANCE instance, int id, int size) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, info.bmWidth / size, 1);
    if (list) ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    return list;
}

HWND MakeToolbar(HWND parent, HINSTANCE instance, int id, HIMAGELIST images) {
    HWND toolbar = CreateWindowExW(
        0, TOOLBARCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT |
            TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
        0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!toolbar) return nullptr;
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With mixed buttons, text is drawn only on buttons that carry BTNS_SHOWTEXT; the others show
    // their text as a tooltip.
    SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    return toolbar;
}

void AddButton(HWND toolbar, const ButtonSpec& spec) {
    TBBUTTON button{};
    if (spec.command == 0) {
        button.fsStyle = BTNS_SEP;
    } else {
        button.iBitmap = spec.image;
        button.idCommand = spec.command;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | (spec.textId ? BTNS_SHOWTEXT : 0);
        // iString is either a pointer to the loaded text or -1 for no string.
        button.iString = spec.textId ? reinterpret_cast<INT_PTR>(LoadUiString(spec.textId)) : -1;
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
}

SIZE ToolbarSize(HWND toolbar) {
    SIZE size{};
    // TB_AUTOSIZE runs first so that TB_GETMAXSIZE includes the buttons just added.
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    SendMessageW(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size;
}

void AddBand(HWND bar, HWND child, SIZE size, bool newLine) {
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    // The background is requested only when the gradient bitmap exists.
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE |
                 (Bar().background ? RBBIM_BACKGROUND : 0);
    band.fStyle = RBBS_CHILDEDGE | RBBS_NOGRIPPER | (newLine ? RBBS_BREAK : 0);
    band.hwndChild = child;
    band.cxMinChild = size.cx;
    band.cyMinChild = size.cy;
    // The band is 8 pixels wider than its child's minimum width.
    band.cx = size.cx + 8;
    band.hbmBack = Bar().background;
    SendMessageW(bar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

}  // namespace

HWND CreateMainBar(HWND mainWindow, HINSTANCE instance) {
    BarState& state = Bar();
    HWND bar = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                   RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                               0, 0, 0, 0, mainWindow,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BAR)), instance,
                               nullptr);
    if (!bar) return nullptr;
    state.toolbarImages = LoadStrip(instance, IDB_TOOLBAR, kSmallButton);
    state.goImages = LoadStrip(instance, IDB_GO_TOOLBAR, kGoButton);
    HWND toolbar = MakeToolbar(bar, instance, IDC_TOOLBAR, state.toolbarImages);
    HWND go = MakeToolbar(bar, instance, IDC_GO_TOOLBAR, state.goImages);
    for (const ButtonSpec& spec : kButtons) AddButton(toolbar, spec);
    AddButton(go, {IDM_GO, 0, kStringGo});
    HWND find = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
                                kFindBoxWidth, 20, bar,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FIND_BOX)),
                                instance, nullptr);
    SendMessageW(find, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    const SIZE toolbarSize = ToolbarSize(toolbar);
    const SIZE goSize = ToolbarSize(go);
    HDC dc = GetDC(mainWindow);
    const Settings& settings = AppSettings();
    // The gradient is as tall as the taller toolbar plus 6 pixels.
    const int height = std::max<int>(toolbarSize.cy, goSize.cy) + 6;
    // Made before any AddBand call, because AddBand reads Bar().background; bands added earlier
    // would get no background.
    state.background = MakeGradientBitmap(dc, height, settings.colorBarStart, settings.colorBarEnd);
    ReleaseDC(mainWindow, dc);
    AddBand(bar, toolbar, toolbarSize, false);
    // The find box band has the fixed size the edit control was created with.
    AddBand(bar, find, SIZE{kFindBoxWidth, 20}, false);
    AddBand(bar, go, goSize, false);
    AppState().bar = bar;
    AppState().findBox = find;
    return bar;
}

int MainBarHeight() {
    HWND bar = AppState().bar;
    if (!bar) return 0;
    RECT r{};
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

bool OnBarNotify(NMHDR* header, LRESULT& result) {
    // Only custom draw from the two toolbars is handled; anything else returns false and is left
    // to the caller.
    if (header->code != NM_CUSTOMDRAW ||
        (header->idFrom != IDC_TOOLBAR && header->idFrom != IDC_GO_TOOLBAR)) {
        return false;
    }
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(header);
    const Settings& settings = AppSettings();
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: {
            RECT r{};
            GetClientRect(header->hwndFrom, &r);
            // Fills the whole toolbar with the gradient, then asks for per-button notifications so
            // each button's text colour can be set.
            FillGradient(draw->nmcd.hdc, r, settings.colorBarStart, settings.colorBarEnd, true);
            result = CDRF_NOTIFYITEMDRAW;
            return true;
        }
        case CDDS_ITEMPREPAINT:
            draw->clrText = settings.colorBarText;
            result = CDRF_DODEFAULT;
            return true;
        default:
            result = CDRF_DODEFAULT;
            return true;
    }
}

void DestroyMainBarResources() {
    BarState& state = Bar();
    if (state.toolbarImages) ImageList_Destroy(state.toolbarImages);
    if (state.goImages) ImageList_Destroy(state.goImages);
    if (state.background) DeleteObject(state.background);
    // Resets to nulls, so a second call frees nothing twice.
    state = BarState{};
}

}  // namespace ql::win32
