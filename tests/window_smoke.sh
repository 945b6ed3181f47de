#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb on a chart file: its window must come up, named
# after the file, where it asks to stand, and the program must keep running until it is
# told to stop. The same
# for a file named like an option, after "--".
set -euo pipefail
binary=$(realpath "$1")
chart=$2
title=$3

source "$(dirname "$0")/xvfb_session.sh"

# Starts the program with the given arguments; its window must come up with `title`.
expect_window() {
  local title=$1
  shift
  "$@" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do
    if xwininfo -root -tree | grep -qF "\"$title\""; then
      kill -0 "$pid" 2>/dev/null || { echo "tavorin ended early"; exit 1; }
      echo "window \"$title\" came up on $DISPLAY"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "tavorin ended early"; exit 1; }
    sleep 0.1
  done
  echo "no window \"$title\" within 10 s"
  exit 1
}

expect_window "$title" "$binary" "$chart"
# With no window manager the window stands where it asks to: left 200, top 108.
place=$(xwininfo -name "$title" | awk '/Absolute upper-left [XY]/ {printf "%s ", $4}')
[ "$place" = "200 108 " ] || { echo "the window stands at ${place}not at 200 108"; exit 1; }
# After "--" an argument is a file, however much it looks like an option.
cp "$chart" "$work/--bogus.tvr"
expect_window "Tavorin - --bogus " env -C "$work" "$binary" -- --bogus.tvr
