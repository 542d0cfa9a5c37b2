/*
 * Subclasses the find box edit so it clears its prompt on focus, hands Enter to the main window
 * and Down to the tree. RunFindBox reads the box and lets InterpretFindText choose between a
 * search, a too-short warning or a hidden command. A search fills the wallet's results and shows
 * the search root in the tree; a hidden command is passed to the hidden command runner.
 * InstallFindBox sets command hooks so both Go commands run it.
 */
#include "shell/win32/find_box.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

#include "resource.h"
#include "shell/command_flags.h"
#include "shell/find_text.h"
#include "shell/win32/app_state.h"
#include "shell/win32/command_seams.h"
#include "shell/win32/hidden_commands.h"
#include "shell/win32/tree_nodes.h"
#include "shell/win32/ui_strings.h"
#include "store/wallet.h"

namespace ql::win32 {
namespace {

constexpr int kStringInformationCaption = 20001;
constexpr int kStringFindPrompt = 20100;
constexpr int kStringTooShort = 22007;
constexpr int kStringNothingFound = 22155;
constexpr UINT_PTR kFindBoxSubclass = 2000;

// Reads the whole text into a buffer one larger than its length, then trims it to the characters
// copied.
std::wstring BoxText(HWND box) {
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), length + 1)));
    return text;
}

// A box still showing the prompt text, compared without regard to case, is emptied before typing;
// the caret then goes to the end.
void OnBoxFocus(HWND box) {
    const std::wstring text = BoxText(box);
    if (!text.empty() && lstrcmpiW(text.c_str(), LoadUiString(kStringFindPrompt)) == 0)
        SetWindowTextW(box, L"");
    const int length = GetWindowTextLengthW(box);
    SendMessageW(box, EM_SETSEL, length, length);
}

LRESULT CALLBACK FindBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
    switch (message) {
        // The edit's own focus handling runs first, so the prompt is removed after the edit has
        // taken focus.
        case WM_SETFOCUS: {
            const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
            OnBoxFocus(box);
            return result;
        }
        case WM_KEYDOWN:
            if (wParam == VK_DOWN) {
                if (AppState().tree) SetFocus(AppState().tree);
                return 0;
            }
            if (wParam == VK_RETURN) {
                // Posted rather than run here, so the search starts after this key message has
                // been handled.
                PostMessageW(AppState().mainWindow, WM_FIND_NOW, 0, 0);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r') return 0;  // handled at key down; no beep
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(box, FindBoxProc, kFindBoxSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// Shows an information message, then returns focus to the box so the user can retype.
void BackToBox(HWND mainWindow, int textId) {
    UiMessageBox(mainWindow, textId, kStringInformationCaption, MB_OK | MB_ICONINFORMATION);
    if (AppState().findBox) SetFocus(AppState().findBox);
}

// A closed wallet gives an empty result list instead of a search. The tree's search root is
// rebuilt before the count is checked, so old hits vanish even when nothing is found. When there
// are hits, the root is selected and the tree takes focus.
void RunSearch(HWND mainWindow, const std::u16string& text) {
    Wallet& wallet = AppWallet();
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
    if (wallet.IsOpen()) {
        wallet.SearchWallet(text, true, true);
    } else {
        wallet.SetSearchResults({});
    }
    SetCursor(previous);
    const HWND tree = AppState().tree;
    if (tree) RebuildSearchRoot(tree, wallet, true);
    if (wallet.SearchResultCount() == 0) return BackToBox(mainWindow, kStringNothingFound);
    if (!tree) return;
    if (HTREEITEM root = RootNode(tree, kSearchRootParam)) TreeView_SelectItem(tree, root);
    SetFocus(tree);
}

}  // namespace

// The hooks are set even without a find box; RunFindBox then works on empty text.
void InstallFindBox() {
    if (AppState().findBox)
        SetWindowSubclass(AppState().findBox, FindBoxProc, kFindBoxSubclass, 0);
    SetCommandHook(IDM_GO, [](HWND mainWindow, int) { RunFindBox(mainWindow); });
    SetCommandHook(IDM_GO_KEY, [](HWND mainWindow, int) { RunFindBox(mainWindow); });
}

void RunFindBox(HWND mainWindow) {
    const HWND box = AppState().findBox;
    const std::wstring wide = box ? BoxText(box) : std::wstring();
    const std::u16string text(wide.begin(), wide.end());
    const FindPlan plan = InterpretFindText(text);
    switch (plan.action) {
        case FIND_TOO_SHORT:
            return BackToBox(mainWindow, kStringTooShort);
        case FIND_SEARCH:
            // When the plan shortened the text, the box is updated to show the text that is
            // actually searched.
            if (plan.textCut && box)
                SetWindowTextW(box, std::wstring(plan.text.begin(), plan.text.end()).c_str());
            return RunSearch(mainWindow, plan.text);
        default:
            // Any other action goes to the hidden commands; the box is emptied only when the plan
            // asks for it.
            RunHiddenCommand(mainWindow, plan.action);
            if (plan.emptiesBox && box) SetWindowTextW(box, L"");
            return;
    }
}

}  // namespace ql::win32
