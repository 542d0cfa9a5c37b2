/* Posts WM_COMMAND with a command id to the first top-level window of a class, or to the
 * first dialog of a caption, from outside its process:
 *   post_command.exe CLASS|-dialog CAPTION COMMAND */
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) return 2;
    HWND window = argc == 4 ? FindWindowW(L"#32770", argv[2]) : FindWindowW(argv[1], NULL);
    if (!window) return 1;
    const int command = _wtoi(argv[argc - 1]);
    return PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0) ? 0 : 1;
}
