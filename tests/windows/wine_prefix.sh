#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the Windows build under Wine: wine64 (`wine`) and the Wine prefix in
# the build folder BUILD_WIN (WINEPREFIX), made once, with the fonts of a school PC in its
# Fonts folder: "MS Sans Serif" and Tahoma from Debian's fonts-wine; a crash ends the program
# there rather than waiting in Wine's debugger. Also `winpath`, a Unix path as the Windows
# program reads it, and `start_wine_test` for a test's script.
wine_build=$(realpath "${BUILD_WIN:?the Windows build folder}")
wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
[ -n "$wine" ] || { echo "wine64 is not installed (scripts/install-deps.sh windows)" >&2; exit 1; }
export WINEPREFIX=$wine_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/tavorin-prefix.stamp" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/tavorin-prefix.stamp" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      "${wine%64}server" -w 2>/dev/null || true
      fonts=$WINEPREFIX/drive_c/windows/Fonts
      mkdir -p "$fonts"
      for font in sserife.fon sserifee.fon tahoma.ttf tahomabd.ttf; do
        cp /usr/share/wine/fonts/$font "$fonts/"
      done
      # A program that crashes ends with an exit code, not waiting in Wine's debugger.
      "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
        /d 'cmd /c exit 1' /f >/dev/null 2>&1
      touch "$WINEPREFIX/tavorin-prefix.stamp"
    fi
  ) 9>"$wine_build/wine-prefix.lock"
fi
# Z: is the Unix root in every Wine prefix.
winpath() { local path; path=$(realpath -m "$1"); printf 'Z:%s' "${path//\//\\}"; }

# For a test of the deployed program: `program` (its tavorin.com), `out` (a folder of the
# test's own in the build folder, removed at the end) and an X display (an Xvfb of the
# test's own where none is given).
start_wine_test() {
  program=$wine_build/deploy/tavorin.com
  [ -f "$program" ] || { echo "no $program (make windows)" >&2; exit 1; }
  out=$(mktemp -d "$wine_build/wine-test.XXXXXX")
  if [ -z "${DISPLAY:-}" ]; then
    source "$(dirname "${BASH_SOURCE[0]}")/../xvfb_session.sh"
    trap 'rm -rf "$out"; "${wine%64}server" -k 2>/dev/null; cleanup' EXIT
  else
    trap 'rm -rf "$out"' EXIT
  fi
}
