// Runs under Wine: synchronisation from the real main window against the device stand-in
// (tools/devicesim), installed for these tests as the system folder's "rapi.dll" and serving a
// folder of the test as the device.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/main_window.h"
#include "sync/merge_fixture.h"
#include "sync/win32/rapi_link.h"
#include "sync/win32/sync_run.h"
#include "sync/win32/sync_status_window.h"

namespace ql::win32 {
namespace {

namespace fs = std::filesystem;

// Rows order by wallet name and then by status, so ReadRows can sort them and a test can compare
// them whatever order the list shows.
struct Row {
    std::wstring wallet;
    std::wstring status;
    friend bool operator<(const Row& a, const Row& b) {
        return a.wallet != b.wallet ? a.wallet < b.wallet : a.status < b.status;
    }
    friend bool operator==(const Row&, const Row&) = default;
};

// Reads the first two columns of each list item through LVM_GETITEMTEXTW, with iSubItem choosing
// the column and up to MAX_PATH characters per cell, then sorts the rows.
std::vector<Row> ReadRows(HWND list) {
    std::vector<Row> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        Row row;
        for (int column = 0; column < 2; ++column) {
            wchar_t text[MAX_PATH] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            (column == 0 ? row.wallet : row.status) = text;
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A control shown in its dialog (the dialog itself may not be visible yet).
bool Shown(HWND dialog, int control) {
    // Checks only the control's own WS_VISIBLE style. IsWindowVisible would also require every
    // parent to be visible.
    return (GetWindowLongW(GetDlgItem(dialog, control), GWL_STYLE) & WS_VISIBLE) != 0;
}

class SyncRunTest : public MergeFixture, public ::testing::Test {
  protected:
    fs::path control_ = dir_.Root() / "devicesim";
    fs::path deviceDocs_ = control_ / "device" / "My Documents";
    fs::path sync_ = dir_.Root() / "sync";
    Settings savedSettings_;

    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        fs::create_directories(deviceDocs_);
        fs::create_directories(sync_);
        InstallStandIn(true);
        SetEnvironmentVariableW(L"QL_DEVICESIM", control_.wstring().c_str());
        // The device's AppPath ends in qlpro.exe, which the first test finds in the logged
        // CeCreateProcess call.
        Knobs("[Registry]\nAppPath=\\Program Files\\Quiverleaf\\qlpro.exe\n");
        savedSettings_ = AppSettings();
        AppSettings().syncFolder = sync_.u16string();
        AppSettings().syncEnabled = 1;
        AppSettings().syncConflicts = CONFLICT_KEEP_LATEST;
        SetSyncPacing(0);
        ASSERT_TRUE(RegisterMainWindowClass(GetModuleHandleW(nullptr)));
        window_ = CreateMainWindow(GetModuleHandleW(nullptr));
        ASSERT_NE(window_, nullptr);
        // The app's shared state is pointed at this window, so its code finds the main window
        // without RunApplication.
        AppState().mainWindow = window_;
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
        AppState().mainWindow = nullptr;
        MSG m;
        // Removes any WM_QUIT left in this thread's queue, since it would end the first message
        // loop of a later test.
        while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        AppSettings() = savedSettings_;
        SetSyncPacing(1000);
        SetEnvironmentVariableW(L"QL_DEVICESIM", nullptr);
        InstallStandIn(false);
    }

    // Copies the stand-in from beside this program into the system folder, or removes it.
    static void InstallStandIn(bool install) {
        // Removing the library is how a test makes the device library absent.
        const std::wstring target = DeviceLibraryPath();
        if (!install) {
            DeleteFileW(target.c_str());
            return;
        }
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const fs::path standIn = fs::path(self).parent_path() / "rapi.dll";
        ASSERT_TRUE(CopyFileW(standIn.wstring().c_str(), target.c_str(), FALSE))
            << "no stand-in at " << standIn.string();
    }
    // The stream truncates the file, so each call replaces it whole. A test's own knobs therefore
    // drop the [Registry] section SetUp wrote.
    void Knobs(const std::string& text) { std::ofstream(control_ / "devicesim.ini") << text; }

    std::vector<std::string> LogLines() const {
        std::ifstream in(control_ / "calls.log");
        std::vector<std::string> lines;
        // A log that does not exist gives an empty list.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    int LogCount(const std::string& function) const {
        int count = 0;
        // rfind(..., 0) == 0 is a prefix test. The tab after the name keeps lines for a longer
        // name, such as "CeRapiInitEx" when counting "CeRapiInit", out of the count.
        for (const std::string& line : LogLines()) count += line.rfind(function + "\t", 0) == 0;
        return count;
    }

    HWND window_ = nullptr;
};

TEST_F(SyncRunTest, SynchronizeNowMergesCopiesBothWaysAndTellsWhatHappened) {
    Build();
    // Each side of Home gets its own rename. Desk exists only in the sync folder and Pocket only
    // in the device's Storage folder, so each needs copying one way.
    Change(desktop_, {{Op::Rename, A, Day(5), u"A desktop"}});
    Change(device_, {{Op::Rename, B, Day(6), u"B device"}});
    fs::copy_file(desktop_, sync_ / "Home.ql5");
    fs::copy_file(device_, deviceDocs_ / "Home.ql5");
    fs::copy_file(device_, sync_ / "Desk.ql5");
    fs::create_directories(control_ / "device" / "Storage");
    fs::copy_file(device_, control_ / "device" / "Storage" / "Pocket.ql5");

    HWND status = nullptr;
    std::vector<Row> rows;
    std::wstring line, button;
    DialogDriver driver([&status](HWND dialog) {
        if (GetDlgItem(dialog, IDC_SYNC_STATUS_LIST)) status = dialog;
    });
    // The status button reads "Stop" while the run is going, as the Stop test shows, and "OK" once
    // the run has ended.
    driver.AddStepWhen(
        [&status] { return status && WindowText(GetDlgItem(status, IDOK)) == L"OK"; },
        [&] {
            rows = ReadRows(GetDlgItem(status, IDC_SYNC_STATUS_LIST));
            line = ControlText(status, IDC_SYNC_STATUS_LINE);
            button = ControlText(status, IDOK);
            Click(status, IDOK);
        });
    // SendMessageW returns only after the run and its status dialog have ended, so the checks
    // below see the finished state.
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_NOW, 0);

    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_EQ(driver.dialogCaptions,
              std::vector<std::wstring>{L"Quiverleaf Pro Synchronization Status"});
    EXPECT_EQ(line, L"Synchronization complete.");
    EXPECT_EQ(rows, (std::vector<Row>{{L"Desk.ql5", L"Complete"},
                                      {L"Home.ql5", L"Complete"},
                                      {L"Pocket.ql5", L"Complete"}}));
    // Both copies merged and equal; new wallets copied both ways; no temporary folder left.
    const auto merged = Snapshot((sync_ / "Home.ql5").u16string());
    std::vector<std::u16string> names;
    for (const auto& item : merged) names.push_back(item.name);
    EXPECT_NE(std::find(names.begin(), names.end(), u"A desktop"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"B device"), names.end());
    // After the merge, the device and desktop copies of Home are identical byte for byte.
    EXPECT_EQ(ReadBytes((deviceDocs_ / "Home.ql5").u16string()),
              ReadBytes((sync_ / "Home.ql5").u16string()));
    EXPECT_TRUE(fs::exists(deviceDocs_ / "Desk.ql5"));
    EXPECT_TRUE(fs::exists(sync_ / "Pocket.ql5"));
    for (const auto& entry : fs::directory_iterator(sync_)) EXPECT_FALSE(entry.is_directory());
    // The device saw balanced connections, no overlapping calls, no call without a connection,
    // and its companion started once.
    EXPECT_EQ(LogCount("CeRapiInitEx"), 2);
    EXPECT_EQ(LogCount("CeRapiUninit"), 2);
    EXPECT_EQ(LogCount("CeCreateProcess"), 1);
    for (const std::string& logLine : LogLines()) {
        EXPECT_EQ(logLine.find("\toverlap"), std::string::npos) << logLine;
        EXPECT_EQ(logLine.find("\toutside"), std::string::npos) << logLine;
        if (logLine.rfind("CeCreateProcess", 0) == 0) {
            EXPECT_NE(logLine.find("qlpro.exe SYNC_START"), std::string::npos) << logLine;
        }
    }
    // The wallet is opened again afterwards.
    MSG reopen{};
    // The reopen request waits in the main window's queue. PM_REMOVE takes it out, so it is
    // checked and not handled.
    EXPECT_TRUE(PeekMessageW(&reopen, window_, WM_WALLET_FILE_ACTION, WM_WALLET_FILE_ACTION, PM_REMOVE));
    EXPECT_EQ(reopen.wParam, WALLET_ACTION_OPEN);
}

// The device refuses writes past its first 100 bytes: the copy-back fails, the device keeps its
// wallet byte for byte and holds no partial file, and the row says so.
TEST_F(SyncRunTest, AFailedCopyBackLeavesTheDeviceWalletAsItWas) {
    Build();
    Change(desktop_, {{Op::Rename, A, Day(5), u"A desktop"}});
    fs::copy_file(desktop_, sync_ / "Home.ql5");
    fs::copy_file(device_, deviceDocs_ / "Home.ql5");
    const auto before = ReadBytes((deviceDocs_ / "Home.ql5").u16string());
    // Writes to the device fail after 100 bytes, which is within the copy-back of Home.
    Knobs("[Knobs]\nFailWriteAfterBytes=100\n");
    HWND status = nullptr;
    std::vector<Row> rows;
    DialogDriver driver([&status](HWND dialog) {
        if (GetDlgItem(dialog, IDC_SYNC_STATUS_LIST)) status = dialog;
    });
    driver.AddStepWhen(
        [&status] { return status && WindowText(GetDlgItem(status, IDOK)) == L"OK"; },
        [&] {
            rows = ReadRows(GetDlgItem(status, IDC_SYNC_STATUS_LIST));
            Click(status, IDOK);
        });
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_NOW, 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    // The two Home rows sort by status, so "Ready" comes before the failure text.
    EXPECT_EQ(rows, (std::vector<Row>{{L"Home.ql5", L"Ready"},
                                      {L"Home.ql5", L"Unable to write file on mobile device"}}));
    EXPECT_EQ(ReadBytes((deviceDocs_ / "Home.ql5").u16string()), before);
    std::vector<std::string> deviceFiles;
    for (const auto& entry : fs::directory_iterator(deviceDocs_)) {
        deviceFiles.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(deviceFiles, std::vector<std::string>{"Home.ql5"});
}

TEST_F(SyncRunTest, NoDeviceIsExplainedAndNothingRuns) {
    // With the device offline, the command ends at one message box.
    Knobs("[Knobs]\nOffline=1\n");
    DialogDriver driver;
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_NOW, 0);
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].caption, L"Quiverleaf Pro Synchronization");
    // Only the start of the text is checked, with rfind(..., 0) == 0.
    EXPECT_EQ(driver.messageBoxes[0].text.rfind(L"Unable to connect to your Windows Mobile device.", 0), 0u);
    EXPECT_TRUE(driver.dialogCaptions.size() <= 1u);  // the message box only
    // The connection counts may both be 0. The check is only that they are equal.
    EXPECT_EQ(LogCount("CeRapiInitEx"), LogCount("CeRapiUninit"));
}

