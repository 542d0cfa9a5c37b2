#!/usr/bin/env bash
# Packs a built Windows tree as an installer (NSIS) and a portable zip:
#   packaging/pack.sh BUILD_DIR   ->   BUILD_DIR/dist/QuiverleafPro5-Setup.exe, QuiverleafPro5-Portable.zip
# Both hold the same files: the program, its language modules, the help page and the sample wallet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: pack.sh BUILD_DIR}" && pwd)
dist="$build/dist"
mkdir -p "$dist"

# Both are made from one staged folder; the program is shipped without its debugging symbols.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/Quiverleaf Pro 5"
mkdir -p "$folder/Samples"
cp "$build"/kestrelqlpro5desktop.exe "$build"/kestrelqlpro5desktop.exe.*.mui "$build"/*.htm "$folder/"
cp -r "$build/QuiverleafPro_2005_files" "$folder/"
i686-w64-mingw32-strip "$folder/kestrelqlpro5desktop.exe"
cp "$build/Samples/My Sample Wallet.ql5" "$folder/Samples/"

makensis -V2 -DBUILD_DIR="$folder" -DOUT_FILE="$dist/QuiverleafPro5-Setup.exe" "$here/installer.nsi"
rm -f "$dist/QuiverleafPro5-Portable.zip"
(cd "$stage" && zip -q -r -X "$dist/QuiverleafPro5-Portable.zip" "Quiverleaf Pro 5")
echo "pack: $dist/QuiverleafPro5-Setup.exe"
echo "pack: $dist/QuiverleafPro5-Portable.zip"
