#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's window under Wine, on Xvfb with openbox, in a prefix with the fonts a
# school PC has ("MS Sans Serif" and Tahoma of fonts-wine): started on a chart, typed into
# with xdotool, its chart copied by "Kopiraj sliko" and the copy read back from the X side
# with xclip, saved by Ctrl+S. The saved file is byte for byte the one the Linux window saves
# for the same keys; the copy, and the chart on the screen, are pixel for pixel the Linux
# export of that file.
#   tests/windows/window_wine.sh [DEPLOYED_PROGRAM_DIR] [NATIVE_BUILD_DIR]
# (defaults build-win/deploy and build); WINEPREFIX as window_wine_session.sh says.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
deploy=$(realpath "${1:-$root/build-win/deploy}")
native=$(realpath "${2:-$root/build}")
exe=$(find "$deploy" -maxdepth 2 -name tavorin.exe -print -quit)
[ -n "$exe" ] || { echo "FAIL: no tavorin.exe in $deploy" >&2; exit 1; }
linux=$native/app/tavorin
[ -x "$linux" ] || { echo "FAIL: no native program $linux" >&2; exit 1; }
for tool in xclip xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
images=$here/window_images.py
started=$SECONDS

source "$here/window_wine_session.sh"

# The keys: two cells typed, the next preset from the menu, Ctrl+S; then "Kopiraj sliko"
# (from the grid's last cell Tab goes to the caption, the chart, the button).
type_keys=(8 Right 1 5 comma 5 Right Down 2 0 0 Return alt+m Down Return)
copy_keys=(ctrl+End Tab Tab Tab space)

# The top-level window whose title begins with $1, once it has the keyboard; up to 60 s
# (the first start of a prefix is slow).
window_titled() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      xdotool windowactivate --sync "$id" 2>/dev/null || true
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && { echo "$id"; return 0; }
    fi
    sleep 0.1
  done
  fail "no window \"$1\""
}
# Until the clipboard offers a PNG, up to 5 s.
wait_copy() {
  for _ in $(seq 50); do
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png && return 0
    sleep 0.1
  done
  return 1
}
# Until file $1 differs from $2, up to 10 s.
wait_saved() {
  for _ in $(seq 100); do
    cmp -s "$1" "$2" || return 0
    sleep 0.1
  done
  fail "$1 was not saved"
}

# One run, named $1, on a copy of an example as chart $2, of the program and its arguments
# that follow: its copy kept as $1.png, the screen as $1.xwd once the chart is saved.
run_window() {
  local label=$1 chart=$2 form pid status=0
  shift 2
  cp "$root/examples/Celje.tvr" "$chart"
  printf 'stale' | xclip -selection clipboard  # no copy of an earlier run is taken for this one's
  "$@" >>"$work/stderr" 2>&1 &
  pid=$!
  pids+=("$pid")
  form=$(window_titled "Tavorin - $(basename "$chart" .tvr)")
  sleep 1  # a window that has just come up under Wine may drop the first keys
  take_keyboard "$form"
  xdotool key --delay 60 "${type_keys[@]}" ctrl+s
  wait_saved "$chart" "$root/examples/Celje.tvr"
  # After a copy the keyboard is back in the grid: each try starts from its last cell.
  for try in 1 2 3; do
    take_keyboard "$form"
    xdotool key --delay 60 "${copy_keys[@]}"
    wait_copy && break
    [ "$try" -lt 3 ] || fail "$label: nothing copied as image/png; the clipboard has: $(xclip -selection clipboard -t TARGETS -o 2>&1 | tr '\n' ' ')"
  done
  xclip -selection clipboard -t image/png -o >"$work/$label.png"
  sleep 0.5  # the window drawn after the copy
  xwd -root -silent >"$work/$label.xwd"
  take_keyboard "$form"
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "$label: the program ended with status $status"
}

run_window linux "$work/linux.tvr" "$linux" "$work/linux.tvr"
cp "$work/linux.tvr" "$work/saved-linux.tvr"
run_window wine "$work/wine.tvr" "$wine" "$exe" "$(windows_path "$work/wine.tvr")"
# The saved charts, by name apart: the same bytes.
cmp "$work/saved-linux.tvr" "$work/wine.tvr" ||
  fail "the Windows window saved $(tr '\r\n' ' |' <"$work/wine.tvr"), the Linux one $(tr '\r\n' ' |' <"$work/saved-linux.tvr")"
[ "$(sed -n 3p "$work/wine.tvr" | tr -d '\r')" = 8 ] || fail "the keys did not reach the grid: $(tr '\r\n' ' |' <"$work/wine.tvr")"

# The copy: the chart at the height the window shows it (taller than Linux's where the
# font's texts beside it need the room), as Linux exports it.
height=$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import window_images; print(window_images.read(sys.argv[2])[1])' "$here" "$work/wine.png")
QT_QPA_PLATFORM=offscreen "$linux" --export "$work/export.png" --height "$height" "$work/wine.tvr" 2>>"$work/stderr" ||
  fail "the Linux export failed"
python3 "$images" same "$work/export.png" "$work/wine.png" || fail "the Windows copy is not the Linux export"
at=$(python3 "$images" inside "$work/export.png" "$work/wine.xwd") || fail "the chart on the Windows window's screen is not the Linux export"
echo "window under Wine: saved file as Linux's, copy ${height} px high and the chart shown at $at as the Linux export ($((SECONDS - started)) s)"
