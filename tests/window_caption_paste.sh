#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under openbox, a spreadsheet's text on the X clipboard (xclip owns it):
# pasted into the caption field, a row of values fills the cells and the caption stays empty;
# a caption with a bell keeps none. The saved file tells.
set -euo pipefail
binary=$1

source "$(dirname "$0")/openbox_session.sh"
export XDG_DATA_HOME=$work/data
chart=$work/kraj.tvr  # no file yet: a new chart, saved there by Ctrl+S

# Owns the clipboard with $1 until another owner takes it; waits until it is offered.
clipboard() {
  printf '%b' "$1" | xclip -selection clipboard -loops 0 -quiet 2>/dev/null &
  pids+=("$!")
  for _ in $(seq 50); do
    [ "$(xclip -selection clipboard -o 2>/dev/null | od -An -c | tr -s ' ')" = "$(printf '%b' "$1" | od -An -c | tr -s ' ')" ] && return 0
    sleep 0.1
  done
  fail "the clipboard does not offer the text"
}
# The file's line $1 (1: the caption), its CR taken off; shown with its tabs and controls.
line() { sed -n "${1}p" "$chart" | tr -d '\r'; }
shown() { line "$1" | od -An -c | tr -s ' '; }

"$binary" "$chart" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
form=$(wait_main_window "$pid")
sleep 0.5  # mapped before the table has the keyboard

# Tab from January's cell to the caption field, then the paste and the save.
clipboard '12,1\t13,4\t15\n'
to_window "$form" key Tab ctrl+v
sleep 0.5
to_window "$form" key ctrl+s
sleep 1
[ -f "$chart" ] || fail "Ctrl+S wrote no file"
[ -z "$(line 1)" ] || fail "the caption holds the pasted row: $(shown 1)"
[ "$(line 3)" = "12,1" ] && [ "$(line 4)" = "13,4" ] && [ "$(line 5)" = "15" ] ||
  fail "the row did not fill January to March: $(shown 3) | $(shown 4) | $(shown 5)"

clipboard 'Novo mesto\a\n'
to_window "$form" key ctrl+v
sleep 0.5
to_window "$form" key ctrl+s
sleep 1
[ "$(line 1)" = "Novo mesto" ] || fail "the caption is not the place alone: $(shown 1)"
close_cleanly "$pid" "$form"
echo "a pasted row filled the cells; the caption kept no bell: $(line 1)"
