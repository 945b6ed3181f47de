#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb with a window manager (openbox), on a chart whose value
# cannot be drawn: the window comes up, then one error box; resizing the window, with the
# box open and after it, shows no second box and does not crash. Then LOOPS rounds of
# start, resize and close, each ending cleanly.
set -euo pipefail
binary=$1
loops=${2:-5}

source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/openbox_session.sh"

printf 'X\r\n1\r\n9e18\r\n' >"$work/bad.tvr"

main_window() {
  local id
  for id in $(windows "$1"); do
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || { echo "$id"; return; }
  done
}
# Waits until `boxes` gives $2, up to 10 s.
wait_boxes() {
  for _ in $(seq 100); do
    [ "$(boxes "$1")" = "$2" ] && return 0
    kill -0 "$1" 2>/dev/null || fail "tavorin ended (crashed?) waiting for $2 box(es)"
    sleep 0.1
  done
  fail "$(boxes "$1") box(es), not $2"
}
resize_20() {
  local i
  for i in $(seq 20); do
    xdotool windowsize "$2" $((500 + (i % 5) * 40)) $((400 + (i % 4) * 60))
    sleep 0.05
  done
  sleep 0.5
  kill -0 "$1" 2>/dev/null || fail "tavorin crashed while resized"
}

"$binary" "$work/bad.tvr" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
wait_boxes "$pid" 1
form=$(main_window "$pid")
[ -n "$form" ] || fail "no main window beside the box"
resize_20 "$pid" "$form"
[ "$(boxes "$pid")" = 1 ] || fail "$(boxes "$pid") boxes after resizing behind the first"
# Dismiss the box; resizing a chart that still cannot be drawn shows no new one.
xdotool search --onlyvisible --pid "$pid" --name '^Tavorin' | while read -r id; do
  [ "$id" != "$form" ] && xdotool windowactivate --sync "$id" key Return
done
wait_boxes "$pid" 0
resize_20 "$pid" "$form"
[ "$(boxes "$pid")" = 0 ] || fail "a new box after the first was dismissed"
xdotool windowactivate --sync "$form" key alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "tavorin ended with status $?"
echo "one box, 40 resizes, closed cleanly"

for round in $(seq "$loops"); do
  "$binary" "$work/bad.tvr" 2>>"$work/stderr" &
  pid=$!
  wait_boxes "$pid" 1
  form=$(main_window "$pid")
  for i in 1 2 3 4 5; do xdotool windowsize "$form" $((480 + i * 30)) $((380 + i * 40)); done
  xdotool search --onlyvisible --pid "$pid" --name '^Tavorin' | while read -r id; do
    [ "$id" != "$form" ] && xdotool windowactivate --sync "$id" key Return
  done
  wait_boxes "$pid" 0
  xdotool windowactivate --sync "$form" key alt+F4
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid" || fail "round $round: tavorin ended with status $?"
done
echo "$loops rounds of start, resize and close: no crash"
