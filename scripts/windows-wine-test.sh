#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests under Wine (after make windows): on one Xvfb with openbox, in
# the Wine prefix of the build folder with a school PC's fonts, ctest runs the GoogleTest
# and Qt Test suites built for Windows under wine64 (Qt's DLLs and plugins from the Qt for
# Windows) and the tests of tests/windows: the deployed folder's imports, every export
# against the Linux program's (NATIVE_BUILD, built first), 200-chart folder exports, the
# installer. Prints the time of each part.
# Usage: windows-wine-test.sh [DIR [NATIVE_BUILD]]; CTEST_ARGS adds ctest arguments (-R ...).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build-win}")
native=${2:-build}
jobs=${JOBS:-4}
[ -f "$dir/deploy/tavorin.exe" ] || { echo "windows-wine-test: no $dir/deploy (make windows)" >&2; exit 1; }
[ -x "$native/app/tavorin" ] || { echo "windows-wine-test: no $native/app/tavorin (make build)" >&2; exit 1; }
start=$SECONDS
source tests/openbox_session.sh
export BUILD_WIN=$dir
source tests/windows/wine_prefix.sh
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$dir/CMakeCache.txt")
# The suites run from the build folder: Qt's DLLs and plugins from where Qt is.
WINEPATH=$(winpath "$qt/bin")
QT_PLUGIN_PATH=$(winpath "$qt/plugins")
export WINEPATH QT_PLUGIN_PATH
ready=$SECONDS
code=0
# The Linux program the exports are compared with: NATIVE_BUILD's.
cmake -DTAVORIN_LINUX_BUILD="$(realpath "$native")" "$dir" >/dev/null
# shellcheck disable=SC2086 # CTEST_ARGS is a list of words
ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${CTEST_ARGS:-} || code=$?
"${wine%64}server" -k 2>/dev/null || true
echo "windows-wine-test: Xvfb, openbox and the prefix $((ready - start)) s, tests $((SECONDS - ready)) s"
exit "$code"
