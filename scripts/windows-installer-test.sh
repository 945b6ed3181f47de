#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer installed silently under wine64 as a user would, a chart opened
# through the registered file type, and removed again, leaving nothing. With INSTALLER (the
# one make windows builds around the real program) the open command starts the program,
# whose window must be seen on the X display (xdotool, xwininfo; the caller's Xvfb); without,
# the installer's script is built with Debian's makensis around a stand-in program
# (cmake/windows-installer-check) that writes down the file it was started on.
# Usage: windows-installer-test.sh DIR [INSTALLER]   (the Wine prefix is DIR/wine-prefix)
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
fail() { echo "windows-installer-test: $*" >&2; exit 1; }
[ -x "$wine" ] && command -v makensis >/dev/null || fail "needs wine64 and makensis (scripts/install-deps.sh windows)"
build=$(realpath -m "${1:-build-windows}")
installer=${2:-}
if [ -z "$installer" ]; then
  dir=$build/installer
  test -f "$dir/build.ninja" ||
    cmake -S cmake/windows-installer-check -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
  cmake --build "$dir" >/dev/null
  (cd "$dir" && cpack -G NSIS >cpack.log 2>&1) || { cat "$dir/cpack.log"; fail "cpack failed"; }
  installer=$dir/Tavorin-0.1.0-win64.exe
else
  [ -n "${DISPLAY:-}" ] || fail "the real program's window needs an X display (scripts/windows-wine-test.sh)"
fi
[ -f "$installer" ] || fail "no $installer"

export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
reg() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
home="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}"
[ -d "$home" ] || home=$(dirname "$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -name AppData | head -1)")
programs="$home/AppData/Local/Programs/Tavorin"

"$wine" "$installer" /S
[ -f "$programs/tavorin.exe" ] && [ -f "$programs/sserifee.fon" ] || fail "nothing installed in $programs"
reg 'HKCU\Software\Classes\.tvr' /ve | grep -q 'Tavorin.Chart' || fail ".tvr is not registered for the user"
reg 'HKCU\Software\Classes\Tavorin.Chart\DefaultIcon' /ve | grep -q 'tavorin.exe",0' || fail "no icon for .tvr"
reg 'HKLM\Software\Classes\.tvr' /ve | grep -q Tavorin && fail "written for all users (needs an administrator)"
echo "windows-installer-test: installed for the user in $(basename "$programs"), .tvr registered with the program and its icon"

# A chart opened as Explorer opens it: the registered command, %1 the chart. (Wine's
# ShellExecute reads no per-user classes, so the command is run here as Windows runs it.)
command=$(reg 'HKCU\Software\Classes\Tavorin.Chart\shell\open\command' /ve | sed -n 's/.*REG_SZ *//p')
program=$(sed -n 's/^"\([^"]*\)" "%1"$/\1/p' <<<"$command")
[ -n "$program" ] || fail "the open command is »$command«, not the program's path and \"%1\""
cp examples/Ljubljana.tvr "$WINEPREFIX/drive_c/Ljubljana.tvr"
if [ -z "${2:-}" ]; then
  temp=$("$wine" winepath -u "$("$wine" cmd /c "echo %TEMP%" | tr -d "\r")")
  rm -f "$temp/tavorin-stand-in.txt"
  "$wine" "$program" 'C:\Ljubljana.tvr'
  opened=$(tr -d '\r' <"$temp/tavorin-stand-in.txt" | sed 's/^\xef\xbb\xbf//')
  [ "$opened" = 'C:\Ljubljana.tvr' ] || fail "the open command gave the program »$opened«"
  echo "windows-installer-test: the open command of .tvr starts the installed program on the chart"
else
  # The installed program, as deployed, with nothing of the build's: every file of the
  # program's folder is in the install.
  (cd "$build/deploy" && find . -type f | sort) >"$WINEPREFIX/deployed.txt"
  (cd "$programs" && find . -type f ! -name Uninstall.exe | sort) >"$WINEPREFIX/installed.txt"
  diff "$WINEPREFIX/deployed.txt" "$WINEPREFIX/installed.txt" >&2 || fail "the install is not the deployed program"
  "$wine" "$program" 'C:\Ljubljana.tvr' >"$WINEPREFIX/program.log" 2>&1 &
  started=$!
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Tavorin - Ljubljana' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$started" 2>/dev/null || { cat "$WINEPREFIX/program.log" >&2; fail "the program ended without a window"; }
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window of the chart within 60 s"
  geometry=$(xwininfo -id "$window" | sed -n 's/^ *\(Map State\|Width\|Height\): *//p' | tr '\n' ' ')
  [[ $geometry == *IsViewable* ]] || fail "the window is not shown: $geometry"
  echo "windows-installer-test: the open command of .tvr shows the installed program's window »$(xdotool getwindowname "$window")« ($geometry)"
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$started" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$started" 2>/dev/null; then
    kill "$started"
    fail "the program did not end on Alt+F4"
  fi
  wait "$started" || fail "the program ended with exit $? on Alt+F4"
fi

"$wine" "$programs/Uninstall.exe" /S
# The uninstaller runs from a copy of itself; it is done when the folder is gone.
for _ in $(seq 50); do [ -d "$programs" ] || break; sleep 0.2; done
[ ! -d "$programs" ] || fail "left behind: $(find "$programs" | head)"
reg 'HKCU\Software\Classes\.tvr' /ve | grep -q Tavorin && fail ".tvr still registered"
reg 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavorin' >/dev/null && fail "still listed as installed"
[ -e "$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavorin.lnk" ] && fail "the Start menu entry is left"
echo "windows-installer-test: removed, registry entries too"
