# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after xvfb_session.sh by the tests of the real window under openbox: the window
# manager started, `fail`, and the program's top-level windows and boxes.
# Under the sanitizer build the program is checked for leaks when it ends: not the X11
# platform's own.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")")/lsan_x11.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export HOME=$work  # openbox keeps its settings there
fail() {
  echo "FAIL: $*"
  tail -n 60 "$work/stderr" 2>/dev/null || true
  exit 1
}
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# The program's visible top-level windows: the main one and any box (a transient of it).
windows() { xdotool search --onlyvisible --pid "$1" --name '^Tavorin' 2>/dev/null || true; }
boxes() {
  local id n=0
  for id in $(windows "$1"); do
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && n=$((n + 1))
  done
  echo "$n"
}
