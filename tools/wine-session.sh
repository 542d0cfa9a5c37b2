# Source this file: a private 32-bit Wine prefix under the build folder, a virtual display
# when none is there, and a persistent wineserver for fast test starts.
#   . tools/wine-session.sh; wine_start; ...; wine_stop
: "${QL_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
: "${WINEPREFIX:=$QL_ROOT/build/wineprefix}"
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

wine_start() {
    if [ -z "${DISPLAY:-}" ]; then
        local displayfile
        displayfile=$(mktemp)
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
        QL_XVFB_PID=$!
        for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
        export DISPLAY=":$(cat "$displayfile")"
        rm -f "$displayfile"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine: creating the prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 </dev/null
        cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
        # A virtual desktop: without a window manager every hidden window costs seconds.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        # A crash ends the process instead of waiting in the debugger.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wineserver -k; wineserver -w
    fi
    [ -f "$WINEPREFIX/keepalive.exe" ] ||
        i686-w64-mingw32-gcc -O2 -s -mwindows "$QL_ROOT/tools/keepalive.c" -o "$WINEPREFIX/keepalive.exe"
    wineserver -p
    wine wineboot >/dev/null 2>&1 </dev/null
    wine "$WINEPREFIX/keepalive.exe" >/dev/null 2>&1 </dev/null &
}

wine_stop() {
    wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
    if [ -n "${QL_XVFB_PID:-}" ]; then
        kill "$QL_XVFB_PID" 2>/dev/null; wait "$QL_XVFB_PID" 2>/dev/null
        unset QL_XVFB_PID DISPLAY
    fi
}
