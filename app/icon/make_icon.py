#!/usr/bin/env python3
"""Draws the application icon "MAINICON": coloured rounded blocks flowing in rows
on a dark rounded tile. Writes mainicon-<N>.png for every size and mainicon.ico
holding all of them (256 as PNG, the rest as 32-bit BMP with an AND mask).

Standard library only; run from anywhere: python3 app/icon/make_icon.py
"""

import os
import struct
import sys
import zlib

SIZES = (256, 128, 96, 64, 48, 32, 16)

# Geometry in a 16x16 design grid; every size scales it.
TILE = (0.5, 0.5, 15.5, 15.5, 3.0)
TILE_COLOUR = (0x23, 0x2B, 0x3A)
TILE_EDGE = (0x4A, 0x58, 0x70)
# Blocks: x0, y0, x1, y1, corner radius, colour. Three rows of a flow:
# three blocks, then two with a wider one, then the one that wrapped.
BLOCKS = (
    (2.0, 2.5, 5.6, 5.5, 0.9, (0xF2, 0x6B, 0x5B)),
    (6.2, 2.5, 9.8, 5.5, 0.9, (0xF5, 0xB9, 0x41)),
    (10.4, 2.5, 14.0, 5.5, 0.9, (0x6C, 0xC5, 0x51)),
    (2.0, 6.5, 5.6, 9.5, 0.9, (0x3F, 0xA7, 0xD6)),
    (6.2, 6.5, 14.0, 9.5, 0.9, (0x8E, 0x6C, 0xD8)),
    (2.0, 10.5, 7.7, 13.5, 0.9, (0xE8, 0x6F, 0xB0)),
)


def rounded_rect_distance(px, py, rect):
    """Signed distance from (px, py) to a rounded rectangle; negative inside."""
    x0, y0, x1, y1, r = rect
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    outside = (ox * ox + oy * oy) ** 0.5
    inside = min(max(qx, qy), 0.0)
    return outside + inside - r


def coverage(distance, pixel):
    """Area coverage of one pixel by a shape edge, from the distance in design units."""
    c = 0.5 - distance / pixel
    return 0.0 if c <= 0.0 else 1.0 if c >= 1.0 else c


def over(dst, colour, alpha):
    """Composites a straight-alpha colour over a straight-alpha pixel."""
    r, g, b, a = dst
    out_a = alpha + a * (1.0 - alpha)
    if out_a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * alpha + d * a * (1.0 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def render(size):
    """Returns rows of (r, g, b, a) byte tuples, top row first."""
    pixel = 16.0 / size  # design units per pixel
    edge_width = max(pixel, 0.35)
    rows = []
    for y in range(size):
        row = []
        py = (y + 0.5) * pixel
        for x in range(size):
            px = (x + 0.5) * pixel
            d = rounded_rect_distance(px, py, TILE)
            value = (0.0, 0.0, 0.0, 0.0)
            value = over(value, TILE_EDGE, coverage(d, pixel))
            value = over(value, TILE_COLOUR, coverage(d + edge_width, pixel))
            for *rect, colour in BLOCKS:
                bd = rounded_rect_distance(px, py, rect)
                if bd > pixel:
                    continue
                value = over(value, colour, coverage(bd, pixel))
                # A lighter top band gives each block a little depth.
                top = rect[1] + (rect[3] - rect[1]) * 0.45
                if py < top and size >= 32:
                    light = tuple(min(255, c + 28) for c in colour)
                    value = over(value, light, coverage(bd + pixel * 0.8, pixel) * 0.6)
            r, g, b, a = value
            row.append((round(r), round(g), round(b), round(a * 255.0)))
        rows.append(row)
    return rows


def png_bytes(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type None
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp_icon_bytes(rows):
    """An icon-resource DIB: BITMAPINFOHEADER with doubled height, BGRA bottom-up, AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(colour) + bytes(mask)


def ico_bytes(images):
    """images: list of (size, payload). Entries in the given order."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory, payloads = b"", b""
    for size, payload in images:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(payload), offset)
        payloads += payload
        offset += len(payload)
    return out + directory + payloads


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = []
    for size in SIZES:
        rows = render(size)
        png = png_bytes(rows)
        with open(os.path.join(here, "mainicon-%d.png" % size), "wb") as f:
            f.write(png)
        images.append((size, png if size >= 256 else bmp_icon_bytes(rows)))
    with open(os.path.join(here, "mainicon.ico"), "wb") as f:
        f.write(ico_bytes(images))
    return 0


if __name__ == "__main__":
    sys.exit(main())
