#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb and openbox with a file-size limit (ulimit -f) below its
# chart's size: a change typed and saved with Ctrl+S gives an error box, the program goes
# on, and the old file stays whole, for a file with one name and for one with two.
set -euo pipefail
binary=$(realpath "$1")

source "$(dirname "$0")/openbox_session.sh"

for names in 1 2; do
  charts=$work/charts$names
  mkdir "$charts"
  # A caption long enough that the file is over the limit of one block (1024 bytes).
  { printf 'Kraj %s\r\n1\r\n' "$(printf 'x%.0s' $(seq 1500))"; for i in $(seq 24); do printf '%s\r\n' "$i"; done; } \
    >"$charts/a.tvr"
  cp "$charts/a.tvr" "$work/original.tvr"
  [ "$names" = 2 ] && ln "$charts/a.tvr" "$charts/b.tvr"
  before=$(ls -A "$charts")
  bash -c 'ulimit -f 1; exec "$0" "$1"' "$binary" "$charts/a.tvr" 2>>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  form=
  for _ in $(seq 100); do
    form=$(windows "$pid" | head -n1)
    [ -n "$form" ] && break
    sleep 0.1
  done
  [ -n "$form" ] || fail "no window"
  xdotool windowactivate --sync "$form"
  sleep 0.3
  xdotool key 5 Return ctrl+s
  for _ in $(seq 100); do
    [ "$(boxes "$pid")" = 1 ] && break
    kill -0 "$pid" 2>/dev/null || fail "$names name(s): tavorin ended on Ctrl+S under the limit"
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null || fail "$names name(s): tavorin ended on Ctrl+S under the limit"
  [ "$(boxes "$pid")" = 1 ] || fail "$names name(s): no error box"
  cmp -s "$charts/a.tvr" "$work/original.tvr" || fail "$names name(s): the old file was changed"
  [ "$names" = 1 ] || cmp -s "$charts/b.tvr" "$work/original.tvr" || fail "the second name was changed"
  [ "$(ls -A "$charts")" = "$before" ] || fail "$names name(s): left beside the file: $(ls -A "$charts")"
  echo "$names name(s): an error box, the program running, the old file whole"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
done
