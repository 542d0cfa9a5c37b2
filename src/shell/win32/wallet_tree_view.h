// The main window's tree of folders and cards: its creation and its filling from the wallet.
#pragma once

#include <windows.h>

namespace ql {
class Wallet;
}

namespace ql::win32 {

inline constexpr wchar_t kWalletTreeName[] = L"WalletView.QL5";

// Creates the tree as a child of the main window (control id 1000); with `lines`, connecting
// lines are drawn between the nodes. Null on failure.
HWND CreateWalletTree(HWND mainWindow, HINSTANCE instance, bool lines);

// Replaces the tree's nodes by the wallet's live folders and cards, nested and in tree order.
// Each node's parameter is the item's index in the wallet.
void FillWalletTree(HWND tree, const Wallet& wallet);

void EmptyWalletTree(HWND tree);

// Selects the first top-level node, if there is one.
void SelectFirstNode(HWND tree);

}  // namespace ql::win32
