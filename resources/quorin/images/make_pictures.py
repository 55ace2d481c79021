#!/usr/bin/env python3
"""Draws the analysis program's button pictures (our own simple shapes) as
PNG files next to this script: the stage pictures 6001-6006 (42 x 42), the
small icon 6100, the large icon 3100 (36 x 36) and the switch icons 3 (off)
and 4 (on). Run it again after changing a shape; the files are committed."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


CLEAR = (0, 0, 0, 0)
STAGE_COLOURS = [(52, 101, 164), (78, 154, 6), (196, 160, 0), (204, 0, 0), (117, 80, 123), (206, 92, 0)]


def stage_picture(index):
    base = STAGE_COLOURS[index % len(STAGE_COLOURS)]

    def pixel(x, y):
        # A rounded tile shaded from top to bottom, with as many white bars as the stage's number.
        inside = min(x, 41 - x) >= 2 and min(y, 41 - y) >= 2
        if not inside:
            return CLEAR
        shade = 1.0 - y / 84.0
        colour = tuple(int(c * shade + 255 * (1 - shade) * 0.3) for c in base)
        bar = (x - 8) // 5
        if 0 <= bar <= index and (x - 8) % 5 < 3 and 34 - 4 * (bar + 1) <= y <= 34:
            return (255, 255, 255, 255)
        return colour + (255,)

    return pixel


def disc(size, colour, ring):
    centre = (size - 1) / 2.0

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        if d > size / 2.0 - 0.5:
            return CLEAR
        if d > size / 2.0 - 1.5 - ring:
            return (40, 40, 40, 255)
        return colour + (255,)

    return pixel


def switch_icon(on):
    def pixel(x, y):
        if not (1 <= y <= 14 and 1 <= x <= 14):
            return CLEAR
        if x in (1, 14) or y in (1, 14):
            return (64, 64, 64, 255)
        if on and (abs((x - 3) - (y - 8)) <= 0 and x <= 6 or abs((x - 6) + (y - 11)) <= 0 and x >= 6):
            return (0, 128, 0, 255)
        return (255, 255, 255, 255)

    return pixel


def main():
    for i in range(6):
        write_png("%d.png" % (6001 + i), 42, 42, stage_picture(i))
    write_png("6100.png", 10, 10, disc(10, (52, 101, 164), 0))
    write_png("3100.png", 36, 36, disc(36, (78, 154, 6), 1))
    write_png("3.png", 16, 16, switch_icon(False))
    write_png("4.png", 16, 16, switch_icon(True))


if __name__ == "__main__":
    main()
