#!/usr/bin/env bash
# Configures and builds one tree: "native" (build/native), "sanitize" (build/sanitize: clang with
# address and undefined-behaviour sanitizers, plus the fuzz targets) or "windows" (build/windows).
# "installer" builds what the program needs in build/windows and packs it as an installer and a
# portable zip (build/windows/dist).
# QL_TARGET builds one target of the tree instead of all of it (tools/run.sh: "app").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:?usage: build.sh native|sanitize|windows|installer [cmake options...]}
shift
export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}"
case "$tree" in
    native) cmake -S "$root" -B "$root/build/native" -G Ninja "$@" >/dev/null ;;
    sanitize) CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/sanitize" -G Ninja \
                   -DCMAKE_BUILD_TYPE=Debug -DQL_FUZZ=ON "$@" >/dev/null ;;
    windows) cmake -S "$root" -B "$root/build/windows" -G Ninja \
                   -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" "$@" >/dev/null ;;
    installer) QL_TARGET=dist exec "$0" windows "$@" ;;
    *) echo "build.sh: unknown tree $tree" >&2; exit 2 ;;
esac
cmake --build "$root/build/$tree" ${QL_TARGET:+--target "$QL_TARGET"}
