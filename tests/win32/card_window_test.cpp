// Runs under Wine: the application with a copy of the sample wallet, a card opened from the
// tree in the card window, read, copied, edited and closed through the application's own
// message loop, and the wallet read back afterwards.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/strings.h"
#include "card_window_ids.h"
#include "cards/card_rows.h"
#include "cards/win32/card_clipboard.h"
#include "cards/win32/card_list.h"
#include "cards/win32/card_window.h"
#include "dialog_driver.h"
#include "resource.h"
#include "settings_registry.h"
#include "shell/win32/app.h"
#include "shell/win32/app_state.h"
#include "shell/win32/card_closed.h"
#include "shell/win32/card_opener.h"
#include "shell/win32/image_lists.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

// The sample wallet's card that every test works on; CardIndex finds it by this name.
constexpr char16_t kCardName[] = u"Bookshop";

// Copies each UTF-16 unit into one wchar_t, which is UTF-16 on Windows, so the text is unchanged.
std::wstring W(std::u16string_view text) { return {text.begin(), text.end()}; }

// The time that the clipboard clearing reads through SetClipboardClock; steps change it to make
// seconds pass without waiting.
uint64_t g_now = 0;
uint64_t TestClock() { return g_now; }

// Returns "<not open>" when the clipboard is busy, so that a failed open is never taken for the
// empty clipboard that a later step waits for. It returns an empty string when there is no Unicode
// text.
std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<not open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Registering a name that is already registered returns the same format id, so this tests whether
// that named format is present.
bool ClipboardHas(const wchar_t* formatName) {
    return IsClipboardFormatAvailable(RegisterClipboardFormatW(formatName)) != FALSE;
}

// A sound of eight silent 8-bit samples, to be played when its card is viewed.
CardSound ShortSilence() {
    const uint8_t wave[] = {'R', 'I', 'F',  'F',  44, 0,   0,   0,   'W', 'A', 'V', 'E',  'f',
                            'm', 't', ' ',  16,   0,  0,   0,   1,   0,   1,   0,   0x40, 0x1F,
                            0,   0,   0x40, 0x1F, 0,  0,   1,   0,   8,   0,   'd', 'a',  't',
                            'a', 8,   0,    0,    0,  128, 128, 128, 128, 128, 128, 128,  128};
    CardSound sound;
    sound.data.assign(std::begin(wave), std::end(wave));
    sound.fileName = u"silence.wav";
    sound.SetWord(0, 1);
    return sound;
}

// A 24-bit BMP file of w x h pixels in one colour.
std::vector<uint8_t> OneColourBitmap(int w, int h, COLORREF colour) {
    // BMP rows are padded to a multiple of four bytes: a width of 2 gives 6 bytes, rounded to 8; a
    // width of 40 gives 120, which is left as it is.
    const int stride = (w * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header, and the pixel rows follow them.
    const int size = 54 + stride * h;
    std::vector<uint8_t> file(static_cast<std::size_t>(size), 0);
    // Writes value little-endian, one byte at a time, as BMP headers require.
    auto put = [&file](int at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[static_cast<std::size_t>(at + i)] = (value >> (8 * i)) & 0xFF;
    };
    put(0, 'B' | ('M' << 8), 2);
    put(2, static_cast<uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    // A positive height means rows run bottom-up; with one colour the row order does not matter.
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int at = 54 + y * stride + x * 3;
            // BMP stores each pixel as blue, green, red.
            put(at, GetBValue(colour) | (GetGValue(colour) << 8) | (GetRValue(colour) << 16), 3);
        }
    }
    return file;
}

// The pixels of an icon drawn at 16 x 16 on white.
std::vector<COLORREF> IconPixels(const std::function<void(HDC)>& draw) {
    // Draws on white so that transparent parts read as white. It returns 256 values row by row,
    // which the icon comparison counts on.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The item index of the card named kCardName.
int CardIndex(const Wallet& wallet) {
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ItemHeader* item = wallet.ItemAt(i);
        if (item->Kind() == ITEM_CARD && !item->IsDeleted() && item->GetName() == kCardName)
            return i;
    }
    return -1;
}

