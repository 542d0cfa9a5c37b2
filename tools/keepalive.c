/* Keeps Wine's virtual desktop alive between test processes (each restart costs seconds). */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
    MSG m;
    (void)instance; (void)previous; (void)command; (void)show;
    while (GetMessageA(&m, 0, 0, 0) > 0) DispatchMessageA(&m);
    return 0;
}
