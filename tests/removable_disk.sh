#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A teacher's USB stick: an exFAT image mounted through FUSE (exfat-fuse), a FAT image
# mounted through FUSE (fusefat) and one mounted by the kernel, each written by every command-line writer twice (new files, then
# over them): all is written, nothing is said, and no temporary stays. Exit 77 (skipped),
# saying why, where no such disk can be made here (not root, no loop devices, no tools).
# Usage: removable_disk.sh TAVORIN EXAMPLES_FOLDER
set -uo pipefail
tavorin=$(realpath "$1")
examples=$(realpath "$2")
skip() { echo "removable_disk: skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "only root can mount a disk image"
command -v losetup >/dev/null || skip "losetup is missing"

work=$(mktemp -d)
loop=""
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$examples"/Ljubljana.tvr "$examples"/Celje.tvr "$examples"/Maribor.tvr "$work"/
cd "$work" || exit 1

failures=0
fail() { echo "removable_disk: $kind: $*"; failures=$((failures + 1)); }

# Makes and mounts an image of `kind` at $work/disk; false, saying why, where it cannot.
mount_disk() {
  truncate -s 64M "$work/$kind.img"
  case $kind in
    exfat-fuse)
      command -v mkfs.exfat >/dev/null && command -v mount.exfat-fuse >/dev/null || { echo "no exfat tools"; return 1; }
      mkfs.exfat "$work/$kind.img" >/dev/null 2>&1 || { echo "mkfs.exfat failed"; return 1; } ;;
    fat-fuse | vfat)
      command -v mkfs.vfat >/dev/null || { echo "no dosfstools"; return 1; }
      mkfs.vfat "$work/$kind.img" >/dev/null 2>&1 || { echo "mkfs.vfat failed"; return 1; } ;;
  esac
  mkdir -p "$work/disk"
  if [ "$kind" = fat-fuse ]; then
    # On the image itself: no loop device.
    command -v fusefat >/dev/null || { echo "no fusefat"; return 1; }
    fusefat -o rw+ "$work/$kind.img" "$work/disk" >/dev/null 2>&1 || { echo "mount failed"; return 1; }
    return 0
  fi
  loop=$(losetup -f --show "$work/$kind.img" 2>/dev/null) || { loop=""; echo "no loop device"; return 1; }
  case $kind in
    exfat-fuse) mount.exfat-fuse "$loop" "$work/disk" >/dev/null 2>&1 ;;
    vfat) mount -t vfat "$loop" "$work/disk" 2>/dev/null ;;
  esac || { losetup -d "$loop"; loop=""; echo "mount failed"; return 1; }
  mounted="$work/disk"
}

unmount_disk() {
  umount "$mounted" && mounted=""
  if [ -n "$loop" ]; then losetup -d "$loop" && loop=""; fi
}

# Runs the program; any line on standard error or a non-zero exit is a failure.
run() {
  local said
  said=$("$tavorin" "$@" 2>&1 >/dev/null)
  local status=$?
  [ $status -eq 0 ] && [ -z "$said" ] || fail "tavorin $* ended $status: $said"
}

tested=0
for kind in exfat-fuse fat-fuse vfat; do
  if ! why=$(mount_disk); then
    echo "removable_disk: $kind: cannot be made here: $why"
    continue
  fi
  # mount_disk ran in a subshell: its state again from the system.
  loop=$(losetup -j "$work/$kind.img" | cut -d: -f1 | head -n 1)
  mounted="$work/disk"
  tested=$((tested + 1))
  before=$failures
  mkdir -p disk/slike
  for round in new over; do
    run --export disk/slike/ Ljubljana.tvr Celje.tvr Maribor.tvr
    run --export disk/ena.png Ljubljana.tvr
    run --worksheet disk/list.pdf Ljubljana.tvr Celje.tvr
    run --export disk/slike/ --figures Ljubljana.tvr Celje.tvr
    for file in slike/Ljubljana.png slike/Celje.png slike/Maribor.png ena.png list.pdf slike/figures.tsv; do
      [ -s "disk/$file" ] || fail "$round: $file is missing"
    done
    grep -q '^Celje.tvr' disk/slike/figures.tsv || fail "$round: figures.tsv lacks Celje"
  done
  left=$(find disk -name '.*.tavorin-*' | wc -l)
  [ "$left" -eq 0 ] || fail "$left temporaries left"
  [ $failures -eq "$before" ] && echo "removable_disk: $kind: all written, nothing said"
  unmount_disk
done
[ $tested -gt 0 ] || skip "no exFAT or FAT disk can be mounted here"
[ $failures -eq 0 ] || exit 1
echo "removable_disk: all written on $tested file systems"