// Searches depth-first through each sibling and its children for the node whose lParam equals the
// item index. It returns null when nothing matches, including for an index of -1.
HTREEITEM FindNode(HWND tree, HTREEITEM node, LPARAM index) {
    for (; node; node = TreeView_GetNextSibling(tree, node)) {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = node;
        if (TreeView_GetItem(tree, &item) && item.lParam == index) return node;
        if (HTREEITEM found = FindNode(tree, TreeView_GetChild(tree, node), index)) return found;
    }
    return nullptr;
}

// Selects the card's node and double-clicks it, as the tree reports it.
void ActivateCardNode() {
    HWND tree = AppState().tree;
    HTREEITEM node = FindNode(tree, TreeView_GetRoot(tree), CardIndex(AppWallet()));
    ASSERT_NE(node, nullptr);
    TreeView_SelectItem(tree, node);
    // Enter: a double-click activates only the node under the mouse, which a test cannot place.
    NMHDR header{tree, IDC_WALLET_TREE, static_cast<UINT>(NM_RETURN)};
    // The notification goes to the main window as the tree control would send it, with the control
    // id as wParam.
    SendMessageW(AppState().mainWindow, WM_NOTIFY, IDC_WALLET_TREE,
                 reinterpret_cast<LPARAM>(&header));
}

// The view's rows in order; the view-mode test expects them to alternate field name and value.
std::vector<std::wstring> ViewTexts() {
    std::vector<std::wstring> texts;
    for (const DisplayRow& row : ViewRows()) texts.push_back(W(row.text));
    return texts;
}

// Looks up an editor control of the card window by its id.
HWND Editor(int id) { return GetDlgItem(CardWindow(), id); }
// False when no card window is open, so a step's condition can be checked before the window
// exists.
bool EditorShown(int id) { return CardWindow() && IsWindowVisible(Editor(id)); }
// Keys and LUM_ messages go to the parent of the inner list.
HWND List() { return GetParent(CardListInner()); }

