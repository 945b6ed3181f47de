#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target for a number of seconds. Any crash, leak, sanitizer report or input
# that takes over five seconds fails the run: room for a loaded machine (inputs that replay in
# 30-80 ms have run past one second there), while an input that is really slow (a font
# bomb: 10 s) still fails; inputs over a second are reported.
set -euo pipefail
build_dir=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

status=0
for fuzzer in chart_file_fuzzer draw_fuzzer font_fuzzer; do
  seeds="$root/tests/data/golden"
  # The font's seed: the font file itself, where it is installed.
  [ "$fuzzer" = font_fuzzer ] && seeds=$(dirname "$(grep -m1 '^TAVORIN_FONT_FILE:' "$build_dir/CMakeCache.txt" | cut -d= -f2)")
  corpus="$build_dir/corpus/$fuzzer"
  artifacts="$build_dir/artifacts/$fuzzer/"
  mkdir -p "$corpus" "$artifacts"
  echo "== $fuzzer for $seconds s"
  if ! "$build_dir/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=5 -report_slow_units=1 -rss_limit_mb=2048 \
      -dict="$root/fuzz/numbers.dict" -artifact_prefix="$artifacts" -print_final_stats=1 \
      "$corpus" "$seeds" 2>"$build_dir/$fuzzer.log"; then
    echo "$fuzzer failed; the input is in $artifacts" >&2
    tail -n 40 "$build_dir/$fuzzer.log" >&2
    status=1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::slowest_unit_time_sec|stat::peak_rss_mb)' "$build_dir/$fuzzer.log" || true
done
exit $status
