#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The chart on the projector, in the real program under Xvfb (1920 x 1080) and openbox: the
# window maximised by its title bar and "Pogled / Povečava / Prilagodi oknu" show the chart at
# the largest whole scale that fits, pixel for pixel what `--export --scale K` writes; the
# keys step the scale; F11 shows it on the whole screen with its figures and Esc goes back.
set -euo pipefail
binary=$1
chart=$2

xvfb_screen=1920x1080x24
source "$(dirname "$0")/openbox_session.sh"
images=$(dirname "$0")/windows/window_images.py

keys() { xdotool key --delay 60 "$@"; }
# The client area of window $1 on the screen: sets X, Y, WIDTH and HEIGHT (xwininfo's; xdotool
# counts the frame twice under openbox).
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
# The screen now, once the last step has been drawn.
grab() {
  sleep 1
  xwd -root -silent >"$work/screen.xwd"
}
# Every scale the chart is on the screen at, pixel for pixel the export at that scale, with
# where it stands: "K:X,Y ...". The screen is read once; each picture no taller than it is
# looked for by its first row that is not all one colour, then compared whole.
scales_shown() {
  python3 - "$images" "$work" <<'PY'
import os, struct, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import window_images
work = sys.argv[2]
_, screen_height, screen = window_images.read(os.path.join(work, "screen.xwd"))
shown = []
for k in range(1, 9):
    path = os.path.join(work, "x%d.png" % k)
    with open(path, "rb") as png:  # a picture taller than the screen is not on it
        if struct.unpack(">I", png.read(24)[20:24])[0] > screen_height:
            continue
    width, height, rows = window_images.read(path)
    key = next(i for i, row in enumerate(rows) if len(set(row)) > 1)
    for y in range(key, screen_height - height + key + 1):
        at = screen[y].find(rows[key])
        while at >= 0:
            top = y - key
            if at % 3 == 0 and all(screen[top + i][at:at + width * 3] == rows[i] for i in range(height)):
                shown.append("%d:%d,%d" % (k, at // 3, top))
                break
            at = screen[y].find(rows[key], at + 1)
        if shown and shown[-1].startswith("%d:" % k):
            break
print(" ".join(shown))
PY
}

cp "$chart" "$work/chart.tvr"
for k in $(seq 8); do
  "$binary" --export "$work/x$k.png" --scale "$k" "$work/chart.tvr" 2>>"$work/stderr" ||
    fail "the export at --scale $k failed"
done

"$binary" "$work/chart.tvr" 2>>"$work/stderr" &
pid=$!
pids+=("$pid")
form=$(wait_main_window "$pid")
grab
[ "$(scales_shown)" != "" ] && [ "$(scales_shown | cut -d: -f1)" = 1 ] ||
  fail "at its start the window shows the chart at \"$(scales_shown)\", not at 1×"

# Maximised as a user does it: a double click on the title bar, just above the window.
geometry "$form"
xdotool mousemove $((X + 60)) $((Y - 8)) click --repeat 2 --delay 80 1
for _ in $(seq 50); do
  state=$(xprop -id "$form" _NET_WM_STATE 2>/dev/null || true)
  [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] && break
  sleep 0.1
done
[[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] || fail "the window is not maximised: $state"
geometry "$form"
bottom=$((Y + HEIGHT))
((WIDTH >= 1900 && bottom >= 1040)) || fail "maximised, the window is ${WIDTH} x ${HEIGHT} at $X,$Y"

take_keyboard "$form"
keys alt+g p o  # Pogled, Povečava, Prilagodi oknu
grab
shown=$(scales_shown)
[[ $shown =~ ^([0-9]):([0-9]+),([0-9]+)$ ]] || fail "fitted, the chart is on the screen at \"$shown\""
zoom=${BASH_REMATCH[1]} top=${BASH_REMATCH[3]}
# The largest that fits: the chart, its caption included, is 254 rows at 1x, and below its top
# the window has room for that many times them and not one more (the width holds 8x).
room=$((bottom - top - 1))
((zoom * 254 <= room && (zoom + 1) * 254 > room)) ||
  fail "fitted at ${zoom}x with $room rows below the chart's top $top"
((zoom >= 3)) || fail "a maximised 1920 x 1080 window fitted the chart at ${zoom}x"
echo "maximised, fitted: the chart at ${zoom}x, the export of --scale $zoom at ${BASH_REMATCH[2]},$top"

# The keys: back to 1x, then one step larger at a time.
keys ctrl+0
grab
[ "$(scales_shown | cut -d: -f1)" = 1 ] || fail "after Ctrl+0 the chart is at \"$(scales_shown)\""
keys ctrl+plus ctrl+plus
grab
[ "$(scales_shown | cut -d: -f1)" = 3 ] || fail "after Ctrl+0 and Ctrl+plus twice the chart is at \"$(scales_shown)\""
keys ctrl+minus
grab
[ "$(scales_shown | cut -d: -f1)" = 2 ] || fail "after Ctrl+minus the chart is at \"$(scales_shown)\""
echo "Ctrl+0, Ctrl+plus, Ctrl+minus: 1x, 3x, 2x"

# F11: the chart alone on the whole screen from its corner, as large as it goes with the
# figures beside it; Esc back to the window.
keys F11
grab
shown=$(scales_shown)
[[ $shown =~ ^([0-9]):0,0$ ]] || fail "on the full screen the chart is at \"$shown\""
full=${BASH_REMATCH[1]}
((full >= 3)) || fail "on a 1920 x 1080 full screen the chart is at ${full}x"
keys Escape
wait_main_window "$pid" >/dev/null
grab
[ "$(scales_shown | cut -d: -f1)" = 2 ] || fail "back from the full screen the window shows \"$(scales_shown)\""
echo "F11: the chart at ${full}x on the full screen; Esc: the window as it was"

close_cleanly "$pid" "$form"