// With QL_CARD_SHOTS naming a folder, the screen is saved there as NAME.bmp, for looking at.
void SaveScreen(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    // Without the variable nothing is captured, so ordinary runs write no files.
    if (!GetEnvironmentVariableW(L"QL_CARD_SHOTS", folder, MAX_PATH)) return;
    // Paints the window and its children first so that the pixels copied from the screen are
    // current.
    RedrawWindow(CardWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r{};
    GetWindowRect(CardWindow(), &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes a bottom-up DIB, which is the row order of a BMP file, so the bits
    // can be written without change.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // Makes sure the BitBlt has finished before the section's bits are read.
    GdiFlush();
    // The same four-byte row padding as in OneColourBitmap.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    // 0x4D42 is "BM" read little-endian; the pixels start after the 14- and 40-byte headers.
    BITMAPFILEHEADER file{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    file.bfSize = file.bfOffBits + stride * static_cast<DWORD>(height);
    const std::wstring path = std::wstring(folder) + L"\\" + name + L".bmp";
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, &file, sizeof(file), &written, nullptr);
    WriteFile(out, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr);
    WriteFile(out, bits, stride * static_cast<DWORD>(height), &written, nullptr);
    CloseHandle(out);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// Moves the editor on, a row per tick, until the editor control shows.
bool ReachedEditor(int id) {
    // Used as a step condition: each check that fails posts LUM_NEXT, so the edit moves one row
    // down and is checked again later.
    if (EditorShown(id)) return true;
    PostMessageW(List(), LUM_NEXT, 0, 0);
    return false;
}

// Returns the first field with that name, or null when there is none.
const CardField* FieldNamed(const CardRecord& card, std::u16string_view name) {
    for (int i = 0; i < card.FieldCount(); ++i) {
        if (card.FieldAt(i)->Name() == name) return card.FieldAt(i);
    }
    return nullptr;
}

class CardWindowTest : public ::testing::Test {
  protected:
    // Resets shared state, then copies the sample into a fresh folder so that each test edits its
    // own file. The copy gets its extra fields before the application opens it, and the clipboard
    // clearing is put on the test clock.
    void SetUp() override {
        Reset();
        StoreAnEarlierRun();
        path_ = dir_.Path(u"Sample.ql5");
        std::filesystem::copy_file("Samples/My Sample Wallet.ql5", std::filesystem::path(path_));
        AddEditableFields();
        SetClipboardClock(TestClock);
    }
    void TearDown() override {
        // The clock is unhooked and the driver destroyed before shared state is reset, so the next
        // test starts clean.
        SetClipboardClock(nullptr);
        driver_.reset();
        Reset();
    }
    // Clears the application's registry keys, the main window state and the settings, which are
    // global and would otherwise carry over between tests.
    static void Reset() {
        RemoveApplicationKeys();
        AppState() = MainWindowState{};
        AppSettings() = Settings{};
    }

    // The sample's web login gets a date, a selection list and a check box.
    void AddEditableFields() {
        Wallet wallet;
        ASSERT_EQ(wallet.OpenWallet(path_, std::nullopt, false), OPEN_OK);
        // A null card would make the assertion below end this helper before any field is added.
        std::unique_ptr<CardRecord> card = wallet.LoadCardAt(CardIndex(wallet));
        ASSERT_TRUE(card);
        CardField* date = card->NewField(QLF_DATE);
        date->SetName(u"Renewal");
        date->SetDateTime({2027, 3, 0, 14, 0, 0, 0, 0});
        CardField* plan = card->NewField(QLF_SELECTION);
        plan->SetName(u"Plan");
        // The caret separates the list's choices.
        plan->SetListFromText(u"Basic^Plus^Family");
        plan->SetValue(u"Basic");
        card->SetSound(ShortSilence());  // played when the card is viewed
        CardField* news = card->NewField(QLF_CHECKBOX);
        news->SetName(u"Newsletter");
        news->SetValue(u"1");
        // A negative result from UpdateCard fails the test here.
        ASSERT_GE(wallet.UpdateCard(*card), 0);
        // The file must be closed with CLOSE_OK before the application opens it.
        ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
    }

    // Reopens the file after the run, so it reports what the application wrote, not what it held
    // in memory. It returns null when the card is gone.
    std::unique_ptr<CardRecord> StoredCard() {
        Wallet wallet;
        EXPECT_EQ(wallet.OpenWallet(path_, std::nullopt, true), OPEN_OK);
        const int index = CardIndex(wallet);
        return index < 0 ? nullptr : wallet.LoadCardAt(index);
    }

    DialogDriver& NewDriver(DialogDriver::Handler onDialog = nullptr) {
        // Replaces any earlier driver; the handler, if given, is passed each dialog as its window
        // handle.
        driver_ = std::make_unique<DialogDriver>(std::move(onDialog));
        return *driver_;
    }

    void WhenOpen(std::function<void()> step) {
        // ActivateCardNode needs both the open wallet and the tree window, so the step waits for
        // both.
        driver_->AddStepWhen([] { return AppWallet().IsOpen() && AppState().tree; },
                             std::move(step));
    }
    void WhenCardWindow(std::function<void()> step) {
        driver_->AddStepWhen([] { return CardWindow() != nullptr; }, std::move(step));
    }
    void Exit() {
        // Posted as the last step; the tests expect the application to return 0 once it has
        // exited.
        driver_->AddStep([] { PostMessageW(AppState().mainWindow, WM_COMMAND, IDM_EXIT, 0); });
    }

    int Run() {
        // The path is quoted because the temporary folder's path may contain spaces.
        const std::wstring commandLine = L"kestrelqlpro5desktop.exe \"" + W(path_) + L"\"";
        // Runs the application's own message loop; the driver's steps run inside it, and the call
        // returns only when the application exits.
        return RunApplication(GetModuleHandleW(nullptr), commandLine.c_str());
    }

    TempDir dir_;
    std::u16string path_;
    std::unique_ptr<DialogDriver> driver_;
};

// Values are captured inside the steps and checked after Run returns, once the application has
// exited.
TEST_F(CardWindowTest, ViewModeShowsTheCardCopiesThePasswordAndForgetsIt) {
    DialogDriver& driver = NewDriver();
    std::vector<std::wstring> texts;
    std::wstring title, painted, copied;
    bool marked = false;
    int selectedAfterKeys = -1;
    WhenOpen(ActivateCardNode);
    WhenCardWindow([&] {
        texts = ViewTexts();
        title = WindowText(CardWindow());
        // Row 5 is the password's value (0 Web Site, 1 address, 2 User Name, 3 user, 4 Password, 5
        // value). Ten stars are expected for a 16-character password, so the mask does not show
        // the length.
        const DisplayRow& pin = ViewRows()[5];
        painted = W(PaintedText(pin, false, false));
        // Down twice through the application's message loop: to the password row.
        PostMessageW(List(), WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(List(), WM_KEYDOWN, VK_DOWN, 0);
    });
    driver.AddStep([&] {
        SaveScreen(L"card-view");
        selectedAfterKeys = ViewSelection();
        // The copy happens at 1000; the step after it moves the clock to 11000.
        g_now = 1000;
        PostMessageW(CardWindow(), WM_COMMAND, IDM_COPY_TEXT, 0);
    });
    driver.AddStep([&] {
        copied = ClipboardText();
        // The copy must also carry these three registered formats.
        marked = ClipboardHas(L"ExcludeClipboardContentFromMonitorProcessing") &&
                 ClipboardHas(L"CanIncludeInClipboardHistory") &&
                 ClipboardHas(L"CanUploadToCloudClipboard");
        g_now = 11000;  // ten seconds later by the clearing's clock
    });
    // Waits until the clearing has emptied the clipboard. A busy clipboard reads as "<not open>"
    // and does not end the wait.
    driver.AddStepWhen([] { return ClipboardText().empty(); },
                       [&] { PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0); });
    // An empty step only waits for the window to close before Exit is posted.
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(title, L"Bookshop");
    const std::vector<std::wstring> expected = {L"Web Site",   L"https://books.example.com",
                                                L"User Name",  L"jellis",
                                                L"Password",   L"Paper-Lantern-58",
                                                L"Renewal",    L"",
                                                L"Plan",       L"Basic",
                                                L"Newsletter", L""};
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (expected[i].empty()) continue;  // formatted by the locale
        EXPECT_EQ(texts[i], expected[i]) << i;
    }
    EXPECT_EQ(painted, L"**********");
    // Two Down keys must leave the password's value row selected.
    EXPECT_EQ(selectedAfterKeys, 5);
    EXPECT_EQ(copied, L"Paper-Lantern-58");
    EXPECT_TRUE(marked);
    EXPECT_TRUE(driver.messageBoxes.empty());
}

// Each step waits for the editor of the next field kind. Date, list and check box are reached by
// stepping rows until their control shows; the test then steps back to the list editor, goes to
// form design and returns through edit and view modes to close.
TEST_F(CardWindowTest, EditingEveryKindAndDoneSavesTheCard) {
    DialogDriver& driver = NewDriver();
    std::vector<std::wstring> viewAfterEdit;
    std::wstring designTitle;
    WhenOpen(ActivateCardNode);
    WhenCardWindow([] { PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_EDIT, 0); });
    // The editor opens on the first field, the web site.
    driver.AddStepWhen([] { return EditorShown(IDC_CARD_TEXT); },
                       [] {
                           SetWindowTextW(Editor(IDC_CARD_TEXT), L"https://shop.example.org");
                           PostMessageW(List(), LUM_NEXT, 0, 0);
                       });
    driver.AddStepWhen([] { return ReachedEditor(IDC_CARD_DATE); },
                       [] {
                           SYSTEMTIME ignored{};
                           GetLocalTime(&ignored);
                           // GDT_NONE clears the date; the time is passed only because the message
                           // needs a pointer. After saving, the view shows no Renewal row and the
                           // stored date equals SystemTime{}.
                           SendMessageW(Editor(IDC_CARD_DATE), DTM_SETSYSTEMTIME, GDT_NONE,
                                        reinterpret_cast<LPARAM>(&ignored));
                       });
    driver.AddStepWhen([] { return ReachedEditor(IDC_CARD_LIST); },
                       [] {
                           SendMessageW(Editor(IDC_CARD_LIST), CB_SETCURSEL, 2, 0);  // "Plus"
                       });
    driver.AddStepWhen([] { return ReachedEditor(IDC_CARD_CHECK); },
                       [] {
                           SendMessageW(Editor(IDC_CARD_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
                           // Steps back one row, so the next step waits for the list editor to
                           // show again.
                           PostMessageW(List(), LUM_PREV, 0, 0);
                       });
    driver.AddStepWhen([] { return EditorShown(IDC_CARD_LIST); },
                       [] {
                           SaveScreen(L"card-edit");
                           PostMessageW(CardWindow(), WM_COMMAND, IDM_FORM_DESIGN,
                                        0);  // commits first
                       });
    // Mode 2 is form design; Done there returns to edit (1) and then to view (0), as the next
    // steps expect.
    driver.AddStepWhen([] { return CardListMode() == 2; },
                       [&] {
                           designTitle = WindowText(CardWindow());
                           SaveScreen(L"card-design");
                           PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE,
                                        0);  // back to edit
                       });
    driver.AddStepWhen([] { return CardListMode() == 1; },
                       [] {
                           PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE,
                                        0);  // back to view
                       });
    driver.AddStepWhen([] { return CardListMode() == 0; },
                       [&] {
                           viewAfterEdit = ViewTexts();
                           PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
                       });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_EQ(designTitle, L"Form Design: Bookshop");
    // The date is gone from the view.
    EXPECT_EQ(std::count(viewAfterEdit.begin(), viewAfterEdit.end(), L"Renewal"), 0);
    std::unique_ptr<CardRecord> card = StoredCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->FieldAt(0)->Value(), u"https://shop.example.org");
    EXPECT_EQ(FieldNamed(*card, u"Renewal")->DateTime(), SystemTime{});
    EXPECT_EQ(FieldNamed(*card, u"Plan")->Value(), u"Plus");
    EXPECT_EQ(FieldNamed(*card, u"Newsletter")->Value(), u"0");
    EXPECT_EQ(FieldNamed(*card, u"Password")->Value(), u"Paper-Lantern-58");
    ASSERT_TRUE(card->Sound());
    EXPECT_EQ(card->Sound()->data, ShortSilence().data);
    // Saving through Done must set the contents-changed bit in the card's header.
    EXPECT_TRUE(card->Header().ChangeBits() & ITEM_CONTENTS_CHANGED);
}

