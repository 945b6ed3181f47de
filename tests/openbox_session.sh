#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the real program under a window manager: the Xvfb session, openbox
# on it, and the program's windows as xdotool and xprop see them.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_openbox

# The program's visible top-level windows: the main one and any box or dialog (a transient
# of it), whatever their titles. --all: every condition, not any one of them.
windows() { xdotool search --all --onlyvisible --pid "$1" --name '.' 2>/dev/null || true; }
boxes() {
  local id n=0
  for id in $(windows "$1"); do
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && n=$((n + 1))
  done
  echo "$n"
}
main_window() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$1" --name '^Tavorin' 2>/dev/null || true); do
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
# Waits up to 5 s for the program to end; its exit status, 124 for one still running.
wait_end() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && return 124
  local status=0
  wait "$1" || status=$?
  return "$status"
}
# Makes window $1 the active one, up to 5 s: keys typed before it would go elsewhere.
take_keyboard() {
  for _ in $(seq 50); do
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window $1 does not take the keyboard"
}
# Types into window $1 once it is the active one: `to_window ID type 5`, `to_window ID key ctrl+q`.
to_window() {
  take_keyboard "$1"
  shift
  xdotool "$@"
}
# Types into the box of program $1 once it has the keyboard: `to_box PID key alt+n`.
to_box() {
  local id
  for id in $(windows "$1"); do
    if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; then
      shift
      to_window "$id" "$@"
      return
    fi
  done
  fail "no box to type into"
}
# Waits until the program's main window is up and has the keyboard, up to 30 s (a loaded
# machine starts it slowly); echoes its id.
wait_main_window() {
  local form=
  for _ in $(seq 300); do
    form=$(main_window "$1")
    [ -n "$form" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$form" ] && { echo "$form"; return 0; }
    kill -0 "$1" 2>/dev/null || fail "tavorin ended before its window came up"
    sleep 0.1
  done
  fail "no active main window"
}
# Closes the program by Alt+F4 and waits for it to end cleanly.
close_cleanly() {
  # On a loaded machine a key can reach the window before the manager has activated it, and
  # be lost: asked again, up to four times, and never waited for without end.
  local try
  for try in 1 2 3 4; do
    timeout 10 xdotool windowactivate --sync "$2" key alt+F4 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null || break
  done
  kill -0 "$1" 2>/dev/null && fail "tavorin did not end after Alt+F4, asked four times"
  wait "$1" || fail "tavorin ended with status $?"
}
