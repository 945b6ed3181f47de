#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Once everything is installed, the set-up asks for nothing: it calls neither apt-get nor
# sudo. Stand-ins for both record any call.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$work" >"$work/$tool"
  chmod +x "$work/$tool"
done
status=0
PATH="$work:$PATH" "$script" || status=$?
if [ -s "$work/calls" ]; then
  echo "the set-up asked again:"
  cat "$work/calls"
  exit 1
fi
[ "$status" -eq 0 ] || { echo "the set-up failed ($status)"; exit 1; }
echo "nothing to install, nothing asked"
