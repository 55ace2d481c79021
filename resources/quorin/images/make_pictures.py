#!/usr/bin/env python3
"""Draws the analysis program's button pictures (our own simple shapes) as
PNG files next to this script: the stage pictures 6001-6006 (42 x 42), the
small icon 6100, the large icon 3100 (36 x 36) and the switch icons 3 (off)
and 4 (on), the panel backgrounds 6000 (home panel) and 6010 (side panels,
start screen, about box), stretched over the panels, and the program's logos
7000, 7002 and 7012 (one drawing per size: they hold no text, so every
screen language's id names the same file in pictures.rcs). Run it again after
changing a shape; the files are committed."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# The other drawing scripts of this folder write their pictures with it too.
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


def background(top, bottom, height, strips=()):
    # A soft vertical gradient with a lighter band, stretched over the panel;
    # the strips (first and last row) are dark grounds for the light-text buttons.
    def pixel(x, y):
        for first, last in strips:
            if first <= y <= last:
                return STRIP + (255,)
        t = y / float(height - 1)
        colour = [int(a + (b - a) * t) for a, b in zip(top, bottom)]
        if abs(y - height * 0.3) < height * 0.04:
            colour = [min(255, c + 8) for c in colour]
        return tuple(colour) + (255,)

    return pixel


def logo(size):
    # A ring with a tail around three rising bars: our own mark for the program.
    centre = (size - 1) / 2.0
    outer = size / 2.0 - 1
    ring = max(2.0, size / 10.0)
    bars = [0.35, 0.6, 0.85]

    def pixel(x, y):
        dx, dy = x - centre, y - centre
        d = math.hypot(dx, dy)
        tail = dx > 0 and dy > 0 and abs(dx - dy) <= ring * 0.7 and outer - ring < d < outer * 1.35
        if outer - ring <= d <= outer or (tail and x < size and y < size):
            return (52, 101, 164, 255)
        if d < outer - ring:
            width = (outer - ring) * 1.1 / 3.0
            left = centre - (outer - ring) * 0.55
            k = int((x - left) // width)
            if 0 <= k < 3 and (x - left) % width < width * 0.7:
                top = centre + (outer - ring) * 0.55 - bars[k] * (outer - ring) * 1.1
                if top <= y <= centre + (outer - ring) * 0.55:
                    return ((78, 154, 6), (196, 160, 0), (204, 0, 0))[k] + (255,)
            return (255, 255, 255, 255)
        return CLEAR

    return pixel


# The home panel (300 dialog units high) draws its links (rows 220 to 234)
# and its "Fermer" and "Quitter" (rows 270 to 288) in white: the background
# gives them a dark strip each, in 128 rows.
STRIP = (52, 101, 164)
HOME_STRIPS = ((93, 100), (114, 123))


def panel_pictures():
    write_png("6000.png", 16, 128, background((236, 242, 250), (200, 216, 236), 128, HOME_STRIPS))
    write_png("6010.png", 16, 128, background((242, 246, 240), (212, 226, 206), 128))
    write_png("7000.png", 32, 32, logo(32))
    write_png("7002.png", 64, 64, logo(64))
    write_png("7012.png", 48, 48, logo(48))


def main():
    for i in range(6):
        write_png("%d.png" % (6001 + i), 42, 42, stage_picture(i))
    write_png("6100.png", 10, 10, disc(10, (52, 101, 164), 0))
    write_png("3100.png", 36, 36, disc(36, (78, 154, 6), 1))
    write_png("3.png", 16, 16, switch_icon(False))
    write_png("4.png", 16, 16, switch_icon(True))
    panel_pictures()


if __name__ == "__main__":
    main()
