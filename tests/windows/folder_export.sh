#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A folder export of 200 charts in each format by the Windows program under Wine, three
# times a format: each run ends with exit 0 and writes every picture.
# Usage: folder_export.sh BUILD_WIN SOURCE_DIR [CHARTS [RUNS]]
set -euo pipefail
export BUILD_WIN=$1
source_dir=$(realpath "$2")
count=${3:-200}
runs=${4:-3}
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/wine_prefix.sh"
start_wine_test

# The examples again and again, under names of their own.
examples=("$source_dir"/examples/*.tvr)
mkdir "$out/charts"
for ((i = 0; i < count; i++)); do
  cp "${examples[i % ${#examples[@]}]}" "$(printf '%s/charts/chart%03d.tvr' "$out" "$i")"
done
cd "$out/charts"
failed=0
for format in png bmp svg pdf; do
  for ((run = 1; run <= runs; run++)); do
    start=$SECONDS
    rm -rf "$out/pictures"
    mkdir "$out/pictures"
    code=0
    timeout 300 "$wine" "$program" --export 'Z:'"${out//\//\\}"'\pictures\' --format "$format" chart*.tvr \
      >"$out/log" 2>&1 </dev/null || code=$?
    written=$(find "$out/pictures" -name "*.$format" 2>/dev/null | wc -l || true)
    if [ "$code" = 0 ] && [ "$written" = "$count" ]; then
      echo "ok    $format run $run: exit 0, $written pictures ($((SECONDS - start)) s)"
    else
      echo "FAIL  $format run $run: exit $code, $written of $count pictures ($((SECONDS - start)) s)"
      tr -d '\r' <"$out/log" | tail -n 5 | sed 's/^/      /'
      failed=$((failed + 1))
    fi
  done
done
echo "folder export: $((4 * runs - failed)) of $((4 * runs)) runs of $count charts ended with exit 0 and every picture"
[ "$failed" = 0 ]
