#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Kopiraj sliko" pasted into LibreOffice Writer as a teacher does it: the real program and
# Writer under Xvfb with openbox, the chart copied with the button, pasted with Ctrl+V, the
# document saved, then exported to PDF with lossless images and no downsampling.
# Usage: writer_paste.sh TAVORIN CHART.tvr OUT.pdf
set -euo pipefail
binary=$1
chart=$2
out=$3

source "$(dirname "$0")/openbox_session.sh"  # HOME is $work: LibreOffice keeps its settings there too

# The first visible window of process $1 whose name matches $2, waited for up to 60 s.
window_of() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    kill -0 "$1" 2>/dev/null || fail "process $1 ended before its window \"$2\" came"
    sleep 0.1
  done
  fail "no window \"$2\""
}

"$binary" "$chart" >"$work/tavorin.log" 2>&1 &
tavorin=$!
pids+=("$tavorin")
window=$(window_of "$tavorin" '^Tavorin')
xdotool windowactivate --sync "$window"
sleep 0.5
# From the table: Tab to the caption, to the chart, to "Kopiraj sliko"; Space presses it.
# Tavorin keeps the clipboard while it runs.
xdotool key --clearmodifiers Tab Tab Tab space
sleep 0.5

office=(soffice "-env:UserInstallation=file://$work/office" --norestore --nologo)
: >"$work/paste.txt"
"${office[@]}" --headless --convert-to odt --outdir "$work" "$work/paste.txt" >"$work/office.log" 2>&1
[ -s "$work/paste.odt" ] || fail "no empty document to paste into"
"${office[@]}" --writer "$work/paste.odt" >>"$work/office.log" 2>&1 &
writer=$!
pids+=("$writer")
# soffice starts Writer in a process of its own: the window by its name.
for _ in $(seq 600); do
  office_window=$(xdotool search --onlyvisible --name 'paste\.odt' 2>/dev/null | head -n1 || true)
  [ -n "$office_window" ] && break
  sleep 0.1
done
[ -n "$office_window" ] || fail "Writer's window did not come"
sleep 2  # Writer takes keys only once its document is laid out
xdotool windowactivate --sync "$office_window"
sleep 0.5
before=$(stat -c %Y "$work/paste.odt")
xdotool key --clearmodifiers ctrl+v
sleep 2
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 200); do
  [ "$(stat -c %Y "$work/paste.odt")" != "$before" ] && break
  sleep 0.1
done
[ "$(stat -c %Y "$work/paste.odt")" != "$before" ] || fail "Writer did not save the document"
sleep 1
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 200); do
  kill -0 "$writer" 2>/dev/null || break
  sleep 0.1
done
"${office[@]}" --headless --convert-to \
  'pdf:writer_pdf_Export:{"UseLosslessCompression":{"type":"boolean","value":"true"},"ReduceImageResolution":{"type":"boolean","value":"false"}}' \
  --outdir "$work" "$work/paste.odt" >>"$work/office.log" 2>&1
[ -s "$work/paste.pdf" ] || { cat "$work/office.log"; fail "Writer wrote no PDF"; }
cp "$work/paste.pdf" "$out"
