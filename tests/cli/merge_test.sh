#!/usr/bin/env bash
# End-to-end checks of "qlwallet merge" on scratch wallets.
#   merge_test.sh PATH/TO/qlwallet
set -u
Q=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
checks=0

check() {  # check DESCRIPTION EXPECTED ACTUAL
    checks=$((checks + 1))
    if [ "$2" == "$3" ]; then return; fi
    echo "FAILED: $1"; echo "  expected: $2"; echo "  actual:   $3"
    failures=$((failures + 1))
}

# Two untouched copies count 1; a folder and card new on the device come over; then nothing.
$Q create desktop.ql5 --no-password >/dev/null
cp desktop.ql5 device.ql5
check "untouched copies" "1 0" "$($Q merge desktop.ql5 device.ql5) $?"
$Q mkdir device.ql5 Home >/dev/null
$Q add device.ql5 Home --name "Door code" --field 7:PIN=2468 >/dev/null
check "a folder and a card new on the device" "2" "$($Q merge desktop.ql5 device.ql5 --policy 2)"
check "they are in the desktop wallet" "Home/|  Door code|My Forms/" "$($Q ls desktop.ql5 | paste -sd '|')"
check "merging again changes nothing" "0" "$($Q merge desktop.ql5 device.ql5)"

# Failures: a clear message, a non-zero status and both files as they were.
printf 'secret1\n' | $Q create other.ql5 >/dev/null
cp desktop.ql5 before.ql5
err=$($Q merge desktop.ql5 other.ql5 2>&1 >/dev/null); rc=$?
check "another wallet" "1 qlwallet merge: desktop.ql5 and other.ql5 are not copies of one wallet (or its password was changed on one side); neither was changed" "$rc $err"
check "the desktop wallet is unchanged" "same" "$(cmp -s desktop.ql5 before.ql5 && echo same)"
err=$($Q merge desktop.ql5 missing.ql5 2>&1 >/dev/null); rc=$?
check "a missing device copy" "1 qlwallet merge: missing.ql5: no such file" "$rc $err"
printf 'not a wallet at all, just some text' >junk.ql5
err=$($Q merge desktop.ql5 junk.ql5 2>&1 >/dev/null); rc=$?
check "a device copy that is no wallet" "1 qlwallet merge: cannot open junk.ql5: the file is not a wallet (open code 7)" "$rc $err"
check "the desktop wallet is still unchanged" "same" "$(cmp -s desktop.ql5 before.ql5 && echo same)"
$Q merge desktop.ql5 device.ql5 --policy 3 2>/dev/null
check "a policy out of range" 2 $?
$Q merge desktop.ql5 2>/dev/null
check "a missing argument" 2 $?

# A dry run tells item by item what the merge would do, with the count, and changes nothing.
$Q mkdir device.ql5 Travel >/dev/null
$Q add device.ql5 Travel --name "Passport" --field 1:Number=X123 >/dev/null
cp desktop.ql5 before.ql5
cp device.ql5 device-before.ql5
check "a dry run" "copy in|folder|Travel
copy in|card|Passport
count 2" "$($Q merge desktop.ql5 device.ql5 --dry-run | tr '\t' '|')"
check "the dry run left the desktop wallet" "same" "$(cmp -s desktop.ql5 before.ql5 && echo same)"
check "the dry run left the device copy" "same" "$(cmp -s device.ql5 device-before.ql5 && echo same)"
check "the merge then does what the dry run said" "2" "$($Q merge desktop.ql5 device.ql5)"

echo "$((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
