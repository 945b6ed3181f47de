# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the real program under openbox: the X session of xvfb_session.sh,
# the window manager, and the program's windows as xdotool and xprop see them.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
# Under the sanitizer build the program is checked for leaks when it ends: not the X11
# platform's own.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")")/lsan_x11.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export HOME=$work  # openbox keeps its settings there
# On standard error: a failure inside $(...) is seen too.
fail() {
  echo "FAIL: $*" >&2
  tail -n 60 "$work/stderr" >&2 2>/dev/null || true
  exit 1
}
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# The program's visible top-level windows: the main one and any box or dialog (a transient
# of it), whatever their titles.
windows() { xdotool search --onlyvisible --pid "$1" --name '.' 2>/dev/null || true; }
boxes() {
  local id n=0
  for id in $(windows "$1"); do
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && n=$((n + 1))
  done
  echo "$n"
}
main_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" --name '^Tavorin' 2>/dev/null || true); do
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
  xdotool windowactivate --sync "$2" key alt+F4
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  wait "$1" || fail "tavorin ended with status $?"
}
