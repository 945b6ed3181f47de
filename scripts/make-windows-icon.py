#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes packaging/windows/tavorin.ico from packaging/tavorin.svg: PNG images of 16, 24, 32,
48 and 256 pixels (rsvg-convert, package librsvg2-bin) in one icon file, as Windows Vista
and later read them."""

import pathlib
import struct
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
SIZES = (16, 24, 32, 48, 256)


def main():
    svg = ROOT / "packaging" / "tavorin.svg"
    images = [subprocess.run(["rsvg-convert", "-w", str(s), "-h", str(s), str(svg)], check=True,
                             capture_output=True).stdout for s in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in zip(SIZES, images):
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    (ROOT / "packaging" / "windows" / "tavorin.ico").write_bytes(header + entries + data)


if __name__ == "__main__":
    main()