TEST_F(SyncRunTest, StopEndsTheRunAndTheButtonThenCloses) {
    for (int i = 0; i < 6; ++i) {
        // These six files hold plain text, not wallets. With each device call delayed 40 ms, the
        // run is still going when the first step acts.
        std::ofstream(deviceDocs_ / ("W" + std::to_string(i) + ".ql5")) << "wallet " << i;
    }
    Knobs("[Knobs]\nCallDelayMs=40\n");
    HWND status = nullptr;
    std::wstring afterStop, afterEnd;
    int escapeIgnored = 0;
    DialogDriver driver([&status](HWND dialog) {
        if (GetDlgItem(dialog, IDC_SYNC_STATUS_LIST)) status = dialog;
    });
    driver.AddStepWhen([&status] { return status != nullptr; },
                       [&] {
                           EXPECT_EQ(ControlText(status, IDOK), L"Stop");
                           Click(status, IDCANCEL);  // Escape: ignored
                           // IsWindow gives 1 here only if Cancel left the dialog open.
                           escapeIgnored = IsWindow(status);
                           Click(status, IDOK);
                           afterStop = ControlText(status, IDC_SYNC_STATUS_LINE);
                       });
    // The second step waits until the button reads "OK" again, which means the stopped run has
    // ended.
    driver.AddStepWhen([&status] { return ControlText(status, IDOK) == L"OK"; },
                       [&] {
                           afterEnd = ControlText(status, IDC_SYNC_STATUS_LINE);
                           Click(status, IDOK);
                       });
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_NOW, 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(escapeIgnored, 1);
    EXPECT_EQ(afterStop, L"Cancelling synchronization...");
    EXPECT_EQ(afterEnd, L"Synchronization cancelled");
    EXPECT_EQ(LogCount("CeRapiInitEx"), LogCount("CeRapiUninit"));
}

