#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, with a D-Bus session and an accessibility bus of its own,
# read as a screen reader reads it: the names and descriptions on the Ljubljana example,
# and the chart's new description, announced after one keystroke. Skipped (77) where the tools are missing.
set -euo pipefail
binary=$(realpath "$1")
chart=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
launcher=/usr/libexec/at-spi-bus-launcher

missing=()
for tool in dbus-run-session dbus-daemon Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ -x "$launcher" ] || missing+=("$launcher (at-spi2-core)")
# Debian's Python, whatever python3 comes first on the PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || missing+=("pyatspi (python3-pyatspi)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: missing ${missing[*]}"
  exit 77
fi

# Everything below in a D-Bus session of its own, never the user's.
if [ -z "${TAVORIN_OWN_DBUS:-}" ]; then
  TAVORIN_OWN_DBUS=1 exec dbus-run-session -- "$0" "$@"
fi

source "$here/xvfb_session.sh"
start_openbox
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$binary" "$chart" 2>"$work/stderr" &
pid=$!
pids+=("$pid")

"$python" "$here/read_accessible.py" check || fail "the accessible tree"
before=$("$python" "$here/read_accessible.py" describe)

# One keystroke into the first cell, whose text is selected: 1,0 becomes 4.
form=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Tavorin' | head -n1)
xdotool windowactivate --sync "$form"
after=$("$python" "$here/read_accessible.py" keystroke) || fail "after a keystroke: $after"
[ "$after" != "$before" ] || fail "the description did not change after a keystroke"
grep -qxF "januar, temperatura v °C: 4" <<<"$after" || fail "January's cell after the keystroke: $(tail -n1 <<<"$after")"
grep -qF "Povprečna letna temperatura: 11,7 °C" <<<"$after" || fail "the mean after the keystroke: $after"
echo "the accessible tree names the controls and cells; one keystroke later the chart announced:"
echo "$after"
