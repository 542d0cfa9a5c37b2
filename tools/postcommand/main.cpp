// qlpostcommand: drives the running program from another process, as a user's tools would:
// command ids posted as WM_COMMAND, tree nodes found by their item values, dialogs answered by
// posting to them and control texts read with WM_GETTEXT. One action per run:
//   qlpostcommand wait                  until the main window shows a filled tree
//   qlpostcommand nodes                 every tree node as "VALUE<TAB>TEXT", in tree order
//   qlpostcommand select VALUE          selects the node whose item value is VALUE
//   qlpostcommand selected              the selected node's item value
//   qlpostcommand command ID            posts WM_COMMAND ID to the main window
//   qlpostcommand dialog-text ID        the text of control ID of the program's open dialog
//   qlpostcommand dialog-set ID TEXT    sets that text
//   qlpostcommand answer ID             posts WM_COMMAND ID to the open dialog or message box
//                                        and waits until it is gone
// Exit status 0 on success, 1 when a window or node was not found in time, 2 on bad usage.
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kMainClass[] = L"Kestrel Quiverleaf Pro 2005";
constexpr int kTreeId = 1000;
constexpr int kWaitMs = 20000;
constexpr int kStepMs = 100;

HWND MainWindow() { return FindWindowW(kMainClass, nullptr); }
HWND Tree() { return GetDlgItem(MainWindow(), kTreeId); }

// Waits until the program's thread has handled what was posted before (a sent message is
// answered only between the handlers of posted ones).
void Settle() {
    for (int i = 0; i < 3; ++i) {
        Sleep(150);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &ignored);
    }
}

// A TVITEMW with room for the text in the program's own memory: the tree reads and writes it
// there, and it is copied back here.
class RemoteItem {
  public:
    explicit RemoteItem(HWND tree) {
        DWORD pid = 0;
        GetWindowThreadProcessId(tree, &pid);
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process_) {
            memory_ = static_cast<BYTE*>(
                VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        }
    }
    ~RemoteItem() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    bool Ready() const { return memory_ != nullptr; }

    // The node's item value and text; false when the tree does not answer.
    bool Read(HWND tree, HTREEITEM node, LPARAM& value, std::wstring& text) {
        TVITEMW item{};
        item.mask = TVIF_PARAM | TVIF_TEXT | TVIF_HANDLE;
        item.hItem = node;
        item.pszText = reinterpret_cast<wchar_t*>(memory_ + sizeof(TVITEMW));
        item.cchTextMax = kTextChars;
        if (!WriteProcessMemory(process_, memory_, &item, sizeof(item), nullptr)) return false;
        if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory_))) return false;
        wchar_t buffer[kTextChars] = {};
        if (!ReadProcessMemory(process_, memory_, &item, sizeof(item), nullptr) ||
            !ReadProcessMemory(process_, memory_ + sizeof(TVITEMW), buffer, sizeof(buffer),
                               nullptr))
            return false;
        buffer[kTextChars - 1] = 0;
        value = item.lParam;
        text = buffer;
        return true;
    }

  private:
    static constexpr int kTextChars = 512;
    static constexpr SIZE_T kSize = sizeof(TVITEMW) + kTextChars * sizeof(wchar_t);
    HANDLE process_ = nullptr;
    BYTE* memory_ = nullptr;
};

struct Node {
    HTREEITEM handle;
    LPARAM value;
    std::wstring text;
    int depth;
};

HTREEITEM Next(HWND tree, HTREEITEM node, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(node)));
}

void Collect(HWND tree, RemoteItem& remote, HTREEITEM node, int depth, std::vector<Node>& out) {
    for (; node; node = Next(tree, node, TVGN_NEXT)) {
        Node n{node, 0, {}, depth};
        if (!remote.Read(tree, node, n.value, n.text)) continue;
        out.push_back(n);
        Collect(tree, remote, Next(tree, node, TVGN_CHILD), depth + 1, out);
    }
}

