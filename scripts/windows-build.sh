#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program built on Debian: MinGW-w64 (posix threads) against the Qt for Windows
# of scripts/qt-windows.sh, into DIR (build-win): tavorin.exe, its console twin tavorin.com,
# the test suites that need no Qt Svg; then deployed into DIR/deploy
# (the program's folder, as the installer installs it) and the NSIS installer built around it.
# Prints each stage's time.
# Usage: windows-build.sh [DIR]   (TAVORIN_QT_WINDOWS_ARCHIVE: see scripts/qt-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-win}
jobs=${JOBS:-$(nproc)}
start=$SECONDS
qt=$(scripts/qt-windows.sh | tail -n 1)
got=$SECONDS
# A build folder made against another Qt is made again.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
test -f "$dir/build.ninja" ||
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$dir.configure.log" ||
  { cat "$dir.configure.log"; exit 1; }
rm -f "$dir.configure.log"
cmake --build "$dir" -j "$jobs"
built=$SECONDS
rm -rf "$dir/deploy"
cmake --install "$dir" --prefix "$dir/deploy" | grep -v '^-- \(Installing\|Up-to-date\)' || true
[ -f "$dir/deploy/tavorin.exe" ] || { echo "windows-build: the deploy step failed" >&2; exit 1; }
deployed=$SECONDS
(cd "$dir" && cpack -G NSIS >cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
installer=$(ls "$dir"/Tavorin-*-win64.exe)
echo "windows-build: Qt $((got - start)) s, build $((built - got)) s, deploy $((deployed - built)) s," \
  "installer $((SECONDS - deployed)) s: $dir/deploy, $installer"
