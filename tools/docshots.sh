#!/usr/bin/env bash
# Refreshes the pictures of the README and the help page (docs/): the main window with the
# sample wallet, and a card of it in view and edit mode. Needs the Windows tree built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs="$root/docs"
mkdir -p "$docs"
QL_SHOT_DELAY=${QL_SHOT_DELAY:-5} "$root/tools/screenshot.sh" "$root/build/screenshots/docs-main.png"
# Only the window: the plain desktop around it is trimmed away.
convert "$root/build/screenshots/docs-main.png" -fuzz 3% -trim +repage "$docs/main-window.png"

# The card pictures come from the card window's own test, which saves the screen when asked.
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
unset DISPLAY
. "$root/tools/wine-session.sh"
wine_start
(cd "$root/build/windows" && QL_CARD_SHOTS="Z:${shots//\//\\}" \
    wine ./qlwin32_tests.exe --gtest_filter='CardWindow*' >/dev/null 2>&1) || true
wine_stop
for name in card-view card-edit; do
    [ -f "$shots/$name.bmp" ] && convert "$shots/$name.bmp" "$docs/$name.png"
done
ls -l "$docs"
