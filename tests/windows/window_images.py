#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the window test under Wine, without an imaging library: PNG (every bit depth
and colour type the program and Wine write), BMP (uncompressed or bit fields, 1 to 32 bits)
and an X screen dump (xwd) read into rows of RGB bytes.

  window_images.py same A B          the two pictures have the same size and pixels
  window_images.py inside PICTURE SCREEN.xwd
                                     PICTURE stands somewhere on the screen, pixel for pixel
"""
import struct
import sys
import zlib


def _png(data):
    width = height = depth = kind = 0
    palette = b""
    idat = b""
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        tag, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace:
                raise ValueError("interlaced PNG")
        elif tag == b"PLTE":
            palette = body
        elif tag == b"IDAT":
            idat += body
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[kind]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        out = bytearray()
        for x in range(width):
            if depth < 8:
                value = (line[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1)
                if kind == 3:
                    out += palette[value * 3:value * 3 + 3]
                else:
                    grey = value * 255 // ((1 << depth) - 1)
                    out += bytes((grey, grey, grey))
                continue
            pixel = line[x * step:(x + 1) * step]
            if kind == 3:
                out += palette[pixel[0] * 3:pixel[0] * 3 + 3]
            elif kind in (0, 4):
                out += bytes((pixel[0],) * 3)
            else:
                out += pixel[:3]
        rows.append(bytes(out))
    return width, height, rows


def _bmp(data):
    offset, = struct.unpack("<I", data[10:14])
    width, height, _, bits, compression = struct.unpack("<iiHHI", data[18:34])
    colours, = struct.unpack("<I", data[46:50])
    header, = struct.unpack("<I", data[14:18])
    palette_at = 14 + header + (12 if compression == 3 and header == 40 else 0)
    palette = [data[palette_at + 4 * i:palette_at + 4 * i + 3][::-1]
               for i in range(colours or (1 << bits if bits <= 8 else 0))]
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        line = data[offset + y * stride:offset + (y + 1) * stride]
        out = bytearray()
        for x in range(width):
            if bits <= 8:
                value = (line[x * bits // 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1)
                out += palette[value]
            else:
                b, g, r = line[x * bits // 8:x * bits // 8 + 3]
                out += bytes((r, g, b))
        rows.append(bytes(out))
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def _xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header, width, height, byte_order, bits_per_pixel, bytes_per_line, colours = (
        fields[0], fields[4], fields[5], fields[7], fields[11], fields[12], fields[19])
    # Pixels of 24 bits are packed in three bytes, a row padded to bytes_per_line.
    size = bits_per_pixel // 8
    if bits_per_pixel not in (24, 32):
        raise ValueError("xwd of %d bits a pixel" % bits_per_pixel)
    at = header + colours * 12
    rows = []
    for y in range(height):
        line = data[at + y * bytes_per_line:at + y * bytes_per_line + width * size]
        out = bytearray(width * 3)
        if byte_order == 0:  # LSBFirst: B G R (x)
            out[0::3], out[1::3], out[2::3] = line[2::size], line[1::size], line[0::size]
        else:
            out[0::3], out[1::3], out[2::3] = line[size - 3::size], line[size - 2::size], line[size - 1::size]
        rows.append(bytes(out))
    return width, height, rows


def read(path):
    data = open(path, "rb").read()
    if data.startswith(b"\x89PNG"):
        return _png(data)
    if data.startswith(b"BM"):
        return _bmp(data)
    return _xwd(data)


def inside(picture, screen):
    width, height, rows = picture
    screen_width, screen_height, screen_rows = screen
    for y in range(screen_height - height + 1):
        at = screen_rows[y].find(rows[0])
        while at >= 0:
            if at % 3 == 0 and all(screen_rows[y + i][at:at + width * 3] == rows[i] for i in range(height)):
                return at // 3, y
            at = screen_rows[y].find(rows[0], at + 1)
    return None


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "same":
        a, b = read(sys.argv[2]), read(sys.argv[3])
        if a[:2] != b[:2]:
            sys.exit("%s is %d x %d, %s %d x %d" % (sys.argv[2], a[0], a[1], sys.argv[3], b[0], b[1]))
        wrong = sum(1 for ra, rb in zip(a[2], b[2]) for x in range(a[0]) if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3])
        if wrong:
            sys.exit("%d of %d pixels differ" % (wrong, a[0] * a[1]))
        return
    if len(sys.argv) == 4 and sys.argv[1] == "inside":
        place = inside(read(sys.argv[2]), read(sys.argv[3]))
        if place is None:
            sys.exit("%s is nowhere on the screen" % sys.argv[2])
        print("%d %d" % place)
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main()
