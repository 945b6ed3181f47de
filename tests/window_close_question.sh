#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under openbox, ROUNDS times: a typed change, Ctrl+Q, and while "Ali želiš
# shraniti spremembe?" is up a click on the main window's close box. The program must stay,
# the question go as "Prekliči", the change be kept; a second Ctrl+Q and "Ne" end it cleanly
# with the file as it was.
set -euo pipefail
binary=$1
chart=$2
rounds=${3:-20}

source "$(dirname "$0")/openbox_session.sh"

# The centre of the close box of window $1: the right end of its frame's title bar.
close_box() {
  local frame x y width
  frame=$(xwininfo -id "$1" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  x=$(xwininfo -id "$frame" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$frame" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$frame" | sed -n 's/.*Width: *//p')
  echo "$((x + width - 12)) $((y + 10))"
}

cp "$chart" "$work/chart.tvr"
for round in $(seq "$rounds"); do
  "$binary" "$work/chart.tvr" 2>>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do [ -n "$(main_window "$pid")" ] && break; sleep 0.1; done
  form=$(main_window "$pid")
  [ -n "$form" ] || fail "round $round: no window"
  sleep 0.5  # mapped before the table has the keyboard
  xdotool windowactivate --sync "$form" type 5
  xdotool windowactivate --sync "$form" key ctrl+q
  wait_boxes "$pid" 1
  read -r x y < <(close_box "$form")
  xdotool mousemove "$x" "$y" click 1
  wait_boxes "$pid" 0
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || fail "round $round: the program ended while its question was up"
  [ -n "$(main_window "$pid")" ] || fail "round $round: the window went while its question was up"
  xdotool windowactivate --sync "$form" key ctrl+q
  wait_boxes "$pid" 1
  to_box "$pid" key alt+n
  wait_end "$pid" || fail "round $round: tavorin ended with status $?"
  cmp -s "$chart" "$work/chart.tvr" || fail "round $round: the file changed though the change was let go"
done
echo "$rounds of $rounds rounds: the close box while the question was up cancelled it"
