#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cases of the window suite on a real X server under openbox rather than offscreen: the
# dialogs and panels they drive are real windows, placed and focused by a window manager.
# Usage: window_suite_openbox.sh SUITE CASE...
set -euo pipefail
suite=$1
shift
source "$(dirname "$0")/openbox_session.sh"
"$suite" -platform xcb "$@" 2>&1 | tee "$work/stderr" | grep -E '^(FAIL|SKIP|Totals)' || true
grep -q '^Totals: [0-9]* passed, 0 failed' "$work/stderr" || fail "the window suite failed under openbox"