TEST_F(CardWindowTest, CancelWithUncommittedTextAsksAndNoKeepsTheWindow) {
    DialogDriver& driver = NewDriver();
    bool openAfterNo = false;
    WhenOpen(ActivateCardNode);
    WhenCardWindow([] { PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_EDIT, 0); });
    driver.AddStepWhen([] { return EditorShown(IDC_CARD_TEXT); },
                       [&driver] {
                           SetWindowTextW(Editor(IDC_CARD_TEXT), L"typed, not committed");
                           driver.messageBoxAnswer = IDNO;
                           // SendMessage returns only after the command has been handled, message
                           // box included. The next step can then see that answering No kept the
                           // window open.
                           SendMessageW(CardWindow(), WM_COMMAND, IDM_CARD_CANCEL, 0);
                       });
    driver.AddStep([&] {
        openAfterNo = CardWindow() != nullptr;
        driver.messageBoxAnswer = IDYES;
        // The second cancel, answered Yes, closes the window without saving, so the stored address
        // stays as it was.
        SendMessageW(CardWindow(), WM_COMMAND, IDM_CARD_CANCEL, 0);
    });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    ASSERT_EQ(driver.messageBoxes.size(), 2u);
    EXPECT_EQ(driver.messageBoxes[0].text, W(EnglishString(25900)));
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(StoredCard()->FieldAt(0)->Value(), u"https://books.example.com");
}

