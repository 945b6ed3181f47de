#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under openbox at a scale factor: the window shrunk as far as it goes keeps
# its least size in device pixels, so the chart's caption and the panel beside it stay whole.
# openbox sizes a window in the steps Qt gives it (two device pixels at 1.5), rounding down.
set -euo pipefail
binary=$1
chart=$2
scale=${3:-1.5}

source "$(dirname "$0")/openbox_session.sh"
export XDG_DATA_HOME=$work/data
QT_SCALE_FACTOR=$scale "$binary" "$chart" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
form=$(wait_main_window "$pid")
read -r least_w least_h < <(xprop -id "$form" WM_NORMAL_HINTS |
  sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
[ -n "${least_h:-}" ] || fail "no least size in WM_NORMAL_HINTS"
xdotool windowsize --sync "$form" 10 10 2>/dev/null || xdotool windowsize "$form" 10 10
sleep 0.5
width=$(xwininfo -id "$form" | sed -n 's/^ *Width: //p')
height=$(xwininfo -id "$form" | sed -n 's/^ *Height: //p')
[ "$width" -ge "$least_w" ] && [ "$height" -ge "$least_h" ] ||
  fail "at $scale shrunk to $width x $height device pixels, below the least $least_w x $least_h"
close_cleanly "$pid" "$form"
echo "at $scale the smallest window is $width x $height device pixels, the least $least_w x $least_h"
