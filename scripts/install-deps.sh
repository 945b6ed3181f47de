#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need; with the
# argument "fuzz", those of the fuzz targets (clang and its libFuzzer runtime); with "bench",
# the peer of the whole-process export runs; with "tidy", clang-tidy; with "format",
# clang-format for the format check; with "windows",
# MinGW-w64, Wine, GoogleTest's sources and NSIS for the Windows build, its tests and its
# compile check; with "writer", LibreOffice Writer for the test that pastes a copied chart
# into it.
# Does nothing when they are all there, so every make target can call it: the names are
# real packages, never virtual ones that dpkg-query cannot find installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev librsvg2-bin
  fonts-wine fonts-liberation2
  xvfb xauth x11-utils x11-apps xclip openbox xdotool poppler-utils
  dbus-bin dbus-daemon at-spi2-core python3-pyatspi
  dpkg-dev desktop-file-utils shared-mime-info python3 appstream locales
  exfat-fuse exfatprogs dosfstools fusefat
  musl-tools
)
if [ "${1:-}" = bench ]; then
  packages=(gnuplot-nox)
fi
if [ "${1:-}" = tidy ]; then
  packages=(clang-tidy)
fi
if [ "${1:-}" = format ]; then
  packages=(clang-format)
fi
if [ "${1:-}" = windows ]; then
  packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 googletest nsis
            fonts-wine xvfb xauth x11-utils x11-apps xclip openbox xdotool poppler-utils xz-utils)
fi
if [ "${1:-}" = writer ]; then
  packages=(libreoffice-writer)
fi
if [ "${1:-}" = fuzz ]; then
  packages=(clang)
  # The runtime package carries clang's major version, which the installed clang tells.
  if command -v clang >/dev/null 2>&1; then
    major=$(clang -dumpversion | cut -d. -f1)
    packages+=("libclang-rt-$major-dev")
  fi
fi

# A package dpkg knows but has not finished (unpacked, half-configured: an upgrade stopped
# midway) is no missing one: apt finishes it.
missing=()
unfinished=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case $status in
    *" installed") ;;
    "" | *" not-installed" | *" config-files") missing+=("$p") ;;
    *) unfinished+=("$p") ;;
  esac
done
[ ${#missing[@]} -eq 0 ] && [ ${#unfinished[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: no apt-get here; install these yourself: ${missing[*]}" >&2
  exit 1
fi

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
[ ${#missing[@]} -gt 0 ] && echo "install-deps: installing ${missing[*]}"
[ ${#unfinished[@]} -gt 0 ] && echo "install-deps: finishing the half-installed ${unfinished[*]}"
# Another apt (unattended upgrades at first boot) may hold dpkg's lock: wait for it.
wait_lock=(-o DPkg::Lock::Timeout=900)
echo "install-deps: waiting for another package manager, if one runs (up to 15 minutes)"
"${sudo[@]}" apt-get "${wait_lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends \
  "${missing[@]}" "${unfinished[@]}"
# clang came just now: its runtime's name is known only from it.
if [ "${1:-}" = fuzz ] && [ ${#packages[@]} -eq 1 ]; then exec "$0" fuzz; fi
