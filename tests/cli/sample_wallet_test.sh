#!/usr/bin/env bash
# The sample wallet as the maker writes it, read back through qlwallet.
#   sample_wallet_test.sh PATH/TO/qlsamplewallet PATH/TO/qlwallet
set -u
maker=$1
Q=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

check() {  # check DESCRIPTION EXPECTED ACTUAL
    [ "$2" == "$3" ] && return
    echo "FAILED: $1"; echo "  expected: $2"; echo "  actual:   $3"
    failures=$((failures + 1))
}

wallet="$dir/Samples/My Sample Wallet.ql5"
"$maker" "$wallet"
check "the maker succeeds and makes the folder" 0 $?
"$maker" "$wallet"
check "a second run replaces the file" 0 $?

check "no password" "password:  no" "$("$Q" info "$wallet" </dev/null | grep '^password')"
expected="Finance/
  Everyday Card
  Harbourside Checking
Internet/
  Bookshop
  Home Broadband
  Home E-mail
Personal/
  Family Car
  Family Doctor
  Riverside Fitness Club
Travel/
  Passport
  Skyward Miles
My Forms/"
check "folders and cards" "$expected" "$("$Q" ls "$wallet" </dev/null)"
check "a card's values" "  Bank: Harbourside Savings Bank" \
    "$("$Q" show "$wallet" "Finance/Harbourside Checking" </dev/null | sed -n 2p)"

"$maker" 2>/dev/null
check "usage without an output" 2 $?

[ $failures -eq 0 ] && echo "sample wallet: all checks passed"
exit $((failures > 0))
