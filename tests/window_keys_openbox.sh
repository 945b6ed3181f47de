#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb and openbox, typed into with xdotool, ROUNDS times: after a
# dialog opened from the menu by its letter and cancelled, the next digit replaces the
# cell's selected text; after a menu left by one Escape, and after a preset chosen from the
# menu once another was left so, the digit reaches the cell. The chart saved by Ctrl+S
# shows where each digit went.
set -euo pipefail
binary=$1
rounds=${2:-20}

source "$(dirname "$0")/openbox_session.sh"

# Keys one at a time, as a user types them.
keys() { xdotool key --delay 30 "$@"; }
# Opens a dialog by the menu and its letter, and cancels it by Escape; the main window $3
# has the keyboard again.
cancel_dialog() {
  keys alt+d "$2"
  wait_boxes "$1" 1
  to_box "$1" key Escape
  wait_boxes "$1" 0
  take_keyboard "$3"
}
# Line $2 of the chart file $1, without its line end.
line() { sed -n "${2}p" "$1" | tr -d '\r'; }

for round in $(seq "$rounds"); do
  chart=$work/chart$round.tvr
  # A caption, preset 1, and twelve temperatures, each other than 8.
  printf 'Kraj\r\n1\r\n1\r\n2\r\n3,5\r\n4\r\n5\r\n6\r\n7\r\n' >"$chart"
  "$binary" "$chart" 2>>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  form=$(wait_main_window "$pid")
  keys Right Right                # March, its "3,5" selected
  cancel_dialog "$pid" t "$form"  # Natisni ...
  keys 8 Right                    # April, its "4" selected
  cancel_dialog "$pid" l "$form"  # Shrani sliko ...
  keys 8 Right                    # May
  keys alt+d Escape 8 Right       # one Escape, then June
  keys alt+d Escape alt+m Down Return
  keys 8 ctrl+s
  for _ in $(seq 50); do [ "$(line "$chart" 8)" = 8 ] && break; sleep 0.1; done
  got="$(line "$chart" 2) $(line "$chart" 5) $(line "$chart" 6) $(line "$chart" 7) $(line "$chart" 8)"
  [ "$got" = "2 8 8 8 8" ] ||
    fail "round $round: preset and March to June are \"$got\", not \"2 8 8 8 8\"; the file: $(tr '\r\n' ' |' <"$chart")"
  close_cleanly "$pid" "$form"
done
echo "$rounds rounds: every digit after a menu or a dialog replaced the cell's text"
