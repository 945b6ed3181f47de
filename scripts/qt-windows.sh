#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Qt for Windows (MinGW-w64, posix threads) of the host's Qt version, in a cache folder
# outside the tree: unpacked from the archive TAVORIN_QT_WINDOWS_ARCHIVE names, or else built
# once from Debian's qt6-base source package (15 to 30 minutes). Done once: a stamp in the
# folder says what it holds, and a second run only checks it.
# The last line of standard output is the Qt prefix (CMAKE_PREFIX_PATH of the Windows build).
# Environment: TAVORIN_QT_WINDOWS_ARCHIVE (a qt6-mingw-*.tar.xz unpacking to qt6-mingw/),
# TAVORIN_QT_WINDOWS_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/tavorin), JOBS.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
say() { echo "qt-windows: $*" >&2; }
fail() { say "$*"; exit 1; }

# The host's Qt: moc, rcc, uic and lrelease of the Windows build are its own, so the two
# must be one version.
host_package=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  fail "the host has no qt6-base-dev (scripts/install-deps.sh)"
version=${host_package%%+*}
cache=${TAVORIN_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavorin}
prefix=$cache/qt6-mingw-$version
stamp=$prefix/tavorin-qt.stamp
archive=${TAVORIN_QT_WINDOWS_ARCHIVE:-}

# The version a Qt install says it is, from its CMake package.
installed_version() {
  cat "$1"/lib/cmake/Qt6Core/Qt6CoreConfigVersion*.cmake 2>/dev/null | sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p'
}
# What the Windows build needs of it, the plugins the program ships among them.
check_install() {
  local dir=$1 found file
  found=$(installed_version "$dir")
  [ "$found" = "$version" ] || fail "$dir holds Qt ${found:-of no version}, the host has $version"
  for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6PrintSupport.dll bin/Qt6Test.dll \
    bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll plugins/platforms/qwindows.dll \
    plugins/platforms/qoffscreen.dll plugins/styles/qwindowsvistastyle.dll; do
    [ -f "$dir/$file" ] || fail "$dir has no $file"
  done
}

if [ -n "$archive" ]; then
  [ -f "$archive" ] || fail "no archive $archive (TAVORIN_QT_WINDOWS_ARCHIVE)"
  origin="archive $(sha256sum "$archive" | cut -d' ' -f1)"
else
  origin="Debian source qt6-base $host_package"
fi
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$origin" ]; then
  check_install "$prefix"
  say "Qt $version for Windows is there ($origin)"
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One at a time: another build may be getting the same Qt.
exec 9>"$cache/.lock"
flock 9
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$origin" ]; then
  check_install "$prefix"
  echo "$prefix"
  exit 0
fi
# Made beside its place and moved there whole, so a stopped run leaves no half of one.
work=$(mktemp -d "$cache/.qt6-mingw-XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$SECONDS

if [ -n "$archive" ]; then
  say "unpacking $archive"
  tar -xJf "$archive" -C "$work"
  [ -d "$work/qt6-mingw" ] || fail "$archive does not unpack to qt6-mingw/"
  result=$work/qt6-mingw
else
  for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do
    command -v "$tool" >/dev/null || fail "no $tool (scripts/install-deps.sh windows)"
  done
  # Debian's source package of the host's very version. apt-get source needs deb-src
  # entries: where there are none, the deb entries of Debian's own archive, as deb-src, in a
  # file of their own.
  cd "$work"
  if ! apt-get source --download-only "qt6-base=$host_package" >source.log 2>&1; then
    sources=/etc/apt/sources.list.d/tavorin-deb-src.sources
    grep -qs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources && fail "$(cat source.log)"
    [ "$(id -u)" = 0 ] || fail "apt-get source needs deb-src entries: run this as root once, or add them"
    { sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true; } |
      sed 's/^Types: deb$/Types: deb-src/' >"$sources.new"
    [ -s "$sources.new" ] || { grep '^deb ' /etc/apt/sources.list 2>/dev/null || true; } |
      sed 's/^deb /deb-src /' >"$sources.new"
    [ -s "$sources.new" ] || { rm -f "$sources.new"; fail "no deb entries to take deb-src entries from"; }
    if [ "$(head -c 3 "$sources.new")" = deb ]; then
      sources=${sources%.sources}.list  # one-line entries
    fi
    mv "$sources.new" "$sources"
    say "added deb-src entries in $sources; apt-get update"
    apt-get update -qq
    apt-get source --download-only "qt6-base=$host_package" >source.log 2>&1 || { cat source.log >&2; fail "apt-get source failed"; }
  fi
  dpkg-source -x --no-check qt6-base_*.dsc source >/dev/null
  # The dfsg tarball leaves out the Wintab SDK headers the windows platform plugin includes:
  # Wine's copies stand in, from libwine-dev unpacked here (not installed), with what they
  # take from Winelib's own headers.
  apt-get download libwine-dev >>source.log 2>&1 || { cat source.log >&2; fail "apt-get download libwine-dev failed"; }
  dpkg-deb -x libwine-dev_*.deb wine-dev
  wintab=source/src/3rdparty/wintab
  mkdir -p "$wintab"
  for header in wintab.h pktdef.h; do
    found=$(find wine-dev -name "$header" -path '*/wine/windows/*' | head -n1)
    [ -n "$found" ] || fail "libwine-dev has no $header"
    { echo '#include "winelib_names.h"'; cat "$found"; } >"$wintab/$header"
  done
  cat >"$wintab/winelib_names.h" <<'HEADER'
/* What Wine's wintab.h and pktdef.h take from Winelib's headers. */
#pragma once
#include <windows.h>
#ifndef WINELIB_NAME_AW
#define WINELIB_NAME_AW(x) x##W
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#define API WINAPI
#endif
HEADER
  # The project's toolchain; Qt's packages for Windows only from where they are being built.
  { echo "include($root/cmake/mingw-w64.cmake)"; echo 'set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'; } >mingw-w64.cmake
  say "configuring Qt $version for Windows (about a minute)"
  cmake -S source -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$work/qt6-mingw" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_FORCE_BUILD_TOOLS=ON -DFEATURE_windeployqt=ON -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_testlib=ON -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_textmarkdownreader=OFF \
    -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON >configure.log 2>&1 ||
    { tail -n 60 configure.log >&2; fail "Qt's configure failed ($work/configure.log)"; }
  say "building Qt (15 to 30 minutes)"
  cmake --build build -j "${JOBS:-$(nproc)}" >build.log 2>&1 ||
    { tail -n 60 build.log >&2; fail "Qt's build failed"; }
  # Stripped: windeployqt 6.4 takes an unstripped MinGW DLL for a debug build.
  cmake --install build --strip >install.log 2>&1 || { tail -n 60 install.log >&2; fail "Qt's install failed"; }
  # The MinGW runtime the DLLs need, beside them, stripped.
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    [ -f "$found" ] || fail "no $dll of the MinGW-w64 compiler"
    x86_64-w64-mingw32-strip -o "$work/qt6-mingw/bin/$dll" "$found"
  done
  result=$work/qt6-mingw
fi

check_install "$result"
echo "$origin" >"$result/tavorin-qt.stamp"
rm -rf "$prefix"
mv "$result" "$prefix"
say "Qt $version for Windows in $prefix ($((SECONDS - start)) s)"
echo "$prefix"
