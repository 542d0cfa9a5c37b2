// Runs under Wine: Export and Import posted as WM_COMMAND as another process would, their
// dialogs filled in by the dialog driver, and what they wrote read back from the files.
#include <windows.h>
// The common controls header needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/strings.h"
#include "cards/text_export.h"
#include "dialog_driver.h"
#include "english_strings.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/exchange_commands.h"
#include "shell/win32/main_window.h"
#include "shell/win32/wallet_tree_view.h"
#include "store/tree_order.h"
#include "store/wallet.h"
#include "store/wallet_tree.h"
#include "test_support/temp_dir.h"

namespace ql::win32 {
namespace {

// Copies each UTF-16 code unit into a wchar_t unchanged.
std::wstring W(std::u16string_view text) { return {text.begin(), text.end()}; }
std::wstring English(int id) { return W(EnglishString(id)); }

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file yields an empty string, which the tests then reject.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Picks the entry of a combo box whose item data is `value` and tells the dialog.
void ChooseValue(HWND dialog, int control, int value) {
    // Entries are matched by their item data, not their text, so the choice does not depend on the
    // displayed labels.
    const HWND combo = GetDlgItem(dialog, control);
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (SendMessageW(combo, CB_GETITEMDATA, i, 0) != value) continue;
        SendMessageW(combo, CB_SETCURSEL, i, 0);
        // CB_SETCURSEL sends no notification, so the selection change is reported to the dialog by
        // hand.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        return;
    }
    // A non-fatal failure: the test goes on with the dialog's current selection.
    ADD_FAILURE() << "no entry " << value;
}

class ExchangeDialogsTest : public ::testing::Test {
  protected:
    // The order matters: strings and the main window come first, then the tree, and the wallet is
    // created on disk and closed before the application wallet opens it and fills the tree.
    void SetUp() override {
        AppState() = MainWindowState{};
        INITCOMMONCONTROLSEX controls{sizeof(controls), 0x517};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        MainWindowState& state = AppState();
        state.instance = GetModuleHandleW(nullptr);
        state.stringModule = LoadLibraryExW(L"kestrelqlpro5desktop.exe.0409.mui", nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(state.stringModule, nullptr);
        ASSERT_TRUE(RegisterMainWindowClass(state.instance));
        state.mainWindow = CreateMainWindow(state.instance);
        ASSERT_NE(state.mainWindow, nullptr);
        state.tree = CreateWalletTree(state.mainWindow, state.instance, false);
        InstallExchangeHooks();
        MakeWallet();
        // The application wallet uses the same fixed clock as the one that created the file, so
        // dated names match the expected paths.
        state.wallet = WalletOwner(new Wallet(clock_));
        ASSERT_EQ(AppWallet().OpenWallet(path_, u"2468", false), OPEN_OK);
        FillWalletTree(state.tree, AppWallet());
    }
    void TearDown() override {
        // The driver goes first, removing its hooks and timer before any window is destroyed.
        driver_.reset();
        SetImportFileChooser(nullptr);
        SetShellOpenHook(nullptr);
        MainWindowState& state = AppState();
        AppWallet().CloseWallet(true);
        if (IsWindow(state.mainWindow)) DestroyWindow(state.mainWindow);
        MSG m;
        // Leftover messages are removed without being dispatched, so nothing posted here reaches
        // the next test.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        FreeLibrary(state.stringModule);
        AppState() = MainWindowState{};
    }

    // Banks/ with Online/ and the card Visa (a number and a PIN); the forms folder.
    void MakeWallet() {
        Wallet wallet(clock_);
        ASSERT_EQ(wallet.CreateWallet(path_, true, u"2468", u"even", false), CREATE_OK);
        ASSERT_EQ(wallet.OpenWallet(path_, u"2468", false), OPEN_OK);
        auto banks = wallet.NewFolder({}, false);
        banks->SetName(u"Banks");
        // SaveFolder returns the item's index; its header supplies the id used as the parent of
        // the later items.
        const ItemId banksId = wallet.ItemAt(wallet.SaveFolder(*banks))->Id();
        auto online = wallet.NewFolder(banksId, false);
        online->SetName(u"Online");
        wallet.SaveFolder(*online);
        auto card = wallet.NewCardRecord(banksId);
        card->Header().SetName(u"Visa");
        card->NewField(QLF_DEFAULT)->SetName(u"Number");
        // FieldAt(0) is the field just added by NewField, since the card starts without fields.
        card->FieldAt(0)->SetValue(u"4111 1111");
        card->NewField(QLF_PIN)->SetName(u"PIN");
        card->FieldAt(1)->SetValue(u"1234");
        ASSERT_GE(wallet.SaveCard(*card), 0);
        // A forms folder is created only when the new wallet lacks one.
        if (wallet.FormsFolderIndex() < 0) wallet.SaveFolder(*wallet.NewFolder({}, true));
        ASSERT_EQ(wallet.CloseWallet(true), CLOSE_OK);
    }

    DialogDriver& Driver(DialogDriver::Handler onDialog = nullptr) {
        // The old driver must be destroyed before the new one is built: its destructor clears
        // t_driver and would otherwise disable the new driver.
        driver_.reset();
        driver_ = std::make_unique<DialogDriver>(std::move(onDialog));
        return *driver_;
    }

    void Post(int command) {
        // The command id goes in wParam with a zero lParam, as a menu command arrives; modal
        // dialogs it opens run inside this dispatch, so Pump returns after the driver has closed
        // them.
        PostMessageW(AppState().mainWindow, WM_COMMAND, command, 0);
        Pump();
    }
    static void Pump() {
        MSG m;
        // Stops as soon as the queue is empty; it does not wait for later messages.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    // Returns the first item with this name whose index is above `after`, or -1.
    int IndexOf(std::u16string_view name, int after = -1) {
        for (int i = after + 1; i < AppWallet().ItemCount(); ++i)
            if (AppWallet().ItemAt(i)->GetName() == name) return i;
        return -1;
    }

    void Select(int index) {
        const HWND tree = AppState().tree;
        // A fatal assertion in Select ends only Select, not the calling test.
        HTREEITEM node = FindNodeOf(tree, TreeView_GetRoot(tree), index);
        ASSERT_NE(node, nullptr);
        TreeView_SelectItem(tree, node);
    }
    // Depth-first search over siblings and their children, comparing each node's lParam with the
    // wallet index.
    static HTREEITEM FindNodeOf(HWND tree, HTREEITEM node, int index) {
        for (; node; node = TreeView_GetNextSibling(tree, node)) {
            TVITEMW item{};
            item.mask = TVIF_PARAM;
            item.hItem = node;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            if (item.lParam == index) return node;
            if (HTREEITEM below = FindNodeOf(tree, TreeView_GetChild(tree, node), index)) return below;
        }
        return nullptr;
    }

    // Fills the Export dialog and presses OK.
    DialogDriver::Handler FillExport(int items, bool firstOption) {
        return [this, items, firstOption](HWND dialog) {
            // Any other dialog, such as the form dialog in the forms test, is left alone.
            if (!GetDlgItem(dialog, IDC_EXPORT_ITEMS)) return;
            ChooseValue(dialog, IDC_EXPORT_ITEMS, items);
            CheckDlgButton(dialog, IDC_EXPORT_FIRST_OPTION, firstOption ? BST_CHECKED : BST_UNCHECKED);
            SetDlgItemTextW(dialog, IDC_EXPORT_FOLDER, out_.Root().wstring().c_str());
            // Posted, so OK is pressed only after the dialog has finished initialising.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
    }

    FixedClock clock_{MakeTime(2026, 12, 5, 14, 7, 9)};
    TempDir dir_;
    TempDir out_;
    // dir_ is declared before path_, so it exists when path_ is initialised.
    std::u16string path_ = dir_.Path(u"exchange.ql5");
    std::unique_ptr<DialogDriver> driver_;
};

// The dialog's folder export is byte for byte what the text export writes for those options.
TEST_F(ExchangeDialogsTest, AFolderExportedThroughTheDialogIsTheTextExport) {
    DialogDriver& driver = Driver(FillExport(EXPORT_FOLDER, false));
    driver.messageBoxAnswer = IDNO;  // do not open the file
    const int banks = IndexOf(u"Banks");
    Select(banks);
    Post(IDM_EXPORT);
    EXPECT_FALSE(driver.safetyNetUsed);
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    // The single box joins two strings with a blank line between them.
    EXPECT_EQ(driver.messageBoxes[0].text, English(22146) + L"\n\n" + English(22147));

    // The file is expected in an "exchange" subfolder of out_, with a name that ends in the fixed
    // clock's day.
    const auto written = out_.Root() / "exchange" / "Banks_05122026.txt";
    const std::string bytes = FileBytes(written);
    ASSERT_FALSE(bytes.empty());
    // The reference export is written to a separate folder with the same options, so only the
    // options decide the bytes compared.
    TempDir reference;
    ExportOptions options;
    options.selectionKind = SELECTION_FOLDER;
    options.items = EXPORT_FOLDER;
    options.selected = banks;
    options.folder = reference.Root().u16string();
    const TextExportResult expected = WriteTextExport(AppWallet(), options);
    ASSERT_EQ(expected.cards, 1);
    std::string expectedBytes = FileBytes(std::filesystem::path(expected.path));
    EXPECT_EQ(bytes, expectedBytes);
    // The PIN stays masked without the choice.
    const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_NE(text.find(u"PIN: ********"), std::u16string::npos);
}

TEST_F(ExchangeDialogsTest, AnExportThatCannotBeWrittenSaysSo) {
    // Only the folder is filled in, so every other export option keeps its default.
    DialogDriver& driver = Driver([](HWND dialog) {
        if (!GetDlgItem(dialog, IDC_EXPORT_ITEMS)) return;
        SetDlgItemTextW(dialog, IDC_EXPORT_FOLDER, L"Q:\\no\\such\\drive");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // A card is selected here, unlike the folder in the previous test.
    Select(IndexOf(u"Visa"));
    Post(IDM_EXPORT);
    EXPECT_FALSE(driver.safetyNetUsed);
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    // Exactly one box is expected: the error, with no question after it.
    EXPECT_EQ(driver.messageBoxes[0].text, English(22065));
}

// A card exported as a custom form without data, then imported from the forms folder's Import
// dialog: the form arrives with its field names and no values.
TEST_F(ExchangeDialogsTest, AFormExportedWithoutDataIsImportedIntoTheFormsFolder) {
    std::vector<std::wstring> formTitles;
    // One handler serves all three dialogs, telling them apart by the controls they hold.
    DialogDriver& driver = Driver([&](HWND dialog) {
        if (GetDlgItem(dialog, IDC_EXPORT_ITEMS)) return FillExport(EXPORT_CARD_AS_FORM, true)(dialog);
        if (GetDlgItem(dialog, IDC_FORM_AUTHOR)) {
            formTitles.push_back(WindowText(dialog));
            SetDlgItemTextW(dialog, IDC_FORM_DESCRIPTION, L"A bank card");
            SetDlgItemTextW(dialog, IDC_FORM_AUTHOR, L"Ada");
            // The button is pressed by its numeric id, as a posted click like the others.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(814, BN_CLICKED), 0);
        } else if (GetDlgItem(dialog, IDC_IMPORT_FROM_FILE)) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_IMPORT_FROM_FILE, BN_CLICKED), 0);
        }
    });
    // IDYES answers every message box of this test, on both export and import.
    driver.messageBoxAnswer = IDYES;
    Select(IndexOf(u"Visa"));
    Post(IDM_EXPORT);
    // The form dialog opened exactly once, titled with the card's name.
    EXPECT_EQ(formTitles, (std::vector<std::wstring>{English(22100) + L": Visa"}));
    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    EXPECT_EQ(driver.messageBoxes[0].text, English(22020));
    const auto file = out_.Root() / "Visa_05122026.qlx";
    ASSERT_TRUE(std::filesystem::exists(file));

    std::vector<bool> choseForms;
    // The chooser replaces the file dialog; it records whether the forms variant was asked for and
    // always returns the exported file.
    SetImportFileChooser([&](HWND, bool forms) {
        choseForms.push_back(forms);
        return file.u16string();
    });
    Select(AppWallet().FormsFolderIndex());
    Post(IDM_IMPORT_FORM);
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(choseForms, std::vector<bool>{true});
    ASSERT_EQ(driver.messageBoxes.size(), 2u);
    // rfind at position 0 is a starts-with check.
    EXPECT_EQ(driver.messageBoxes[1].text.rfind(English(22025), 0), 0u);
    EXPECT_NE(driver.messageBoxes[1].text.find(L"Ada"), std::wstring::npos);

    // The changes are written to disk first; a second wallet then opens the file read-only to
    // check what was stored.
    ASSERT_EQ(AppWallet().FlushWallet(), CLOSE_OK);
    Wallet disk;
    ASSERT_EQ(disk.OpenWallet(path_, u"2468", true), OPEN_OK);
    const ItemId forms = disk.ItemAt(disk.FormsFolderIndex())->Id();
    int imported = -1;
    for (int i = 0; i < disk.ItemCount(); ++i)
        if (disk.ItemAt(i)->ParentId() == forms && disk.ItemAt(i)->GetName() == u"Visa") imported = i;
    ASSERT_GE(imported, 0);
    auto card = disk.LoadCardAt(imported);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->FieldCount(), 2);
    EXPECT_EQ(card->FieldAt(0)->Name(), u"Number");
    EXPECT_EQ(card->FieldAt(0)->Value(), u"");
    EXPECT_EQ(card->FieldAt(1)->Value(), u"");
    // The new form is shown and selected in the tree.
    EXPECT_NE(FindNodeOf(AppState().tree, TreeView_GetRoot(AppState().tree), imported), nullptr);
}

// Eleven card rows: Yes, No, Yes, Yes, then at the fifth card "import all" - the rest come
// without a question.
TEST_F(ExchangeDialogsTest, ATableImportedWithImportAllLandsInANewFolder) {
    // A header row and eleven tab-separated rows, with each password in double quotes.
    std::u16string table = u"Card Name\tUser\tPassword\r\n";
    for (int i = 1; i <= 11; ++i) {
        const std::string digits = std::to_string(i);
        const std::u16string n(digits.begin(), digits.end());
        table += u"c" + n + u"\tuser" + n + u"\t\"pw" + n + u"\"\r\n";
    }
    const std::u16string tablePath = out_.Path(u"table.txt");
    {
        std::ofstream file(std::filesystem::path(tablePath), std::ios::binary);
        // A UTF-16 little-endian byte order mark, followed by the raw char16_t data.
        file.write("\xFF\xFE", 2);
        file.write(reinterpret_cast<const char*>(table.data()), table.size() * 2);
    }
    // An empty path is returned whenever the forms chooser is asked for.
    SetImportFileChooser([&](HWND, bool forms) { return forms ? u"" : tablePath; });
    std::vector<int> rowAnswers{IDYES, IDNO, IDYES, IDYES};
    size_t asked = 0;
    DialogDriver& driver = Driver();
    driver.answerFor = [&](const std::wstring& text) {
        if (text == English(22074)) return IDYES;
        // Prompts are answered in order from rowAnswers; asked stops at 4, and any prompt after
        // that gets IDCANCEL without being counted.
        if (text.rfind(English(22072), 0) == 0) return asked < rowAnswers.size() ? rowAnswers[asked++] : IDCANCEL;
        return IDYES;  // the table question and the final message
    };
    Select(IndexOf(u"Banks"));
    Post(IDM_IMPORT);  // asks 22040 first: answered Yes
    EXPECT_FALSE(driver.safetyNetUsed);
    EXPECT_EQ(asked, 4u);
    EXPECT_EQ(driver.messageBoxes.front().text, English(22040));
    EXPECT_EQ(driver.messageBoxes.back().text, English(22075));

    ASSERT_EQ(AppWallet().FlushWallet(), CLOSE_OK);
    Wallet disk;
    ASSERT_EQ(disk.OpenWallet(path_, u"2468", true), OPEN_OK);
    std::vector<std::u16string> names;
    int folder = -1;
    int third = -1;
    // The folder is found at depth 0 and must come before its children in the tree order, since
    // children are matched against it.
    for (const TreeEntry& e : WalletTreeOrder(disk)) {
        const ItemHeader* item = disk.ItemAt(e.index);
        if (e.depth == 0 && item->GetName().rfind(EnglishString(22041), 0) == 0) {
            folder = e.index;
        } else if (folder >= 0 && e.depth == 1 && item->ParentId() == disk.ItemAt(folder)->Id()) {
            names.push_back(item->GetName());
        }
        if (item->GetName() == u"c3") third = e.index;
    }
    // Sorted as strings, so c10 and c11 come before c3; c2 is missing because its row was answered
    // No.
    std::sort(names.begin(), names.end());
    ASSERT_GE(folder, 0);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"c1", u"c10", u"c11", u"c3", u"c4", u"c5",
                                                  u"c6", u"c7", u"c8", u"c9"}));
    // third is searched across all items, not only inside the new folder.
    auto card = disk.LoadCardAt(third);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->FieldCount(), 2);
    EXPECT_EQ(card->FieldAt(1)->Name(), u"Password");
    EXPECT_EQ(card->FieldAt(1)->Value(), u"pw3");  // the quotes are taken off
    // The new folder is in the tree.
    EXPECT_NE(FindNodeOf(AppState().tree, TreeView_GetRoot(AppState().tree), folder), nullptr);
}

}  // namespace
}  // namespace ql::win32
