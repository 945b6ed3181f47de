#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# platform/posix/ against musl: tests/musl_probe.c (the layer's POSIX calls and the checks
# that choose its paths) built with musl-gcc -static and run. Only C: Debian 12 has no C++
# library for musl (its libstdc++ headers need glibc's), so the layer's C++ is not built here.
# Usage: musl-probe.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-plain}
if ! command -v musl-gcc >/dev/null; then
  echo "musl-probe: skipped: no musl-gcc (scripts/install-deps.sh installs musl-tools)"
  [ "${CI:-}" = true ] && { echo "musl-probe: CI must run it" >&2; exit 1; }
  exit 0
fi
mkdir -p "$dir"
musl-gcc -std=c11 -Wall -Wextra -Werror -static -O1 -o "$dir/musl_probe" tests/musl_probe.c
"$dir/musl_probe"
