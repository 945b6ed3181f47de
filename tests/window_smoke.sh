#!/usr/bin/env bash
# Starts the real program under Xvfb on a chart file: its window must come up, named
# after the file, and the program must keep running until it is told to stop.
set -euo pipefail
binary=$1
chart=$2
title=$3
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  "$0" "$1" &
  pid=$!
  for _ in $(seq 50); do
    if xwininfo -root -tree | grep -qF "\"$2\""; then
      kill -0 "$pid" || { echo "tavorin ended early"; exit 1; }
      kill "$pid"
      wait "$pid" 2>/dev/null || true
      echo "window \"$2\" came up"
      exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "tavorin ended early"; exit 1; }
    sleep 0.2
  done
  echo "no window \"$2\" within 10 s"
  kill "$pid"
  exit 1' "$binary" "$chart" "$title"
