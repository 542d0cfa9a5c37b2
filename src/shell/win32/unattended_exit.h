// For screenshots and unattended runs: when the environment variable QL_AUTOCLOSE_MS holds a
// number of milliseconds, the program ends by itself after that time. Dialogs open at that
// moment (a language chooser, a message box, the Open dialog) are cancelled first, so that no
// modal window can hold the run; then the main window gets the Exit command, as if the user
// chose it, and shuts down in the usual order.
#pragma once

namespace ql::win32 {

class UnattendedExit {
  public:
    UnattendedExit();  // starts the timer when the variable is set
    ~UnattendedExit();
    UnattendedExit(const UnattendedExit&) = delete;
    UnattendedExit& operator=(const UnattendedExit&) = delete;
};

}  // namespace ql::win32
