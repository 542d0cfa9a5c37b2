#!/usr/bin/env bash
# The installer and the portable zip, under Wine, in a fresh prefix of their own:
# a silent install puts the program, its shortcut and its uninstall entry in place; the installed
# program starts, registers its file types and ends normally; a silent uninstall removes all of
# it and leaves the user's wallets alone; the zip unpacks and runs from any folder.
#   installer_test.sh DIST_DIR ROOT
set -uo pipefail
dist=$(cd "${1:?usage: installer_test.sh DIST_DIR ROOT}" && pwd)
root=$(cd "${2:?}" && pwd)
failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix"
. "$root/tools/wine-session.sh"
trap 'wineserver -k 2>/dev/null; wine_stop; rm -rf "$scratch"' EXIT
wine_start >/dev/null

c="$WINEPREFIX/drive_c"
program="$c/Program Files/Kestrelwright/Quiverleaf Pro 5"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quiverleaf Pro 5"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuiverleafPro5'
settings_key='HKCU\SOFTWARE\Kestrelwright\Quiverleaf Pro 5'
documents=$(ls -d "$c/users/"*/Documents | grep -v Public | head -n 1)

# A later run in English: no language chooser, no welcome message.
prepare_settings() {
    wine reg add "$settings_key" /v LangPref /t REG_DWORD /d 1033 /f >/dev/null 2>&1
    wine reg add "$settings_key" /v Version /t REG_DWORD /d 507 /f >/dev/null 2>&1
}
# reg_value KEY NAME: the value's data; an empty NAME reads the key's default value.
reg_value() {
    local which=(/v "$2") name=$2
    [ -z "$2" ] && which=(/ve) name="(Default)"
    wine reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' |
        awk -v n="$name" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

wine "$dist/QuiverleafPro5-Setup.exe" /S >/dev/null 2>&1
for f in kestrelqlpro5desktop.exe kestrelqlpro5desktop.exe.0409.mui kestrelqlpro5desktop.exe.0407.mui \
         QuiverleafPro_2005.htm QuiverleafPro_2005.0407.htm "Samples/My Sample Wallet.ql5" Uninstall.exe; do
    check "installed $f" test -f "$program/$f"
done
check "Start menu shortcut" test -f "$menu/Quiverleaf Pro 5.lnk"
check "uninstall entry" test "$(reg_value "$uninstall_key" DisplayName)" = "Quiverleaf Pro 5"

prepare_settings
QL_AUTOCLOSE_MS=3000 wine "C:\\Program Files\\Kestrelwright\\Quiverleaf Pro 5\\kestrelqlpro5desktop.exe" >/dev/null 2>&1
check "the installed program ends normally" test $? -eq 0
check "its first run registered the wallet type" test "$(reg_value 'HKCR\.ql5' "")" = QuiverleafPro5Document
check "its last wallet is the installed sample" \
    test "$(reg_value "$settings_key" MRU)" = 'C:\Program Files\Kestrelwright\Quiverleaf Pro 5\Samples\My Sample Wallet.ql5'

cp "$program/Samples/My Sample Wallet.ql5" "$documents/Mine.ql5"
wine "C:\\Program Files\\Kestrelwright\\Quiverleaf Pro 5\\Uninstall.exe" /S >/dev/null 2>&1
# The uninstaller runs from a copy of itself in the temporary folder: wait for it to finish
# (removing the uninstall entry is its last step).
for _ in $(seq 150); do
    wine reg query "$uninstall_key" >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 1
check "program folder removed" test ! -d "$program"
check "Start menu folder removed" test ! -d "$menu"
check "uninstall entry removed" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "wallet type removed" bash -c "! wine reg query 'HKCR\\.ql5' >/dev/null 2>&1"
check "form type removed" bash -c "! wine reg query 'HKCR\\QuiverleafPro5Form' >/dev/null 2>&1"
check "the user's wallet stays" test -f "$documents/Mine.ql5"

unzip -q "$dist/QuiverleafPro5-Portable.zip" -d "$c/portable"
wine reg delete "$settings_key" /f >/dev/null 2>&1
prepare_settings
QL_AUTOCLOSE_MS=3000 wine "C:\\portable\\Quiverleaf Pro 5\\kestrelqlpro5desktop.exe" >/dev/null 2>&1
check "the program from the zip ends normally" test $? -eq 0
check "and found its language module and sample wallet" \
    test "$(reg_value "$settings_key" MRU)" = 'C:\portable\Quiverleaf Pro 5\Samples\My Sample Wallet.ql5'

echo "installer: $failures failed"
[ "$failures" -eq 0 ]
