# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the real program under X: a work folder, a private Xvfb on a free
# display (exported as DISPLAY; its screen `xvfb_screen`, 1024x768x24 unless set), and the
# cleanup of both and of every process in `pids`.
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
# The recent-files list the program keeps goes here, not into the real home folder.
export XDG_CONFIG_HOME=$work
unset QT_QPA_PLATFORM
pids=()
cleanup() {
  local i
  # The programs before the X server they draw on.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An Xvfb of its own on a free display, which Xvfb picks itself and names once it listens;
# sets `xvfb_display` (":N") and `xvfb_pid`. On a loaded machine a client that connects at
# once is now and then refused (Qt: "could not connect to display"), so this returns once
# one has connected.
start_xvfb() {
  local log=$work/xvfb$1.log named=$work/display$1
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset 3>"$named" 2>"$log" &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  for _ in $(seq 100); do
    [ -s "$named" ] && break
    sleep 0.1
  done
  [ -s "$named" ] || { echo "Xvfb did not start"; cat "$log"; exit 1; }
  xvfb_display=":$(head -n1 "$named")"
  for _ in $(seq 100); do
    DISPLAY=$xvfb_display xprop -root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on $xvfb_display takes no client"
  cat "$log"
  exit 1
}
start_xvfb ""
export DISPLAY=$xvfb_display

# Says what failed, with the end of the program's standard error ($work/stderr), and stops.
fail() {
  echo "FAIL: $*" >&2  # on standard error: a failure inside $(...) is seen too
  tail -n 60 "$work/stderr" >&2 2>/dev/null || true
  exit 1
}

# A window manager, openbox, on that display; returns once it manages windows. Under the
# sanitizer build the program is checked for leaks when it ends: not the X11 platform's own.
start_openbox() {
  export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")")/lsan_x11.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export HOME=$work  # openbox keeps its settings there
  # On a loaded machine openbox now and then fails to open a display that has just come up
  # ("Failed to open the display"), so one that ends before it manages is started again.
  local tries wm end=$((SECONDS + 60))
  for tries in 1 2 3; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm=$!
    pids+=("$wm")
    while ((SECONDS < end)); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || { echo "openbox ended before it managed; again" >&2; break; }
      sleep 0.1
    done
    ((SECONDS < end)) || break
  done
  cat "$work/openbox.log" >&2
  fail "openbox did not start ($tries tries)"
}
