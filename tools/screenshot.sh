#!/usr/bin/env bash
# Runs the application under a virtual display and saves a PNG of the screen with its windows.
#   tools/screenshot.sh [OUT.png] [WALLET]
# QL_LANGPREF chooses the settings the run starts from: a language id such as 0409 (the
# default) or 0407 for a later run in that language, or "first" for a first run, which begins
# with the language chooser and the welcome message.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots/main-window.png}
shift || true
mkdir -p "$(dirname "$out")"
exe="$root/build/windows/kestrelqlpro5desktop.exe"
[ -f "$exe" ] || { echo "screenshot.sh: build the windows tree first" >&2; exit 1; }
saved_display=${DISPLAY:-}
unset DISPLAY   # always a private virtual display, so the picture shows only this program
. "$root/tools/wine-session.sh"
wine_start
key='HKCU\SOFTWARE\Kestrelwright\Quiverleaf Pro 5'
langpref=${QL_LANGPREF:-0409}
if [ "$langpref" = first ]; then
    wine reg delete "$key" /f >/dev/null 2>&1 || true
else
    while read -r name number; do
        wine reg add "$key" /v "$name" /t REG_DWORD /d "$number" /f >/dev/null 2>&1
    done <<<"LangPref $((16#$langpref))
Version 507
Count 1"
fi
QL_AUTOCLOSE_MS=${QL_AUTOCLOSE_MS:-6000} wine "$exe" "$@" >/dev/null 2>&1 &
app=$!
sleep "${QL_SHOT_DELAY:-4}"
# The whole screen: start-up dialogs are centred on it.
/usr/bin/import -window root "$out"
wait $app || true
wine_stop
[ -n "$saved_display" ] && export DISPLAY=$saved_display
echo "screenshot: $out"
