#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What only running the Windows program shows, under Wine against the Linux program: the
# chart's fonts found beside the program before any application exists (the export draws in
# the bitmap font, byte for byte Linux's picture, with no line about an outline font);
# --version printed with standard output redirected; --figures the same bytes as Linux's
# (no CRLF); folder exports that need a GUI application (SVG, PNG at --scale 2) ending with
# exit status 0 and Linux's pictures; and, without the offscreen plugin, one line that names it.
#   tests/windows/program_wine.sh [DEPLOYED_PROGRAM_DIR] [NATIVE_BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
deploy=$(realpath "${1:-$root/build-win/deploy}")
linux=$(realpath "${2:-$root/build}")/app/tavorin
com=$(find "$deploy" -maxdepth 2 -name tavorin.com -print -quit)
[ -n "$com" ] || { echo "FAIL: no tavorin.com in $deploy" >&2; exit 1; }
[ -x "$linux" ] || { echo "FAIL: no native program $linux" >&2; exit 1; }
source "$here/window_wine_session.sh"
started=$SECONDS
linux() { QT_QPA_PLATFORM=offscreen "$linux" "$@"; }
# A run that waits on a box nobody sees fails after two minutes, as a hang.
windows() { timeout 120 "$wine" "$com" "$@"; }
cd "$work"
cp "$root"/examples/*.tvr .
examples=(*.tvr)

out=$(windows --version 2>/dev/null | tr -d '\r') || fail "--version: status $?"
[ "$out" = "$(linux --version)" ] || fail "--version printed \"$out\", Linux \"$(linux --version)\""

linux --figures "${examples[@]}" >figures-linux.tsv
windows --figures "${examples[@]}" >figures-windows.tsv 2>>"$work/stderr"
cmp figures-linux.tsv figures-windows.tsv || fail "--figures: not Linux's bytes ($(grep -c $'\r' figures-windows.tsv) CR)"

windows --export one.png Celje.tvr 2>one.err || fail "the export failed: $(cat one.err)"
[ ! -s one.err ] || fail "the export said: $(cat one.err)"
linux --export one-linux.png Celje.tvr
cmp one.png one-linux.png || fail "the PNG is not Linux's"

# 60 charts into a folder, in the formats that need a GUI application.
for i in $(seq 0 59); do cp "${examples[i % ${#examples[@]}]}" "k$i.tvr"; done
charts=(k*.tvr)
for format in svg png; do
  mkdir "$format" "$format-linux"
  extra=()
  [ "$format" = png ] && extra=(--scale 2)
  status=0
  windows --export "$format/" --format "$format" "${extra[@]}" "${charts[@]}" 2>>"$work/stderr" || status=$?
  [ "$status" = 0 ] || fail "the folder export as $format ended with status $status"
  linux --export "$format-linux/" --format "$format" "${extra[@]}" "${charts[@]}"
  diff -r "$format" "$format-linux" >/dev/null || fail "the $format pictures of the folder export are not Linux's"
done

# An installation without the offscreen plugin.
mkdir broken
cp -rs "$(dirname "$com")/." broken/
rm broken/platforms/qoffscreen.dll
status=0
timeout 120 "$wine" broken/tavorin.com --export a.svg Celje.tvr 2>broken.err || status=$?
[ "$status" = 1 ] || fail "without the offscreen plugin: status $status; $(cat broken.err)"
[ "$(grep -c . broken.err)" = 1 ] && grep -q '»offscreen«' broken.err ||
  fail "without the offscreen plugin it said: $(cat broken.err)"
echo "the Windows program under Wine: fonts, --version, --figures, folder exports and a missing plugin as they should be ($((SECONDS - started)) s)"
