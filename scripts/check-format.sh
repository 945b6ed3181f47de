#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails where a C++ file the repository tracks differs from .clang-format, naming each file;
# then shows that it fails on a planted fault (a copy of a tracked file put out of shape).
# The trees under tests/data are fixtures of the other checks, kept as written.
# Usage: check-format.sh [FILE...]   (no FILE: every tracked file);  check-format.sh --planted
# (the planted fault alone; exit 77 without clang-format, for CTest).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
style="--style=file:$root/.clang-format"
jobs=${JOBS:-$(nproc)}
if ! command -v clang-format >/dev/null; then
  echo "check-format: no clang-format (scripts/install-deps.sh format)" >&2
  [ "${1:-}" = --planted ] && exit 77
  exit 1
fi

# The files among the arguments that clang-format finds out of shape, one a line.
differing() {
  printf '%s\0' "$@" |
    xargs -0 -n 1 -P "$jobs" sh -c 'clang-format --dry-run -Werror "$0" "$1" >/dev/null 2>&1 || echo "$1"' "$style" |
    sort
}

# A tracked file with its first indented line indented one more blank: clang-format must say
# so, and pass the copy as it was (so that no other failure of clang-format passes for it).
planted() {
  local work model=chart/scale.cpp
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  cp "$model" "$work/as_it_was.cpp"
  awk '!done && /^  [^ ]/ { $0 = " " $0; done = 1 } { print }' "$model" >"$work/planted.cpp"
  if [ "$(differing "$work/as_it_was.cpp" "$work/planted.cpp")" = "$work/planted.cpp" ]; then
    echo "check-format: a blank planted in a copy of $model fails the check, as it must"
  else
    echo "check-format: a blank planted in a copy of $model was not caught" >&2
    return 1
  fi
}

if [ "${1:-}" = --planted ]; then
  planted
  exit
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' ':!:tests/data/**')
fi
start=$SECONDS
mapfile -t bad < <(differing "${files[@]}")
for file in "${bad[@]}"; do echo "differs from .clang-format: $file (clang-format -i $file)"; done
echo "check-format: ${#bad[@]} of ${#files[@]} files differ from .clang-format ($((SECONDS - start)) s," \
  "$(clang-format --version | sed 's/.*version \([0-9.]*\).*/clang-format \1/'))"
[ $# -gt 0 ] || planted
[ "${#bad[@]}" -eq 0 ]
