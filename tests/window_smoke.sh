#!/usr/bin/env bash
# Starts the real program under Xvfb on a chart file: its window must come up, named
# after the file, and the program must keep running until it is told to stop. The same
# for a file named like an option, after "--".
set -euo pipefail
binary=$(realpath "$1")
chart=$2
title=$3

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and names it once it takes connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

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
# After "--" an argument is a file, however much it looks like an option.
cp "$chart" "$work/--bogus.tvr"
expect_window "Tavorin - --bogus " env -C "$work" "$binary" -- --bogus.tvr
