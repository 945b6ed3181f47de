#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A package left half-installed is finished, not taken for a missing one, and apt waits for
# dpkg's lock when another package manager holds it. Stand-ins for dpkg-query, apt-get and
# sudo: the first says one package is half-configured and one is not there.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
case $last in
  cmake) echo "install ok half-configured" ;;
  ninja-build) echo "unknown ok not-installed"; exit 1 ;;
  *) echo "install ok installed" ;;
esac
STUB
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n[ "%s" = sudo ] && exec "$@"\nexit 0\n' "$tool" "$work" "$tool" >"$work/$tool"
done
chmod +x "$work"/*
PATH="$work:$PATH" "$script" >"$work/out" 2>&1 || { cat "$work/out"; echo "the set-up failed"; exit 1; }
fail() { echo "$1"; cat "$work/out" "$work/calls"; exit 1; }
grep -q 'installing ninja-build$' "$work/out" || fail "ninja-build not named as missing (alone)"
grep -q 'half-installed cmake$' "$work/out" || fail "cmake not named as half-installed"
grep -q '^apt-get -o DPkg::Lock::Timeout=[0-9]* install .* ninja-build cmake$' "$work/calls" ||
  fail "apt-get install does not wait for the lock, or leaves a package out"
grep -q '^apt-get -o DPkg::Lock::Timeout=[0-9]* update' "$work/calls" || fail "apt-get update does not wait for the lock"
echo "the missing and the half-installed told apart; apt waits for the lock"
