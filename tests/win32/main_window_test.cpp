// Runs under Wine: the real main window, created in this process.
#include "shell/win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "resource.h"
#include "shell/win32/app.h"

namespace ql::win32 {
namespace {

// The command ids of a menu and its sub-menus in order; separators give 0, sub-menus -1.
void CollectMenuIds(HMENU menu, std::vector<int>& ids) {
    // Recurses depth-first and pushes -1 before each sub-menu's own ids, so the whole bar flattens
    // into one list.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            ids.push_back(-1);
            CollectMenuIds(sub, ids);
        } else {
            ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
        }
    }
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Common controls are initialised before the window is created.
        INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        instance_ = GetModuleHandleW(nullptr);
        ASSERT_TRUE(RegisterMainWindowClass(instance_));
        window_ = CreateMainWindow(instance_);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
        MSG m;
        // Removes only WM_QUIT, so a quit left behind by destroying the window cannot end a later
        // test's message loop.
        while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(MainWindowTest, HasItsClassTitlePlaceAndSize) {
    wchar_t text[256];
    ASSERT_GT(GetClassNameW(window_, text, 256), 0);
    EXPECT_EQ(std::wstring(text), L"Kestrel Quiverleaf Pro 2005");
    GetWindowTextW(window_, text, 256);
    EXPECT_EQ(std::wstring(text), L"Quiverleaf Pro 5");
    RECT r{};
    GetWindowRect(window_, &r);
    // The outer window rectangle, frame included, is expected at 100,100 and 400 by 400.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 400);
    EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(MainWindowTest, MenuBarHasEveryCommandInOrder) {
    std::vector<int> ids;
    CollectMenuIds(GetMenu(window_), ids);
    // 0 marks a separator, and -1 starts each of the four top menus, followed by its ids in order.
    const std::vector<int> expected = {
        -1, 821, 822, 0,   32779, 812, 0,   32778, 32783, 0,   32774, 0, 802,  // File
        -1, 832, 0,   825, 827,   828, 805, 861,   0,     823, 804,   0, 831,  // Edit
        -1, 829, 830, 807, 0,     833, 834,                                    // Options
        -1, 876, 875, 0,   808,                                                // Help
    };
    EXPECT_EQ(ids, expected);
}

TEST_F(MainWindowTest, AcceleratorTableHasTheKeysOfTheMainWindow) {
    HACCEL table = LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    ACCEL keys[16];
    // CopyAcceleratorTableW copies at most 16 entries and returns how many it copied; exactly 8
    // are expected.
    const int count = CopyAcceleratorTableW(table, keys, 16);
    ASSERT_EQ(count, 8);
    struct Key {
        WORD key;
        BYTE modifier;
        WORD command;
    };
    const Key expected[] = {{'C', FCONTROL, 827}, {'C', FALT, 821},  {VK_INSERT, 0, 821},
                            {'S', FCONTROL, 823}, {'S', FALT, 823},  {'V', FCONTROL, 828},
                            {'X', FCONTROL, 825}, {'X', FALT, 32782}};
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(keys[i].key, expected[i].key) << i;
        // Only the Ctrl, Alt and Shift bits of fVirt are compared, since it also carries other
        // flags such as FVIRTKEY.
        EXPECT_EQ(keys[i].fVirt & (FCONTROL | FALT | FSHIFT), expected[i].modifier) << i;
        EXPECT_EQ(keys[i].cmd, expected[i].command) << i;
    }
}

TEST_F(MainWindowTest, ExitEndsTheMessageLoopWithZero) {
    // The command is posted before the loop starts, so RunMessageLoop handles it and must return 0
    // once the window is gone.
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
    EXPECT_EQ(RunMessageLoop(window_, nullptr), 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(MainWindowTest, TheCloseBoxEndsTheMessageLoopWithZero) {
    // The close box arrives as WM_SYSCOMMAND with SC_CLOSE and must end the loop the same way Exit
    // does.
    PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(RunMessageLoop(window_, nullptr), 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST(Application, CarriesItsIconAtBothSizes) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int size : {16, 32}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        // The width of the colour bitmap must equal the requested size for both 16 and 32.
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        // GetIconInfo hands over both bitmaps, so they are deleted here along with the icon.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

}  // namespace
}  // namespace ql::win32
