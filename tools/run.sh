#!/usr/bin/env bash
# Sets up, builds and starts the application under Wine. Without a display it runs under a
# virtual one, saves a screenshot of the main window and ends the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
QL_TARGET=app "$root/tools/build.sh" windows >/tmp/ql-build-windows.log 2>&1 || { cat /tmp/ql-build-windows.log; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
    exec "$root/tools/screenshot.sh" "$root/build/screenshots/main-window.png" "$@"
fi
. "$root/tools/wine-session.sh"
wine_start
wine "$root/build/windows/kestrelqlpro5desktop.exe" "$@"
rc=$?
wine_stop
exit $rc
