#!/usr/bin/env bash
# The real program driven from another process, the way the acceptance checks drive it: it runs
# on a scratch wallet, qlpostcommand finds tree nodes by their item values, posts command ids as
# WM_COMMAND to the main window and answers the dialogs by posting to them; after the program has
# ended, qlwallet reads the wallet back.
#   outside_commands_test.sh BUILD_DIR ROOT   (the Windows tree; runs its own Wine session when
#                                             none is running)
set -uo pipefail
build=$(cd "${1:?usage: outside_commands_test.sh BUILD_DIR ROOT}" && pwd)
root=$(cd "${2:?}" && pwd)
. "$root/tools/wine-session.sh"
own_session=
if [ -z "${DISPLAY:-}" ]; then
    wine_start >/dev/null
    own_session=1
fi
scratch=$(mktemp -d)
program_pid=
settings_key='HKCU\SOFTWARE\Kestrelwright\Quiverleaf Pro 5'
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    wine reg delete "$settings_key" /f >/dev/null 2>&1
    rm -rf "$scratch"
    [ -n "$own_session" ] && wine_stop
}
trap finish EXIT
cd "$scratch"

failures=0
check() { # check DESCRIPTION EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then echo "ok: $1"; return; fi
    echo "FAILED: $1"; echo "  expected: $2"; echo "  actual:   $3"
    failures=$((failures + 1))
}
q() { wine "$build/qlwallet.exe" "$@" 2>&1 | tr -d '\r'; }
# post ACTION...: one qlpostcommand run; a failed one is counted (also inside "$(...)").
post() {
    local out rc
    out=$(wine "$build/qlpostcommand.exe" "$@" 2>&1)
    rc=$?
    [ -n "$out" ] && printf '%s\n' "$out" | tr -d '\r'
    [ $rc -eq 0 ] || echo "qlpostcommand $*" >>"$scratch/failed-steps"
    return $rc
}
# value NAME: the item value of the tree node showing NAME.
value() { post nodes | awk -F '\t' -v n="$1" '{ t = $2; sub(/^ +/, "", t) } t == n { print $1; exit }'; }

# A later run in English: no language chooser, no welcome.
wine reg add "$settings_key" /v LangPref /t REG_DWORD /d 1033 /f >/dev/null 2>&1
wine reg add "$settings_key" /v Version /t REG_DWORD /d 507 /f >/dev/null 2>&1
wine reg add "$settings_key" /v Count /t REG_DWORD /d 1 /f >/dev/null 2>&1

q create w.ql5 --no-password >/dev/null
q mkdir w.ql5 Home >/dev/null
q mkdir w.ql5 Work >/dev/null
q add w.ql5 Home --name Locker --field 1:Code=42 >/dev/null
q add w.ql5 Home --name Bike --field 1:Frame=7 >/dev/null

wine "$build/kestrelqlpro5desktop.exe" "$(winepath -w "$scratch/w.ql5")" >/dev/null 2>&1 &
program_pid=$!
post wait || { echo "FAILED: the program showed no tree"; exit 1; }

# New Folder in Work: the folder properties dialog gets its name and OK.
post select "$(value Work)"
post command 822
post dialog-set 1001 Projects
post answer 1
# Cut the locker and paste it into Work.
post select "$(value Locker)"
post command 825
post select "$(value Work)"
post command 828
# The locker becomes a favourite.
post select "$(value Locker)"
post command 832
# The bike is deleted, its question answered Yes.
post select "$(value Bike)"
post command 805
post answer 6
# The favourite's shortcut comes first, under the favourites root.
check "the tree shows the new folder and the favourite" "Locker|Projects|Locker" \
    "$(post nodes | cut -f 2 | sed 's/^ *//' | grep -E '^(Projects|Locker)$' | paste -sd '|')"

post command 802
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program_pid" 2>/dev/null; then echo "FAILED: the program did not end on Exit"; exit 1; fi
wait "$program_pid"
check "the program ended normally" 0 $?
program_pid=

check "folders, the cut and paste and the delete reached the wallet" \
    "Home/|Work/|  Projects/|  Locker|My Forms/" "$(q ls w.ql5 | paste -sd '|')"
check "the locker is a favourite" "Locker" "$(q fav w.ql5 ls | awk '{ print $2 }')"

if [ -s "$scratch/failed-steps" ]; then
    echo "FAILED: these steps found no window, node or dialog:"; cat "$scratch/failed-steps"
    failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "all outside checks passed"
exit $((failures > 0))