TEST_F(CardWindowTest, DeleteFromViewModeRemovesTheCard) {
    DialogDriver& driver = NewDriver();
    // The answer is set before the card window exists, so the delete confirmation gets Yes.
    driver.messageBoxAnswer = IDYES;
    WhenOpen(ActivateCardNode);
    WhenCardWindow([] { SendMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DELETE, 0); });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, W(EnglishString(22003)));
    // CardIndex skips deleted items, so StoredCard finds no card.
    EXPECT_EQ(StoredCard(), nullptr);
}

TEST_F(CardWindowTest, ExitInTheMiddleOfAnEditSavesIt) {
    DialogDriver& driver = NewDriver();
    WhenOpen(ActivateCardNode);
    WhenCardWindow([] { PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_EDIT, 0); });
    // No Done is sent: the text is still only in the editor when Exit is posted, and it must be
    // saved without any message box.
    driver.AddStepWhen(
        [] { return EditorShown(IDC_CARD_TEXT); },
        [] { SetWindowTextW(Editor(IDC_CARD_TEXT), L"https://edited.example.net"); });
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_TRUE(driver.messageBoxes.empty());
    ASSERT_TRUE(StoredCard());
    EXPECT_EQ(StoredCard()->FieldAt(0)->Value(), u"https://edited.example.net");
}

