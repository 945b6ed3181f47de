#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process export runs, paired run by run against a floor or a peer on the same
# machine: each pair runs both commands back to back (alternating which goes first), and
# the median of the pairs' ratios is printed with the median times. Then the program's own
# machinery against Qt's part in one run (tavorin_machinery_bench).
#   [TAVORIN=PROGRAM] scripts/bench-export.sh BUILD_DIR [PAIRS]
set -euo pipefail
build=$(cd "$1" && pwd)
pairs=${2:-9}
root=$(cd "$(dirname "$0")/.." && pwd)
tavorin=${TAVORIN:-$build/app/tavorin}  # another build of the program to compare, if given
floor=$build/bench/tavorin_export_floor
alone=$build/bench/tavorin_export_alone  # the program without its window
machinery=$build/bench/tavorin_machinery_bench
for program in "$tavorin" "$floor" "$alone" "$machinery"; do
  [ -x "$program" ] || { echo "bench-export: $program is not built" >&2; exit 1; }
done
command -v gnuplot >/dev/null || { echo "bench-export: no gnuplot (scripts/install-deps.sh bench)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen LC_ALL=C
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# On the build's disk, not a memory file system: the export's time includes the disk's.
work=$build/bench-export
rm -rf "$work"
mkdir -p "$work/charts" "$work/out"

# 200 charts from the examples and the reference charts, each with a caption of its own.
sources=("$root"/examples/*.tvr "$root"/tests/data/golden/*.tvr)
for i in $(seq 0 199); do
  source=${sources[i % ${#sources[@]}]}
  sed "1s/\$/ $i/" "$source" >"$work/charts/chart$i.tvr"
done
charts=("$work"/charts/chart*.tvr)
hundred=("${charts[@]:0:100}")

# The example for gnuplot: month initial, temperature, precipitation.
example=$root/examples/Ljubljana.tvr
caption=$(head -n 1 "$example" | tr -d '\r')
paste -d ' ' <(printf '%s\n' J F M A M J J A S O N D) \
  <(sed -n '3,14p' "$example" | tr -d '\r' | tr , .) \
  <(sed -n '15,26p' "$example" | tr -d '\r' | tr , .) >"$work/example.dat"

# Seconds one run of "$@" takes, its output folder emptied first.
run() {
  rm -rf "$work/out" && mkdir "$work/out"
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.6f\n", $2 - $1 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# [ROUNDS=N] pair NAME CHARTS -- OURS... -- OTHER...
pair() {
  local name=$1 count=$2
  shift 3
  local ours=() other=()
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift
  other=("$@")
  "${ours[@]}" >/dev/null && "${other[@]}" >/dev/null  # warm the caches once
  local a b ta=() tb=() ratios=()
  for p in $(seq 1 "${ROUNDS:-$pairs}"); do
    if [ $((p % 2)) -eq 1 ]; then
      a=$(run "${ours[@]}"); b=$(run "${other[@]}")
    else
      b=$(run "${other[@]}"); a=$(run "${ours[@]}")
    fi
    ta+=("$a"); tb+=("$b")
    ratios+=("$(echo "$a $b" | awk '{ printf "%.4f\n", $1 / $2 }')")
  done
  local ma mb mr
  ma=$(printf '%s\n' "${ta[@]}" | median)
  mb=$(printf '%s\n' "${tb[@]}" | median)
  mr=$(printf '%s\n' "${ratios[@]}" | median)
  awk -v n="$name" -v a="$ma" -v b="$mb" -v r="$mr" -v c="$count" \
    'BEGIN { printf "%-26s %10.1f %10.1f %8.3f %10.0f\n", n, a * 1000, b * 1000, r, c / a }'
}

echo "$pairs pairs; medians; ratio = median of ours/other per pair"
printf '%-26s %10s %10s %8s %10s\n' case "ours ms" "other ms" ratio "charts/s"
pair "200 PNG vs blank PNG" 200 -- "$tavorin" --export "$work/out/" "${charts[@]}" \
  -- "$floor" png 200 "$work/out"
pair "200 SVG vs blank SVG" 200 -- "$tavorin" --export "$work/out/" --format svg "${charts[@]}" \
  -- "$floor" svg 200 "$work/out"
pair "200 BMP vs blank PNG" 200 -- "$tavorin" --export "$work/out/" --format bmp "${charts[@]}" \
  -- "$floor" png 200 "$work/out"
pair "200 PNG x4 vs blank PNG" 200 -- "$tavorin" --export "$work/out/" --scale 4 "${charts[@]}" \
  -- "$floor" png 200 "$work/out"
pair "100 PNG vs blank PNG" 100 -- "$tavorin" --export "$work/out/" "${hundred[@]}" \
  -- "$floor" png 100 "$work/out"
pair "1 PNG vs gnuplot" 1 -- "$tavorin" --export "$work/out/one.png" "$example" \
  -- gnuplot -e "data='$work/example.dat'; out='$work/out/one.png'; caption='$caption'" \
  "$root/bench/peer_chart.gp"
# An export's start with the window linked in against the program without it, which is what
# the start was while the window was a module: more pairs, the difference being small.
ROUNDS=$((pairs * 5)) pair "1 PNG: linked vs no window" 1 -- "$tavorin" --export "$work/out/one.png" "$example" \
  -- "$alone" --export "$work/out/one.png" "$example"
echo
"$machinery" "$work/machinery" "$pairs"
