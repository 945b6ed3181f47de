#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under openbox with its address space limited (ulimit -v), opening a chart
# whose 60 MB caption does not fit: one box, and the window stays, as for a file that cannot
# be opened; it ends cleanly.
set -euo pipefail
binary=$1
limit_kib=${2:-250000}

source "$(dirname "$0")/openbox_session.sh"
export XDG_DATA_HOME=$work/data
head -c 60000000 /dev/zero | tr '\0' K >"$work/velik.tvr"
printf '\r\n1\r\n' >>"$work/velik.tvr"

(ulimit -v "$limit_kib" && exec "$binary" "$work/velik.tvr") 2>"$work/stderr" &
pid=$!
pids+=("$pid")
wait_boxes "$pid" 1
[ -n "$(main_window "$pid")" ] || fail "no main window beside the box"
for id in $(windows "$pid"); do
  [ "$id" != "$(main_window "$pid")" ] && to_window "$id" key Return
done
wait_boxes "$pid" 0
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended after the box"
[ "$(xdotool getwindowname "$(main_window "$pid")")" = "Tavorin" ] || fail "the window took a chart it could not open"
to_window "$(main_window "$pid")" key ctrl+q
wait_end "$pid" || fail "tavorin ended with status $?"
echo "a chart too large for the memory left: one box, the window stayed and closed cleanly"