std::vector<Node> AllNodes() {
    std::vector<Node> nodes;
    HWND tree = Tree();
    if (!tree) return nodes;
    RemoteItem remote(tree);
    if (remote.Ready()) Collect(tree, remote, Next(tree, nullptr, TVGN_ROOT), 0, nodes);
    return nodes;
}

struct DialogSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND w, LPARAM p) {
    auto* search = reinterpret_cast<DialogSearch*>(p);
    wchar_t name[16] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    GetClassNameW(w, name, 16);
    if (pid == search->pid && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(w) &&
        IsWindowEnabled(w)) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

// The program's enabled, visible dialog or message box (class "#32770"), or null.
HWND OpenDialog() {
    DialogSearch search{0, nullptr};
    GetWindowThreadProcessId(MainWindow(), &search.pid);
    if (!search.pid) return nullptr;
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <typename Test>
bool WaitFor(Test test) {
    for (int waited = 0; waited < kWaitMs; waited += kStepMs) {
        if (test()) return true;
        Sleep(kStepMs);
    }
    return test();
}

std::string Utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring WindowText(HWND w) {
    wchar_t buffer[1024] = {};
    SendMessageW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

int Fail(const char* what) {
    std::fprintf(stderr, "qlpostcommand: %s\n", what);
    return 1;
}

int Wait() {
    if (!WaitFor([] { return MainWindow() && !AllNodes().empty(); }))
        return Fail("no main window with a filled tree");
    Settle();
    return 0;
}

int Nodes() {
    for (const Node& n : AllNodes()) {
        std::printf("%ld\t%*s%s\n", static_cast<long>(n.value), n.depth * 2, "",
                    Utf8(n.text).c_str());
    }
    return 0;
}

int Select(LPARAM value) {
    for (const Node& n : AllNodes()) {
        if (n.value != value) continue;
        SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(n.handle));
        return 0;
    }
    return Fail("no node with that item value");
}

int Selected() {
    HTREEITEM selected = Next(Tree(), nullptr, TVGN_CARET);
    for (const Node& n : AllNodes()) {
        if (n.handle == selected) {
            std::printf("%ld\n", static_cast<long>(n.value));
            return 0;
        }
    }
    return Fail("no node is selected");
}

int Command(WPARAM id) {
    if (!PostMessageW(MainWindow(), WM_COMMAND, id, 0)) return Fail("no main window");
    Settle();
    return 0;
}

int DialogText(int id) {
    if (!WaitFor([] { return OpenDialog() != nullptr; })) return Fail("no dialog");
    std::printf("%s\n", Utf8(WindowText(GetDlgItem(OpenDialog(), id))).c_str());
    return 0;
}

int DialogSet(int id, const wchar_t* text) {
    if (!WaitFor([] { return OpenDialog() != nullptr; })) return Fail("no dialog");
    HWND control = GetDlgItem(OpenDialog(), id);
    if (!control) return Fail("no such control");
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return 0;
}

int Answer(WPARAM id) {
    if (!WaitFor([] { return OpenDialog() != nullptr; })) return Fail("no dialog");
    HWND dialog = OpenDialog();
    PostMessageW(dialog, WM_COMMAND, id, 0);
    if (!WaitFor([dialog] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }))
        return Fail("the dialog stayed open");
    Settle();
    return 0;
}

int Usage() {
    std::fputs(
        "usage: qlpostcommand wait|nodes|selected|select VALUE|command ID|dialog-text ID|"
        "dialog-set ID TEXT|answer ID\n",
        stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    const std::wstring action = argv[1];
    const long number = argc > 2 ? std::wcstol(argv[2], nullptr, 0) : 0;
    if (action == L"wait") return Wait();
    if (action == L"nodes") return Nodes();
    if (action == L"selected") return Selected();
    if (argc < 3) return Usage();
    if (action == L"select") return Select(static_cast<LPARAM>(number));
    if (action == L"command") return Command(static_cast<WPARAM>(number));
    if (action == L"dialog-text") return DialogText(static_cast<int>(number));
    if (action == L"answer") return Answer(static_cast<WPARAM>(number));
    if (action == L"dialog-set" && argc > 3) return DialogSet(static_cast<int>(number), argv[3]);
    return Usage();
}
