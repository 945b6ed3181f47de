#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The recovery copy of the real program under openbox, with a private data folder: a typed
# change is kept within 2 s; a second window does not offer a running window's copy; after
# SIGKILL, SIGTERM and a killed X server (half a second after the change) the next start
# asks, "Da" brings the change back under the chart's name, still unsaved after a key and
# Ctrl+Z, and a save writes it into the file; two left copies are offered in one list.
set -euo pipefail
binary=$1
chart=$2

source "$(dirname "$0")/openbox_session.sh"
export XDG_DATA_HOME=$work/data
copies=$XDG_DATA_HOME/tavorin

copy_count() { find "$copies" -maxdepth 1 -name 'obnova-*.tvr' 2>/dev/null | wc -l; }
wait_window() {
  for _ in $(seq 100); do [ -n "$(main_window "$1")" ] && break; sleep 0.1; done
  [ -n "$(main_window "$1")" ] || fail "no window"
  sleep 0.5  # mapped before the table has the keyboard
}
# Starts the program on the chart, types `$1` into January's temperature, waits for the copy.
start_and_type() {
  cp "$chart" "$work/chart.tvr"
  "$binary" "$work/chart.tvr" 2>>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  wait_window "$pid"
  to_window "$(main_window "$pid")" type "$1"
  sleep 3
  [ "$(copy_count)" = 1 ] || fail "$(copy_count) recovery copies 3 s after the change, not 1"
  [ "$(stat -c %a "$copies")" = 700 ] || fail "the folder of the copies is not the user's alone"
}
# Starts the program without a chart and answers its offer with key $1.
answer_offer() {
  "$binary" 2>>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  wait_boxes "$pid" 1
  to_box "$pid" key "$1"
  wait_boxes "$pid" 0
}
# The next start asks; "Da" and a save (its question about the file on disk answered "Da")
# write the change into the chart file.
recover() {
  answer_offer alt+d
  [ "$(xdotool getwindowname "$(main_window "$pid")")" = "Tavorin - chart " ] || fail "$1: not under its name"
  # Never saved as it stands: a key taken back leaves it unsaved, its copy kept.
  to_window "$(main_window "$pid")" type 8
  to_window "$(main_window "$pid")" key Return ctrl+z
  sleep 0.5
  [ "$(copy_count)" = 1 ] || fail "$1: $(copy_count) copies after a key and Ctrl+Z, not 1"
  to_window "$(main_window "$pid")" key ctrl+s
  wait_boxes "$pid" 1
  to_box "$pid" key alt+d
  wait_boxes "$pid" 0
  [ "$(sed -n 3p "$work/chart.tvr" | tr -d '\r')" = "$2" ] || fail "$1: January holds $(sed -n 3p "$work/chart.tvr")"
  cmp -s <(sed 3d "$chart") <(sed 3d "$work/chart.tvr") || fail "$1: more than January changed"
  for _ in $(seq 50); do [ "$(copy_count)" = 0 ] && break; sleep 0.1; done  # a loaded machine
  [ "$(copy_count)" = 0 ] || fail "$1: the copy stayed after the save"
  to_window "$(main_window "$pid")" key ctrl+q
  wait_end "$pid" || fail "$1: the recovered window ended with status $?"
}

# A running window's copy is not offered to another one.
start_and_type 5
first=$pid
"$binary" 2>>"$work/stderr" &
second=$!
pids+=("$second")
wait_window "$second"
sleep 1
[ "$(boxes "$second")" = 0 ] || fail "a second window offered the copy of a running one"
to_window "$(main_window "$second")" key ctrl+q
wait_end "$second" || fail "the second window ended with status $?"

kill -KILL "$first"
wait "$first" 2>/dev/null || true
recover SIGKILL 5

start_and_type 6
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 143 ] || fail "SIGTERM: status $status, not 143"
recover SIGTERM 6

# An X server of its own, killed under the window.
start_xvfb 2
xserver=$xvfb_pid
main_display=$DISPLAY
export DISPLAY=$xvfb_display
cp "$chart" "$work/chart.tvr"
"$binary" "$work/chart.tvr" 2>>"$work/stderr" &
pid=$!
pids+=("$pid")
wait_window "$pid"
xdotool windowfocus --sync "$(main_window "$pid")" type 7
sleep 0.5
kill -KILL "$xserver"
status=0
wait "$pid" || status=$?
[ "$status" != 0 ] || fail "the program ended cleanly without its display"
[ "$(copy_count)" = 1 ] || fail "$(copy_count) copies after the X server went, not 1"
export DISPLAY=$main_display
recover "killed X server" 7
# Two copies left: one list offers them, and "Ne" lets both go.
start_and_type 9
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
left=$(find "$copies" -maxdepth 1 -name 'obnova-*.tvr')
cp -p "$left" "${left%.tvr}-druga.tvr"
answer_offer alt+n
sleep 0.5
[ "$(boxes "$pid")" = 0 ] || fail "a second box after the list"
[ "$(copy_count)" = 0 ] || fail "$(copy_count) copies after \"Ne\" to the list, not 0"
to_window "$(main_window "$pid")" key ctrl+q
wait_end "$pid" || fail "the window after the list ended with status $?"
echo "the copy came back after SIGKILL, SIGTERM and a killed X server, and not while its window ran"
