#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under openbox at a scale factor: the window shrunk as far as it goes keeps
# its least size in device pixels, so the chart's caption and the panel beside it stay whole.
# openbox sizes a window in the steps Qt gives it (two device pixels at 1.5), rounding down.
# At its opening size, nothing beside the chart (the figures, the type and its meaning)
# reaches past the least size: shrunk, the window would cut it.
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
sleep 0.5
xwd -silent -id "$form" -out "$work/opening.xwd"
[ -n "${KEEP_SHOT:-}" ] && cp "$work/opening.xwd" "$KEEP_SHOT"
read -r least_w least_h < <(xprop -id "$form" WM_NORMAL_HINTS |
  sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
[ -n "${least_h:-}" ] || fail "no least size in WM_NORMAL_HINTS"
xdotool windowsize --sync "$form" 10 10 2>/dev/null || xdotool windowsize "$form" 10 10
sleep 0.5
width=$(xwininfo -id "$form" | sed -n 's/^ *Width: //p')
height=$(xwininfo -id "$form" | sed -n 's/^ *Height: //p')
[ "$width" -ge "$least_w" ] && [ "$height" -ge "$least_h" ] ||
  fail "at $scale shrunk to $width x $height device pixels, below the least $least_w x $least_h"
# How far the ink right of the chart reaches, in device pixels.
read -r right bottom < <(python3 - "$work/opening.xwd" "$scale" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
size, width, height, order, bpp, line, ncolours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
assert bpp == 32, bpp
pixels = data[size + 12 * ncolours:]
pack = "<I" if order == 0 else ">I"
left = int(250 * float(sys.argv[2]))  # where the panel beside the chart begins
at = lambda x, y: struct.unpack_from(pack, pixels, y * line + 4 * x)[0] & 0xFFFFFF
# Ink: the texts' dark pixels, not the panels' greys.
dark = lambda v: (v >> 16 & 255) + (v >> 8 & 255) + (v & 255) < 3 * 110
# The panels' own frames at the window's edges are no text.
edge = 3 * float(sys.argv[2])
right = bottom = 0
for y in range(int(height - edge)):
    for x in range(left, int(width - edge)):
        if dark(at(x, y)):
            right, bottom = max(right, x + 1), max(bottom, y + 1)
print(right, bottom)
PY
)
[ "$right" -le "$least_w" ] && [ "$bottom" -le "$least_h" ] ||
  fail "at $scale the panel beside the chart reaches $right x $bottom, past the least $least_w x $least_h"
close_cleanly "$pid" "$form"
echo "at $scale the smallest window is $width x $height device pixels, the least $least_w x $least_h; the panel's ink ends at $right x $bottom"
