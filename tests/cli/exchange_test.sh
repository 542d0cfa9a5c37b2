#!/usr/bin/env bash
# End-to-end checks of qlwallet's export, import and custom forms commands on scratch wallets.
#   exchange_test.sh PATH/TO/qlwallet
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
text() { tail -c +3 "$1" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'; }  # without the BOM
utf16() { printf '\xff\xfe'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; }
today=$(date +%d%m%Y)

$Q create w.ql5 --no-password >/dev/null
$Q mkdir w.ql5 "Banks/Online" >/dev/null
id=$($Q add w.ql5 Banks/Online --name "Log/in" --field 1:User=alice --field 7:PIN=1234)

# Text export: the whole wallet, then one card with passwords; the path is printed.
path=$($Q export w.ql5 --out out)
check "whole-wallet file" "$dir/out/w/w_$today.txt" "$path"
check "byte-order mark" "fffe" "$(head -c 2 "$path" | xxd -p)"
check "folder path and masked PIN" "Folder: Banks > Online|PIN: ********" \
    "$(text "$path" | grep -e '^Folder: Banks >' -e '^PIN' | paste -sd '|')"
path=$($Q export w.ql5 "$id" --out out --passwords)
check "card file named after the card" "$dir/out/w/Log_in_$today.txt" "$path"
check "PIN in clear" "PIN: 1234" "$(text "$path" | grep '^PIN')"
$Q export w.ql5 Nowhere --out out 2>/dev/null
check "an unknown item fails" 1 $?

# Table import: UTF-16 with a byte-order mark, answered card by card, then all at once.
utf16 'Card Name\tUser\r\nMail\tann\r\nShop\tbob\r\n' >table.txt
check "answers y, n import one card" 1 "$(printf 'y\nn\n' | $Q import w.ql5 table.txt 2>/dev/null)"
check "--yes imports all" 2 "$($Q import w.ql5 table.txt --yes 2>/dev/null)"
printf 'Card Name\tCaf\xe9\r\nMen\x80\t1\r\n' >ansi.txt
$Q import w.ql5 ansi.txt --yes >/dev/null 2>&1
check "an ANSI table is read as Windows-1252" '"name":"Café","type":15,"value":"1"' \
    "$($Q show w.ql5 "$($Q search w.ql5 Men | cut -d' ' -f1)" --json | grep -o '"name":"Caf[^}]*"1"')"
printf 'Name\tUser\r\nx\t1\r\n' >bad.txt
err=$($Q import w.ql5 bad.txt --yes 2>&1 >/dev/null); rc=$?
check "a table without Card Name is refused" "1 qlwallet import: This file is not a table of cards." "$rc $(head -n 1 <<<"$err")"

# Custom forms: export without values, preview, import into another wallet.
form=$($Q form-export w.ql5 "$id" --out forms --no-data --author Ann \
    --description "Web logins" 2>/dev/null)
check "forms file named after the card" "$dir/forms/Log_in_$today.qlx" "$form"
check "preview" "Name: Log/in|Description: Web logins|Author: Ann|Date: $(date +%-m/%-d/%Y)|--------------------|User|PIN" \
    "$($Q form-peek "$form" | paste -sd '|')"
$Q create v.ql5 --no-password >/dev/null
check "answer n imports nothing" "" "$(printf 'n\n' | $Q form-import v.ql5 "$form" 2>/dev/null)"
formid=$($Q form-import v.ql5 "$form" --yes)
check "the form is in the forms folder" "My Forms/|  Log/in" "$($Q ls v.ql5 | paste -sd '|')"
check "names and types without values" \
    '[{"name":"User","type":1,"value":"","list":""},{"name":"PIN","type":7,"value":"","list":""}]' \
    "$($Q show v.ql5 "$formid" --json | sed 's/.*"fields":\(\[[^]]*\]\).*/\1/')"
$Q form-peek w.ql5 2>/dev/null
check "a wallet is no forms file" 1 $?

echo "$((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
