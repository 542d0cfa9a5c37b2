#!/usr/bin/env bash
# End-to-end checks of qlwallet: each step runs the real program on a scratch wallet.
#   qlwallet_test.sh PATH/TO/qlwallet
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
size() { wc -c <"$1" | tr -d ' '; }

# Creating: sizes of an empty wallet and of one with the sample folder.
$Q create plain.ql5 --no-password >/dev/null
check "empty wallet size" 5728 "$(size plain.ql5)"
printf 'secret1\n' | $Q create locked.ql5 --hint "the usual" --sample-folder >/dev/null
check "wallet with sample folder size" 6476 "$(size locked.ql5)"
$Q create plain.ql5 --no-password 2>/dev/null
check "creating over an existing file fails" 1 $?

# Passwords: the right one opens, a wrong one is refused with the open code.
check "info with the password" "password:  yes" "$(printf 'secret1\n' | $Q info locked.ql5 | grep '^password')"
err=$(printf 'wrong1\n' | $Q ls locked.ql5 2>&1 >/dev/null); rc=$?
check "wrong password exit status" 1 $rc
check "wrong password message" "qlwallet ls: cannot open locked.ql5: the password does not match (open code 10)" "$err"
printf 'secret1\nnewpass2\n' | $Q passwd locked.ql5
check "changed password opens" "Personal/" "$(printf 'newpass2\n' | $Q ls locked.ql5 | head -n 1)"
# A wallet made without a password is given its first: only the new one is read.
$Q create open.ql5 --no-password >/dev/null
printf 'first1\n' | $Q passwd open.ql5
check "first password set" 0 $?
check "first password asked for" "password:  yes" "$(printf 'first1\n' | $Q info open.ql5 | grep '^password')"

# Folders and cards, by path and by id, in tree order.
$Q mkdir plain.ql5 "Banks/Online" >/dev/null
id=$($Q add plain.ql5 Banks/Online --name "Login" --field 1:User=alice --field 7:PIN=1234 \
        --field 8:Opened=2024-03-05 --field 12:Colour=Green --list "Red^Green^Blue")
$Q add plain.ql5 Banks --form "bank account" --name "My bank" --set "Bank=Northbank" >/dev/null
check "tree order" "Banks/|  Online/|    Login|  My bank|My Forms/" "$($Q ls plain.ql5 | paste -sd '|')"
check "show by id, as JSON" \
    '{"name":"Login","id":"'$id'","fields":[{"name":"User","type":1,"value":"alice","list":""},{"name":"PIN","type":7,"value":"1234","list":""},{"name":"Opened","type":8,"value":"3/5/2024","list":""},{"name":"Colour","type":12,"value":"Green","list":"Red^Green^Blue"}],"attachments":[]}' \
    "$($Q show plain.ql5 "$id" --json)"
check "a card from form 0 has 16 fields" 16 "$($Q show plain.ql5 'Banks/My bank' --json | grep -o '"type"' | wc -l | tr -d ' ')"
check "search finds values" "$id  Login" "$($Q search plain.ql5 alice)"

# Favourites, moving, renaming, deleting and purging.
$Q fav plain.ql5 add Banks/Online/Login
check "favourites" "$id  Login" "$($Q fav plain.ql5 ls)"
$Q mv plain.ql5 Banks/Online/Login / 2>/dev/null
check "a card cannot go to the top level" 1 $?
$Q mkdir plain.ql5 Web >/dev/null
$Q mv plain.ql5 Banks/Online/Login Web && $Q rename plain.ql5 Web/Login "Web login"
check "moved and renamed" "Banks/|  Online/|  My bank|Web/|  Web login|My Forms/" "$($Q ls plain.ql5 | paste -sd '|')"
$Q rm plain.ql5 Banks
check "deleting a folder takes its contents" "Web/|  Web login|My Forms/" "$($Q ls plain.ql5 | paste -sd '|')"
check "purge" "3 deleted items removed" "$($Q purge plain.ql5)"
$Q rm plain.ql5 "My Forms" 2>/dev/null
check "the forms folder cannot be deleted" 1 $?

# What a command does not understand is refused with exit status 2, before any file is touched.
cp plain.ql5 copy.ql5
cp plain.ql5 untouched.ql5
refused() {  # refused MESSAGE COMMAND ARGS...
    local want=$1
    shift
    err=$($Q "$@" 2>&1 >/dev/null </dev/null)
    check "qlwallet $* is refused" "2 qlwallet $1: $want" "$? $(head -n 1 <<<"$err")"
}
refused "unknown option --really" merge plain.ql5 copy.ql5 --really
refused "unknown option --bogus" ls plain.ql5 --bogus
refused "unknown option --yes" rm plain.ql5 Web --yes
refused 'surplus argument "extra"' ls plain.ql5 extra
refused 'surplus argument "Web"' purge plain.ql5 Web
refused 'surplus argument "extra"' fav plain.ql5 ls extra
refused 'surplus argument "x.txt"' import plain.ql5 table.txt x.txt --yes
refused "missing arguments" rename plain.ql5 Web
refused "unknown option --bogus" create fresh.ql5 --no-password --bogus
check "refused commands changed no wallet" "same same" \
    "$(cmp -s plain.ql5 untouched.ql5 && echo same) $(cmp -s copy.ql5 untouched.ql5 && echo same)"
check "a refused create makes no file" "no" "$([ -e fresh.ql5 ] && echo yes || echo no)"

# Help: the whole usage, or one command's, on standard output with exit 0; nothing is touched.
check "qlwallet --help lists every command" "0 yes" \
    "$($Q --help >help.txt 2>/dev/null; echo $?) $(grep -q 'qlwallet merge DESKTOP' help.txt && echo yes)"
check "qlwallet merge --help prints its usage" "0 usage: qlwallet merge DESKTOP DEVICE" \
    "$($Q merge --help >help.txt; echo $?) $(head -c 36 help.txt)"
check "qlwallet rm W ITEM -h deletes nothing" "0 same" \
    "$($Q rm plain.ql5 Web -h >/dev/null; echo $?) $(cmp -s plain.ql5 untouched.ql5 && echo same)"
err=$($Q rename plain.ql5 -- --json x 2>&1 >/dev/null); rc=$?
check "after -- a word like an option is an argument" '1 qlwallet rename: no item "--json"' "$rc $err"

# Converting: what is not a wallet of the previous generation is refused with its result code.
printf 'not an old wallet at all' >old.wal
err=$(printf 'pw\n' | $Q convert old.wal 2>&1 >/dev/null); rc=$?
check "a foreign .wal file is refused" "1 (result 4)" "$rc $(grep -o '(result [0-9]*)' <<<"$err")"
check "nothing is left behind" "no" "$([ -e old.ql5 ] && echo yes || echo no)"

echo "$((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
