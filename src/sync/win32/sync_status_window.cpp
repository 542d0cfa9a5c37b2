/*
 * Runs the modal status window of a synchronisation run. All of its state sits in one static
 * StatusWindowState, which is reset when the window opens and when it is destroyed. Opening sets
 * up the list, the bar and a timer, then posts WM_SYNC_BEGIN. The begin step checks the folder,
 * creates the temporary folder and starts the worker. The worker's progress codes are applied
 * through the status table to list rows, the status line and the bar. Merge reports fill two
 * number fields. The timer advances the bar and notices a worker that ended unannounced. The one
 * button stops the run, and after Finish it closes the window.
 */
#include "sync/win32/sync_status_window.h"

#include <commctrl.h>

#include <cstdio>

#include "base/file.h"
#include "shell/win32/app_state.h"
#include "sync/sync_codes.h"
#include "sync/sync_driver.h"
#include "sync/win32/sync_run.h"
#include "sync/win32/sync_status_table.h"
#include "sync_ids.h"

namespace ql::win32 {
namespace {

// Order is binding: the table's image numbers index this array, and the icons enter the image list
// in this order. For example, image 5 is IDI_SYNC_MERGING.
constexpr UINT kStatusImages[] = {IDI_SYNC_DESKTOP_WALLET, IDI_SYNC_DEVICE_WALLET,
                                  IDI_SYNC_TO_DEVICE,      IDI_SYNC_FROM_DEVICE,
                                  IDI_SYNC_DONE,           IDI_SYNC_MERGING,
                                  IDI_SYNC_ERROR,          IDI_SYNC_INFO};
constexpr int kImageCount = sizeof(kStatusImages) / sizeof(kStatusImages[0]);
// Set in a desktop row's item data so desktop and device rows of the same index differ. Desktop
// index 3 is stored as 0x10003, device index 3 as 3.
constexpr LPARAM kDesktopRowFlag = 0x10000;
constexpr int kProgressMax = 100;

struct StatusWindowState {
    // Set by Finish. It turns the button from stopping the run into closing the window and stops
    // the timer at its next tick.
    bool done = false;
    HWND window = nullptr;
    HWND list = nullptr;
    HIMAGELIST images = nullptr;
    HICON icons[kImageCount] = {};
    HICON smallIcon = nullptr;
};

StatusWindowState& State() {
    static StatusWindowState state;
    return state;
}

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

void SetStatusLine(UINT textId) {
    SetDlgItemTextW(State().window, IDC_SYNC_STATUS_LINE, LoadSyncString(textId).c_str());
}

// Past 100 the bar starts again at 0. For example, 98 plus a step of 5 gives 103, which becomes 0,
// so the bar cycles during a long run.
void StepProgress(int step) {
    HWND bar = GetDlgItem(State().window, IDC_SYNC_STATUS_PROGRESS);
    int position = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)) + step;
    if (position > kProgressMax) position = 0;
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// Leaves the timer running; OnTimer kills it at its next tick.
void Finish() {
    State().done = true;
    SetDlgItemTextW(State().window, IDOK, LoadSyncString(IDS_SYNC_OK).c_str());
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // the arrow again
}

// Searches every row by item data; -1 when no row has it.
int FindRow(LPARAM data) {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    return static_cast<int>(
        SendMessageW(State().list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// The image goes on the row itself and the text into the second, status, column.
void SetRow(int row, int image, const std::wstring& text) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    SendMessageW(State().list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item = {};
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(State().list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// An empty name, for an index the driver does not know, adds no row. Later updates for that index
// then find nothing.
void AddRow(const std::u16string& name, LPARAM data, int image) {
    if (name.empty()) return;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(SendMessageW(State().list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<wchar_t*>(Wide(name));
    item.iImage = image;
    item.lParam = data;
    const int row = static_cast<int>(
        SendMessageW(State().list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row >= 0) SetRow(row, image, LoadSyncString(IDS_SYNC_PENDING));
}

// Removes the device rows whose wallet has this desktop wallet's name, letter case aside.
void DropDeviceRowsNamed(const std::u16string& name) {
    const int count = static_cast<int>(SendMessageW(State().list, LVM_GETITEMCOUNT, 0, 0));
    // Walks backwards so that deleting a row does not shift the rows still to be visited.
    for (int row = count - 1; row >= 0; --row) {
        LVITEMW item{};
        wchar_t text[MAX_PATH] = {};
        item.mask = LVIF_PARAM | LVIF_TEXT;
        item.iItem = row;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(State().list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // Desktop rows are kept. lstrcmpiW compares without regard to letter case.
        if ((item.lParam & kDesktopRowFlag) == 0 && lstrcmpiW(text, Wide(name)) == 0) {
            SendMessageW(State().list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        }
    }
}

// Only SYNC_MERGED fills a number: the argument's high 16 bits. For example, 0x00070002 updates
// row index 2 and fills in 7. The filled text is cut to 255 characters.
std::wstring RowText(const StatusCodeRule& rule, uint32_t argument) {
    std::wstring text = LoadSyncString(rule.rowText);
    if (rule.code != SYNC_MERGED) return text;
    wchar_t filled[256];
    std::swprintf(filled, 256, text.c_str(), static_cast<int>(argument >> 16));
    return filled;
}

void UpdateRow(const StatusCodeRule& rule, uint32_t argument) {
    // The low 16 bits pick the wallet; the high bits are free for RowText.
    const int index = static_cast<int>(argument & 0xFFFF);
    switch (rule.row) {
        case StatusRow::None:
            return;
        case StatusRow::AddDesktop:
            // New rows always start with image 0 for a desktop wallet and image 1 for a device
            // wallet.
            return AddRow(SyncDesktopWalletName(index), index | kDesktopRowFlag, 0);
        case StatusRow::AddDevice:
            return AddRow(SyncDeviceWalletName(index), index, 1);
        case StatusRow::Desktop:
        case StatusRow::Device: {
            const LPARAM data = rule.row == StatusRow::Desktop ? (index | kDesktopRowFlag) : index;
            const int row = FindRow(data);
            // A row never added, for example because of an empty name, is not updated.
            if (row < 0) return;
            SetRow(row, rule.image, RowText(rule, argument));
            if (rule.dropDevicePartner) DropDeviceRowsNamed(SyncDesktopWalletName(index));
            return;
        }
    }
}

// Order of steps: row, beep for a complete run, status line, step, bar forced to 100, then Finish
// for either ending kind. A code without a rule changes nothing.
void OnSyncProgress(WPARAM code, LPARAM argument) {
    const StatusCodeRule* rule = FindStatusRule(static_cast<int>(code));
    if (!rule) return;
    UpdateRow(*rule, static_cast<uint32_t>(argument));
    if (rule->end == StatusEnd::Complete) MessageBeep(MB_ICONASTERISK);
    if (rule->lineText) SetStatusLine(rule->lineText);
    if (rule->step) StepProgress(rule->step);
    if (rule->end == StatusEnd::Complete) {
        SendDlgItemMessageW(State().window, IDC_SYNC_STATUS_PROGRESS, PBM_SETPOS, kProgressMax, 0);
    }
    if (rule->end != StatusEnd::No) Finish();
}

void OnMergeProgress(WPARAM sequence, LPARAM stage) {
    // Cleared first so that the worker may post its next report even for the complete stage.
    MergeProgressTaken();
    HWND window = State().window;
    if (stage == MERGE_STAGE_COMPLETE) {
        SetDlgItemTextW(window, IDC_SYNC_STATUS_MERGE_SEQUENCE, L"");
        SetDlgItemTextW(window, IDC_SYNC_STATUS_MERGE_STAGE, L"");
        return;
    }
    // Shown as signed numbers.
    SetDlgItemInt(window, IDC_SYNC_STATUS_MERGE_SEQUENCE, static_cast<UINT>(sequence), TRUE);
    SetDlgItemInt(window, IDC_SYNC_STATUS_MERGE_STAGE, static_cast<UINT>(stage), TRUE);
}

// The first column is a third of the width plus 40, and the second takes the rest. For example, a
// client width of 303 gives 300, split 140 and 160.
void AddColumns(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right - 3;
    const std::wstring wallet = LoadSyncString(IDS_SYNC_COLUMN_WALLET);
    const std::wstring status = LoadSyncString(IDS_SYNC_COLUMN_STATUS);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width / 3 + 40;
    column.pszText = const_cast<wchar_t*>(wallet.c_str());
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = width - (width / 3 + 40);
    column.pszText = const_cast<wchar_t*>(status.c_str());
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
}

// The icons stay in the state so OnDestroy can destroy them. LVS_EX_SUBITEMIMAGES lets the second
// column hold images too.
void AttachImages(HWND list) {
    StatusWindowState& state = State();
    state.images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kImageCount, 0);
    for (int i = 0; i < kImageCount; ++i) {
        state.icons[i] = static_cast<HICON>(LoadImageW(ResourceInstance(),
                                                       MAKEINTRESOURCEW(kStatusImages[i]),
                                                       IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        ImageList_AddIcon(state.images, state.icons[i]);
    }
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(state.images));
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_SUBITEMIMAGES, LVS_EX_SUBITEMIMAGES);
}

void OnInitDialog(HWND window) {
    StatusWindowState& state = State();
    // Clears anything a previous run left in the static state.
    state = StatusWindowState{};
    state.window = window;
    state.list = GetDlgItem(window, IDC_SYNC_STATUS_LIST);
    SendDlgItemMessageW(window, IDC_SYNC_STATUS_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, kProgressMax));
    SendDlgItemMessageW(window, IDC_SYNC_STATUS_PROGRESS, PBM_SETPOS, 0, 0);
    state.smallIcon = static_cast<HICON>(
        LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(200), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state.smallIcon));
    SetTimer(window, TIMER_SYNC_PROGRESS, kSyncProgressTickMs, nullptr);
    AddColumns(state.list);
    AttachImages(state.list);
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
    SetStatusLine(IDS_SYNC_CONNECTING);
    // Posted rather than called, so the folder check and worker start happen after WM_INITDIALOG
    // returns and the window is on screen.
    PostMessageW(window, WM_SYNC_BEGIN, 0, 0);
}

// An empty or missing folder, a failed temporary folder or a failed worker start each set a status
// line and finish without a worker. The worker start failure reuses the temporary folder text.
void OnSyncBegin() {
    const Settings& settings = AppSettings();
    const std::u16string& folder = settings.syncFolder;
    if (folder.empty() ||
        GetFileAttributesW(Wide(folder)) == INVALID_FILE_ATTRIBUTES) {
        SetStatusLine(IDS_SYNC_NO_FOLDER);
        return Finish();
    }
    const std::u16string temp = TemporaryFolderPath(folder, LocalClock().Now());
    if (!CreateFolder(temp)) {
        SetStatusLine(IDS_SYNC_NO_TEMP_FOLDER);
        return Finish();
    }
    if (!StartSyncWorker(State().window, folder, temp, static_cast<int32_t>(settings.syncConflicts))) {
        SetStatusLine(IDS_SYNC_NO_TEMP_FOLDER);
        Finish();
    }
}

// Also covers a window whose worker never started, because SyncWorkerEnded is then true.
void OnTimer(HWND window) {
    if (!State().done && SyncWorkerEnded()) {
        // The worker ended without a code that ends the run: the window must still close.
        Finish();
    }
    if (State().done) {
        KillTimer(window, TIMER_SYNC_PROGRESS);
        return;
    }
    // Keeps the bar moving between progress codes.
    StepProgress(1);
}

// While running, a press only requests a stop, and the window stays until the run is done.
// Afterwards it closes with result 0.
void OnButton(HWND window) {
    if (State().done) {
        EndDialog(window, 0);
        return;
    }
    RequestStop();
    SetStatusLine(IDS_SYNC_CANCELLING);
}

// Detaches the image list before destroying it, and destroys the icons, which were loaded without
// LR_SHARED.
void OnDestroy(HWND window) {
    StatusWindowState& state = State();
    KillTimer(window, TIMER_SYNC_PROGRESS);
    SendMessageW(state.list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    if (state.images) ImageList_Destroy(state.images);
    for (HICON& icon : state.icons) {
        if (icon) DestroyIcon(icon);
        icon = nullptr;
    }
    if (state.smallIcon) DestroyIcon(state.smallIcon);
    state = StatusWindowState{};
}

// Handled messages return TRUE. WM_DESTROY returns FALSE so default processing still runs.
INT_PTR CALLBACK StatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(window);
            return TRUE;
        case WM_SYNC_BEGIN:
            OnSyncBegin();
            return TRUE;
        case WM_SYNC_PROGRESS:
            OnSyncProgress(wParam, lParam);
            return TRUE;
        case WM_MERGE_PROGRESS:
            OnMergeProgress(wParam, lParam);
            return TRUE;
        case WM_TIMER:
            if (wParam == TIMER_SYNC_PROGRESS) OnTimer(window);
            return TRUE;
        case WM_COMMAND:
            // Only the button acts; Escape and the close box leave the window open.
            if (LOWORD(wParam) == IDOK) OnButton(window);
            return TRUE;
        case WM_DESTROY:
            OnDestroy(window);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// With a buffer length of 0, LoadStringW returns a pointer to the resource text and its length,
// and that text has no terminator. The length is therefore copied explicitly, and a missing string
// gives an empty result.
std::wstring LoadSyncString(UINT id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(ResourceInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

// Blocks until OnButton ends the window after the run is done.
INT_PTR ShowSyncStatusWindow(HWND owner) {
    return DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(IDD_SYNC_STATUS), owner, StatusProc, 0);
}

}  // namespace ql::win32
