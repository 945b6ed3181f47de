#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, installs it, checks that the installed program runs and that the
# desktop knows its chart files, then removes it again.
set -euo pipefail
build_dir=${1:-build}
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

rm -f "$build_dir"/tavorin_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/tavorin_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | grep -E 'Package|Version|Depends'

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$(realpath "$deb")" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq tavorin >/dev/null' EXIT

/usr/bin/tavorin --version
desktop-file-validate /usr/share/applications/tavorin.desktop
grep -q 'application/x-tavorin:\*\.tvr' /usr/share/mime/globs2 || { echo "the chart file type is not known" >&2; exit 1; }
test -f /usr/share/icons/hicolor/scalable/apps/tavorin.svg
appstreamcli validate --no-net /usr/share/metainfo/si.tavorin.Tavorin.metainfo.xml >/dev/null
out=$(mktemp -d)
XDG_RUNTIME_DIR=$out /usr/bin/tavorin --export "$out/Ljubljana.png" /usr/share/tavorin/examples/Ljubljana.tvr
test -s "$out/Ljubljana.png"
# The window's application starts: it names an unknown option (status 2).
status=0
XDG_RUNTIME_DIR=$out QT_QPA_PLATFORM=offscreen /usr/bin/tavorin --bogus 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "the installed window does not load (status $status)" >&2; exit 1; }
rm -rf "$out"
echo "installed package works"