TEST_F(CardWindowTest, EnterOpensTheLongTextEditorAndItsCloseBoxKeepsTheText) {
    std::wstring longTextTitle;
    DialogDriver& driver = NewDriver([&longTextTitle](HWND dialog) {
        // Acts only on the dialog that has the long-text control and ignores others; closing it
        // with WM_CLOSE must still keep the text.
        if (!GetDlgItem(dialog, IDC_LONG_TEXT_EDIT)) return;
        longTextTitle = WindowText(dialog);
        SetDlgItemTextW(dialog, IDC_LONG_TEXT_EDIT, L"first line\r\nsecond line");
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    std::wstring editorText;
    WhenOpen(ActivateCardNode);
    WhenCardWindow([] { PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_EDIT, 0); });
    driver.AddStepWhen([] { return EditorShown(IDC_CARD_TEXT); },
                       [] { PostMessageW(Editor(IDC_CARD_TEXT), WM_KEYDOWN, VK_RETURN, 0); });
    // Waits until the long-text dialog's text has reached the field editor.
    driver.AddStepWhen(
        [] { return WindowText(Editor(IDC_CARD_TEXT)) != L"https://books.example.com"; },
        [&] {
            editorText = WindowText(Editor(IDC_CARD_TEXT));
            // The first Done commits the edit and returns to view; the second closes the window.
            PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
            PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
        });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(longTextTitle, L"Web Site");
    EXPECT_EQ(editorText, L"first line\r\nsecond line");
    ASSERT_TRUE(StoredCard());
    EXPECT_EQ(StoredCard()->FieldAt(0)->Value(), u"first line\r\nsecond line");
}

TEST_F(CardWindowTest, ANewCardOpensOnItsNameAndDoneAddsItToTheWallet) {
    DialogDriver& driver = NewDriver();
    bool onName = false;
    WhenOpen([] {
        Wallet& wallet = AppWallet();
        // The parent of the sample card, so the new card should be stored in the same folder.
        const ItemId folder = wallet.ItemAt(wallet.ParentIndexOf(CardIndex(wallet)))->Id();
        OpenNewCard(AppState().mainWindow, wallet.NewCardRecord(folder));
    });
    driver.AddStepWhen([] { return EditorShown(IDC_CARD_TEXT); },
                       [&] {
                           // Row 1 is taken to be the name row of a new card; the test requires
                           // the editor to start there.
                           onName = EditCurrentRow() == 1;
                           SetWindowTextW(Editor(IDC_CARD_TEXT), L"Library");
                           PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
                           PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
                       });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_TRUE(onName);
    Wallet wallet;
    ASSERT_EQ(wallet.OpenWallet(path_, std::nullopt, true), OPEN_OK);
    int found = 0;
    // Counts cards named Library that are not deleted; exactly one must exist, with the same
    // parent as the sample card.
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ItemHeader* item = wallet.ItemAt(i);
        if (item->Kind() == ITEM_CARD && !item->IsDeleted() && item->GetName() == u"Library") {
            ++found;
            EXPECT_EQ(wallet.ParentIndexOf(i), wallet.ParentIndexOf(CardIndex(wallet)));
        }
    }
    EXPECT_EQ(found, 1);
}

