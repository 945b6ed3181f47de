#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The chart benchmarks of one or more builds, run in turns (short runs, ROUNDS of them), and
# for each build the fastest time seen of each: on a shared machine the minimum is what the
# code costs, the rest is other work on the machine.
#   scripts/bench-chart.sh ROUNDS BUILD_DIR...
set -euo pipefail
rounds=$1
shift
filter='BM_BlankImage$|BM_DrawChartTypical$|BM_DrawChartExtreme$'
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
for _ in $(seq "$rounds"); do
  for build in "$@"; do
    "$build/bench/tavorin_bench" --benchmark_filter="$filter" --benchmark_repetitions=3 \
      --benchmark_min_time=0.03 2>/dev/null |
      awk -v b="$build" '/^BM_(BlankImage|DrawChartTypical|DrawChartExtreme) /{ print b, $1, $2 }' >>"$runs"
  done
done
echo "fastest of $rounds rounds x 3 repetitions, ns"
awk '{ k = $1 " " $2; if (!(k in m) || $3 < m[k]) m[k] = $3; b[$1] = 1 }
  END {
    for (n in b) {
      blank = m[n " BM_BlankImage"]; typical = m[n " BM_DrawChartTypical"]; extreme = m[n " BM_DrawChartExtreme"]
      printf "%s: blank %d, typical %d (%.1f x blank), extreme %d (%.2f x typical)\n", n, blank, typical, typical / blank, extreme, extreme / typical
    }
  }' "$runs"
