#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) and runs each
# for a while over its seed corpus (fuzz/corpus/<target>/, when present).
#   tools/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/sanitize"
mkdir -p "$build"
"$root/tools/build.sh" sanitize >"$build/fuzz-build.log" 2>&1 || { tail -n 40 "$build/fuzz-build.log"; exit 1; }
status=0
for source in "$root"/fuzz/*.cpp; do
    [ -e "$source" ] || continue
    name=$(basename "$source" .cpp)
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$root/fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds=""
    echo "fuzz: $name for ${seconds}s"
    if ! "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=0 \
            "$corpus" $seeds >"$build/$name.log" 2>&1; then
        tail -n 40 "$build/$name.log"
        echo "fuzz: $name FOUND A PROBLEM (log: $build/$name.log)"
        status=1
    fi
done
exit $status
