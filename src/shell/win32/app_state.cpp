/*
 * Keeps the shell's state for the whole process in function-local statics that are made on first
 * call. The wallet object inside that state is created only when AppWallet is first called.
 */
#include "shell/win32/app_state.h"

#include "store/wallet.h"

namespace ql::win32 {

// Defined here, where Wallet is a complete type, so that default_delete can run its destructor.
void WalletDeleter::operator()(Wallet* wallet) const { std::default_delete<Wallet>()(wallet); }

Wallet& AppWallet() {
    WalletOwner& wallet = AppState().wallet;
    // Made on the first call; later calls return the same object for as long as the state owns it.
    if (!wallet) wallet = WalletOwner(std::make_unique<Wallet>().release());
    return *wallet;
}

MainWindowState& AppState() {
    static MainWindowState state;
    return state;
}

HINSTANCE ResourceInstance() {
    // The instance stays null until Initialise stores it, so earlier calls use the running module.
    return AppState().instance ? AppState().instance : GetModuleHandleW(nullptr);
}

Settings& AppSettings() {
    static Settings settings;
    return settings;
}

}  // namespace ql::win32