// A card with a background picture paints the picture at its position on the card's colour,
// and the window shows the card's own icon (as the tree's image list has it) in its title bar.
TEST_F(CardWindowTest, ABackgroundPictureIsPaintedOnTheCardsColourUnderTheCardsIcon) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
    {
        // Closed at the end of the block, so the application opens a file that already has the
        // picture and colour.
        Wallet wallet;
        ASSERT_EQ(wallet.OpenWallet(path_, std::nullopt, false), OPEN_OK);
        std::unique_ptr<CardRecord> card = wallet.LoadCardAt(CardIndex(wallet));
        CardImage image;
        image.SetFile(OneColourBitmap(40, 30, kRed), u"red.bmp");
        image.SetPosition(9);  // bottom right
        card->SetImage(std::move(image));
        card->SetDisplayWord(DISPLAY_BACKGROUND_COLOUR, kGreen);
        ASSERT_GE(wallet.UpdateCard(*card), 0);
        ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
    }
    DialogDriver& driver = NewDriver();
    COLORREF corner = 0, left = 0, above = 0;
    std::vector<COLORREF> titleIcon, listIcon, programIcon;
    WhenOpen(ActivateCardNode);
    WhenCardWindow([&] {
        HWND inner = CardListInner();
        RedrawWindow(inner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT r{};
        GetClientRect(inner, &r);
        HDC dc = GetDC(inner);
        // Three pixels inside the bottom-right corner lie within the 40 x 30 picture, so they read
        // red. Forty pixels up is above its 30-pixel height, and the left edge is beyond its
        // 40-pixel width, so both read green.
        corner = GetPixel(dc, r.right - 3, r.bottom - 3);
        above = GetPixel(dc, r.right - 3, r.bottom - 40);
        left = GetPixel(dc, 1, r.bottom - 3);
        ReleaseDC(inner, dc);
        // The small icon shown in the title bar.
        auto icon = reinterpret_cast<HICON>(SendMessageW(CardWindow(), WM_GETICON, ICON_SMALL, 0));
        titleIcon =
            IconPixels([icon](HDC d) { DrawIconEx(d, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL); });
        // The card's index in the shared small image list, which is what the tree draws.
        const int index = ItemImage(*AppWallet().ItemAt(CardIndex(AppWallet())));
        listIcon = IconPixels([index](HDC d) {
            ImageList_Draw(SharedImageList(IMAGES_SMALL), index, d, 0, 0, ILD_NORMAL);
        });
        auto program = static_cast<HICON>(LoadImageW(
            GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, LR_SHARED));
        programIcon = IconPixels(
            [program](HDC d) { DrawIconEx(d, 0, 0, program, 16, 16, 0, nullptr, DI_NORMAL); });
        SaveScreen(L"card-background");
        PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
    });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(corner, kRed);
    EXPECT_EQ(above, kGreen);
    EXPECT_EQ(left, kGreen);
    // The title bar's icon is drawn as the tree draws the card, not as the program's icon.
    auto alike = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        int same = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) same += a[i] == b[i];
        return same;
    };
    // 16 x 16 pixels gives 256 values.
    ASSERT_EQ(titleIcon.size(), 256u);
    // (Their edges are blended differently: most pixels, not all, agree.)
    EXPECT_GE(alike(titleIcon, listIcon), 192);
    EXPECT_LT(alike(titleIcon, programIcon), 64);
    EXPECT_LT(std::count(titleIcon.begin(), titleIcon.end(), RGB(255, 255, 255)), 250);
}

// A card of the forms folder opens in form design mode.
TEST_F(CardWindowTest, ACardOfTheFormsFolderOpensInFormDesign) {
    DialogDriver& driver = NewDriver();
    std::wstring title;
    WhenOpen([] {
        // Opens the card directly with formDesign set, without going through the tree, so the
        // window must start in form design mode.
        CardOpenRequest request;
        request.card = AppWallet().LoadCardAt(CardIndex(AppWallet()));
        request.itemIndex = CardIndex(AppWallet());
        request.formDesign = true;
        OpenCardWindow(AppState().mainWindow, std::move(request));
    });
    WhenCardWindow([&] {
        title = WindowText(CardWindow());
        PostMessageW(CardWindow(), WM_COMMAND, IDM_CARD_DONE, 0);
    });
    driver.AddStepWhen([] { return CardWindow() == nullptr; }, [] {});
    Exit();

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(title, L"Form Design: Bookshop");
}

}  // namespace
}  // namespace ql::win32
