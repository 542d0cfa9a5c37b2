/*
 * Program entry: passes the instance and the full command line to RunApplication.
 */
#include <windows.h>

#include "shell/win32/app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return ql::win32::RunApplication(instance, GetCommandLineW());
}
