#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every example and every reference chart exported by the Windows program under Wine in
# PNG, BMP, SVG and PDF, each compared with the Linux program's export of the same chart:
# PNG, BMP and SVG byte for byte, PDF page by page as pdftoppm renders it (its dates differ).
# Usage: exports.sh BUILD_WIN LINUX_PROGRAM SOURCE_DIR
set -euo pipefail
export BUILD_WIN=$1
linux=$(realpath "$2")
source_dir=$(realpath "$3")
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/wine_prefix.sh"
start_wine_test
mkdir "$out/linux" "$out/windows"

# One chart in one format by both programs: a line "same", "DIFFERS" or "FAILS" with why.
export_one() {
  local chart=$1 format=$2 name linux_code windows_code
  name=$(basename "$(dirname "$chart")")-$(basename "$chart" .tvr).$format
  linux_code=0 windows_code=0
  "$linux" --export "$out/linux/$name" "$chart" >"$out/linux/$name.log" 2>&1 || linux_code=$?
  timeout 120 "$wine" "$program" --export "$(winpath "$out/windows/$name")" "$(winpath "$chart")" \
    >"$out/windows/$name.log" 2>&1 </dev/null || windows_code=$?
  if [ "$linux_code" != "$windows_code" ]; then
    echo "FAILS   $name: exit $windows_code on Windows, $linux_code on Linux: $(tr -d '\r' <"$out/windows/$name.log" | head -c 300)"
  elif [ "$linux_code" != 0 ]; then
    echo "same    $name (both refuse it, exit $linux_code)"
  elif [ "$format" = pdf ]; then
    pdftoppm -r 96 -png "$out/linux/$name" "$out/linux/$name-page"
    pdftoppm -r 96 -png "$out/windows/$name" "$out/windows/$name-page"
    local pages=0 page
    for page in "$out/linux/$name-page"*.png; do
      pages=$((pages + 1))
      cmp -s "$page" "$out/windows/$(basename "$page")" || { echo "DIFFERS $name: page $(basename "$page")"; return; }
    done
    [ "$(ls "$out/windows/$name-page"*.png | wc -l)" = "$pages" ] || { echo "DIFFERS $name: number of pages"; return; }
    echo "same    $name ($pages pages drawn alike)"
  elif cmp -s "$out/linux/$name" "$out/windows/$name"; then
    echo "same    $name"
  else
    echo "DIFFERS $name: $(cmp "$out/linux/$name" "$out/windows/$name" 2>&1 | sed "s|$out/||g")"
  fi
}
export -f export_one winpath
export linux program wine out
charts=("$source_dir"/examples/*.tvr "$source_dir"/tests/data/golden/*.tvr)
start=$SECONDS
for chart in "${charts[@]}"; do
  for format in png bmp svg pdf; do printf '%s\t%s\0' "$chart" "$format"; done
done | xargs -0 -P "${JOBS:-4}" -I{} bash -c 'IFS=$'"'\t'"' read -r c f <<<"$1"; export_one "$c" "$f"' _ {} |
  sort -k2 | tee "$out/results"
same=$(grep -c '^same' "$out/results" || true)
total=$(wc -l <"$out/results")
echo "exports: $same of $total exports of ${#charts[@]} charts in 4 formats alike on Windows and Linux ($((SECONDS - start)) s)"
[ "$same" -eq "$total" ] && [ "$total" -eq $((${#charts[@]} * 4)) ]