TEST_F(SyncRunTest, SettingsShowThePolicyTheMergeAppliesAndStoreTheChoice) {
    // A stored policy of 7 is shown as "Keep latest changes". Choosing combo index 1 and OK stores
    // 1 and leaves syncEnabled at the 1 set in SetUp.
    AppSettings().syncConflicts = 7;
    std::wstring shown;
    DialogDriver driver([&shown](HWND dialog) {
        wchar_t text[128] = {};
        GetDlgItemTextW(dialog, IDC_SYNC_POLICY, text, 128);
        shown = text;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SYNC_ENABLE)));
        EXPECT_FALSE(Shown(dialog, IDC_SYNC_NO_ACTIVESYNC));
        SendDlgItemMessageW(dialog, IDC_SYNC_POLICY, CB_SETCURSEL, 1, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_SETTINGS, 0);
    EXPECT_EQ(shown, L"Keep latest changes");
    EXPECT_EQ(AppSettings().syncConflicts, 1u);
    EXPECT_EQ(AppSettings().syncEnabled, 1u);
}

TEST_F(SyncRunTest, WithoutTheDeviceLibrarySynchronisationIsSwitchedOffEvenOnCancel) {
    // With no device library, the dialog shows its notice and install control and disables the
    // enable box. Synchronisation is switched off even though the dialog is cancelled.
    InstallStandIn(false);
    bool explained = false, boxEnabled = true;
    DialogDriver driver([&](HWND dialog) {
        explained = Shown(dialog, IDC_SYNC_NO_ACTIVESYNC) && Shown(dialog, IDC_SYNC_INSTALL_ACTIVESYNC);
        boxEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_SYNC_ENABLE));
        PostMessageW(dialog, WM_COMMAND, IDC_SYNC_CANCEL, 0);
    });
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_SETTINGS, 0);
    EXPECT_TRUE(explained);
    EXPECT_FALSE(boxEnabled);
    EXPECT_EQ(AppSettings().syncEnabled, 0u);
}

