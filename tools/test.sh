#!/usr/bin/env bash
# Sets up, builds every tree and runs every test: native first (plain, then with sanitizers, then
# the fuzz targets for a short while), then the Windows build under Wine.
# Prints each runner's summary and exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logs="$root/build/logs"
mkdir -p "$logs"
"$root/tools/setup.sh" || exit 1
status=0

# build TREE: builds quietly, shows the log only when the build fails.
build() {
    "$root/tools/build.sh" "$1" >"$logs/build-$1.log" 2>&1 && return 0
    tail -n 60 "$logs/build-$1.log"
    echo "== $1 build FAILED (log: $logs/build-$1.log)"
    return 1
}

# run_ctest TREE [options]: the failures' output and the closing summary.
run_ctest() {
    local tree=$1
    shift
    ctest --test-dir "build/$tree" --output-on-failure "$@" >"$logs/ctest-$tree.log" 2>&1
    local rc=$?
    grep -E "^(The following tests FAILED|[[:space:]]+[0-9]+ - )|tests passed|Total Test time" \
        "$logs/ctest-$tree.log"
    [ $rc -eq 0 ] || { echo "== $tree tests FAILED (log: $logs/ctest-$tree.log)"; return 1; }
}

echo "== native build and tests"
if build native; then run_ctest native -j2 || status=1; else status=1; fi

echo "== sanitizer build (clang, address and undefined behaviour) and tests"
if build sanitize; then run_ctest sanitize -j2 || status=1; else status=1; fi

echo "== fuzz targets, briefly"
targets=$(ls fuzz/*.cpp 2>/dev/null | wc -l)
if [ "$targets" -gt 0 ]; then
    "$root/tools/fuzz.sh" $(( 60 / targets > 10 ? 60 / targets : 10 )) || status=1
fi

echo "== windows build and tests under Wine"
. "$root/tools/wine-session.sh"
if build windows; then
    wine_start
    run_ctest windows --timeout 600 || status=1
    wine_stop
else
    status=1
fi

if [ $status -eq 0 ]; then echo "== all tests passed"; else echo "== some tests FAILED"; fi
exit $status
