#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An install into a home-folder prefix, as the README does it: the desktop's database knows
# the chart file type and the program that opens it at once, with no command of the user's.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null 2>"$prefix/install.log"
mime=$prefix/share/mime
[ -f "$mime/application/x-tavorin.xml" ] || { echo "no application/x-tavorin in $mime"; exit 1; }
grep -q ':application/x-tavorin:\*\.tvr' "$mime/globs2" || { echo "the globs of $mime know no *.tvr"; exit 1; }
grep -q '^application/x-tavorin=tavorin.desktop' "$prefix/share/applications/mimeinfo.cache" ||
  { echo "no program for application/x-tavorin in mimeinfo.cache"; exit 1; }
echo "*.tvr is application/x-tavorin, opened by tavorin.desktop"
