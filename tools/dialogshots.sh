#!/usr/bin/env bash
# Saves PNGs of the password dialogs and the language chooser, in English and German, under
# build/screenshots/ (build the windows tree first).
#   tools/dialogshots.sh [DIALOG[:LANGUAGE]...]   e.g. pinpad:0407 (default: all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/windows/qldialogpreview.exe"
[ -f "$exe" ] || { echo "dialogshots.sh: build the windows tree first" >&2; exit 1; }
out="$root/build/screenshots"
mkdir -p "$out"
shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(pinpad newpassword changepassword language
                                  pinpad:0407 newpassword:0407)
saved_display=${DISPLAY:-}
unset DISPLAY   # a private virtual display, so the picture shows only the dialog
. "$root/tools/wine-session.sh"
wine_start
for shot in "${shots[@]}"; do
    dialog=${shot%%:*}
    language=0409
    [ "$shot" = "$dialog" ] || language=${shot#*:}
    png="$out/dialog-$dialog-$language.png"
    QL_AUTOCLOSE_MS=4000 wine "$exe" "$dialog" "$language" >/dev/null 2>&1 &
    app=$!
    sleep "${QL_SHOT_DELAY:-2}"
    # Dialogs are centred on the 1024x768 screen.
    /usr/bin/import -window root -crop 480x400+272+184 +repage "$png"
    wait $app || true
    echo "screenshot: $png"
done
wine_stop
[ -n "$saved_display" ] && export DISPLAY=$saved_display
exit 0
