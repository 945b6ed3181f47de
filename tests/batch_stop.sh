#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A batch of 2000 charts stopped half way by SIGINT, SIGTERM, SIGHUP and SIGKILL: no
# temporary is left (after SIGKILL, once the next export into the folder has run), and
# every picture there is whole, byte for byte the one a whole run writes.
set -euo pipefail
tavorin=$(realpath "$1")
examples=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Job control: a background job keeps SIGINT, as one started from a terminal does.
set -m
cd "$work"
mkdir in ref
mapfile -t sources < <(ls "$examples"/*.tvr)
# The examples in turn, as in/k0.tvr ... in/k1999.tvr (one process: a copy a process is slow).
python3 - "${sources[@]}" <<'PY'
import shutil, sys
sources = sys.argv[1:]
for i in range(2000):
    shutil.copyfile(sources[i % len(sources)], f"in/k{i}.tvr")
PY
charts=()
for ((i = 0; i < 2000; i++)); do charts+=("in/k$i.tvr"); done
"$tavorin" --export ref/ "${sources[@]}"

temporaries() { find "$1" -name '.*.tavorin-*' | wc -l; }

# Every picture in folder $1 the reference picture of its chart.
check_whole() {
  python3 - "$1" "${sources[@]}" <<'PY'
import pathlib, sys
folder, sources = pathlib.Path(sys.argv[1]), sys.argv[2:]
broken = [p.name for p in folder.glob("*.png")
          if p.read_bytes() != pathlib.Path("ref", pathlib.Path(sources[int(p.stem[1:]) % len(sources)]).stem + ".png").read_bytes()]
for name in broken:
    print(f"FAIL: {name} is not whole")
sys.exit(1 if broken else 0)
PY
}

failed=0
for signal in INT TERM HUP KILL; do
  rm -rf out
  mkdir out
  "$tavorin" --export out/ "${charts[@]}" 2>err.txt &
  pid=$!
  # Stopped once it has begun writing.
  for ((wait = 0; wait < 2000; wait++)); do
    [ -n "$(find out -mindepth 1 -print -quit)" ] && break
    sleep 0.005
  done
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  expected=$((128 + $(kill -l "$signal")))
  pictures=$(find out -name '*.png' | wc -l)
  left=$(temporaries out)
  echo "$signal: exit $status, $pictures pictures, $left temporaries; $(cat err.txt)"
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: $signal: exit status $status, not $expected (was the batch stopped half way?)"
    failed=1
  fi
  check_whole out || failed=1
  if [ "$signal" = KILL ]; then
    # The next export into the folder takes what the killed one left.
    "$tavorin" --export out/ "${charts[@]:0:10}"
    left=$(temporaries out)
    echo "KILL, then another export: $left temporaries"
    check_whole out || failed=1
  fi
  if [ "$left" -ne 0 ]; then
    echo "FAIL: $signal: $left temporaries left"
    failed=1
  fi
done
exit $failed