TEST_F(SyncRunTest, TheDeviceInformationWindowShowsWhatTheDeviceReports) {
    std::vector<std::wstring> seen;
    // The callback serves both windows. It asks the settings dialog, which has the device-info
    // button, to open the information window. It reads that window's three fields, then closes it
    // and cancels its owner.
    DialogDriver driver([&seen](HWND dialog) {
        if (GetDlgItem(dialog, IDC_SYNC_DEVICE_INFO)) {
            PostMessageW(dialog, WM_COMMAND, IDC_SYNC_DEVICE_INFO, 0);
            return;
        }
        for (int id : {IDC_SYNC_DEVICE_ARCHITECTURE, IDC_SYNC_DEVICE_STORE_FREE, IDC_SYNC_DEVICE_VERSION}) {
            seen.push_back(ControlText(dialog, id));
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        PostMessageW(GetWindow(dialog, GW_OWNER), WM_COMMAND, IDC_SYNC_CANCEL, 0);
    });
    SendMessageW(window_, WM_COMMAND, IDM_SYNC_SETTINGS, 0);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"5", L"16777216", L"5.1 [1700] (3) Stand-in device"}));
    EXPECT_EQ(LogCount("CeRapiInitEx"), 1);
    EXPECT_EQ(LogCount("CeRapiUninit"), 1);
}

}  // namespace
}  // namespace ql::win32
