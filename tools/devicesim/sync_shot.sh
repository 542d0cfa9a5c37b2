#!/usr/bin/env bash
# Synchronises the real program with the device stand-in, driven from outside its process:
# starts the program under a virtual display with the stand-in as the system's rapi.dll, posts
# Synchronize Now (32778) to its main window, which shows Desk.ql5 and closes and reopens it, saves a screenshot of the status window once the
# run has ended, closes it with its button and checks the files on both sides.
#   tools/devicesim/sync_shot.sh [OUT.png]
# Needs the windows tree (the program, rapi.dll) and the native tree (qlwallet).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/screenshots/sync-status.png}
mkdir -p "$(dirname "$out")"
exe="$root/build/windows/kestrelqlpro5desktop.exe"
Q="$root/build/native/qlwallet"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
. "$root/tools/wine-session.sh"
wine_start
i686-w64-mingw32-gcc -municode -O2 -s "$root/tools/devicesim/post_command.c" -o "$work/post_command.exe"

# The device holds a copy of Home.ql5 with a new card and a wallet of its own in a subfolder;
# the computer holds Home.ql5 with a new folder and a wallet of its own.
sim="$work/sim" sync="$work/sync"
mkdir -p "$sim/device/My Documents" "$sim/device/Storage/Cards" "$sync"
$Q create "$sync/Home.ql5" --no-password >/dev/null
$Q mkdir "$sync/Home.ql5" Banks >/dev/null
cp "$sync/Home.ql5" "$sim/device/My Documents/Home.ql5"
$Q mkdir "$sim/device/My Documents/Home.ql5" Travel >/dev/null
$Q add "$sim/device/My Documents/Home.ql5" Travel --name Passport --field 1:Number=X123 >/dev/null
$Q mkdir "$sync/Home.ql5" Shopping >/dev/null
$Q create "$sync/Desk.ql5" --no-password >/dev/null
$Q create "$sim/device/Storage/Cards/Pocket.ql5" --no-password >/dev/null
printf '[Registry]\r\nAppPath=\\Program Files\\Quiverleaf\\qlpro.exe\r\n' >"$sim/devicesim.ini"

system32="$WINEPREFIX/drive_c/windows/system32"
cp "$root/build/windows/rapi.dll" "$system32/rapi.dll"
key='HKCU\SOFTWARE\Kestrelwright\Quiverleaf Pro 5'
winpath() { echo "Z:${1//\//\\}"; }
wine reg add "$key" /v LangPref /t REG_DWORD /d 1033 /f >/dev/null 2>&1
wine reg add "$key" /v Version /t REG_DWORD /d 507 /f >/dev/null 2>&1
wine reg add "$key" /v Count /t REG_DWORD /d 1 /f >/dev/null 2>&1
wine reg add "$key" /v MRU /t REG_SZ /d "$(winpath "$sync/Desk.ql5")" /f >/dev/null 2>&1
wine reg add "$key" /v Sync.Folder /t REG_SZ /d "$(winpath "$sync")" /f >/dev/null 2>&1
wine reg add "$key" /v Sync.Enabled /t REG_DWORD /d 1 /f >/dev/null 2>&1
wine reg add "$key" /v Sync.Conflicts /t REG_DWORD /d 2 /f >/dev/null 2>&1

QL_DEVICESIM="$(winpath "$sim")" QL_AUTOCLOSE_MS=40000 wine "$exe" >/dev/null 2>&1 &
app=$!
sleep 4
wine "$work/post_command.exe" "Kestrel Quiverleaf Pro 2005" 32778
sleep "${QL_SYNC_WAIT:-12}"
/usr/bin/import -window root "$out"
wine "$work/post_command.exe" -dialog "Quiverleaf Pro Synchronization Status" 1 || true
sleep 2
# The settings window and, over it, the device information window.
wine "$work/post_command.exe" "Kestrel Quiverleaf Pro 2005" 32783
sleep 4
/usr/bin/import -window root "${out%.png}-settings.png"
wine "$work/post_command.exe" -dialog "Quiverleaf Pro Synchronization Options" 1023
sleep 2
/usr/bin/import -window root "${out%.png}-device.png"
wine "$work/post_command.exe" -dialog "Device Information" 1 || true
sleep 1
wine "$work/post_command.exe" -dialog "Quiverleaf Pro Synchronization Options" 809 || true
sleep 1
wine "$work/post_command.exe" "Kestrel Quiverleaf Pro 2005" 802 || true
wait $app || true
rm -f "$system32/rapi.dll"
wine_stop

echo "screenshots: $out ${out%.png}-settings.png ${out%.png}-device.png"
echo "--- computer:"; (cd "$sync" && find . -type f | sort)
echo "--- device:"; (cd "$sim/device" && find . -type f | sort)
cmp "$sync/Home.ql5" "$sim/device/My Documents/Home.ql5" && echo "Home.ql5 is the same on both sides"
echo "--- Home.ql5 on the computer:"; $Q ls "$sync/Home.ql5"
echo "--- device calls:"; cut -f1 "$sim/calls.log" | sort | uniq -c
grep -c overlap "$sim/calls.log" || true
grep CeCreateProcess "$sim/calls.log"
