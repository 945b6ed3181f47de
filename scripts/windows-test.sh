#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The platform layer and its tests built for Windows with MinGW-w64 and run under wine64,
# in a Wine prefix inside the build folder; then the installer's test. Says so and stops where Wine is not installed,
# unless required (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
jobs=${JOBS:-2}
wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ -z "$wine" ] || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "windows-test: skipped: wine64 or MinGW-w64 is not installed (scripts/install-deps.sh windows)"
  [ "${CI:-}" = true ] && { echo "windows-test: CI must run it" >&2; exit 1; }
  exit 0
fi
start=$(date +%s)
test -f "$dir/build.ninja" ||
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DTAVORIN_PLATFORM_ONLY=ON
cmake --build "$dir" -j "$jobs"
built=$(date +%s)
export WINEPREFIX="$PWD/$dir/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Made once, before the tests start in parallel.
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
booted=$(date +%s)
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
tested=$(date +%s)
scripts/windows-installer-test.sh "$dir"
echo "windows-test: under $("$wine" --version) in $WINEPREFIX;" \
  "build $((built - start)) s, prefix $((booted - built)) s, tests $((tested - booted)) s," \
  "installer $(($(date +%s) - tested)) s"
