#!/usr/bin/env python3
"""Draws the copy animation: eight square frames side by side, a ring of
eight dots whose bright dot turns one step a frame. Writes copy-strip.png
beside this script (RGBA, written with zlib alone)."""
import math
import os
import struct
import zlib

SIDE = 32
FRAMES = 8
DOTS = 8
RADIUS = 11.0
DOT = 3.2
BRIGHT = (0, 0, 255)
DIM = (170, 170, 220)


def pixel(frame, x, y):
    cx = cy = (SIDE - 1) / 2.0
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        dx = x - (cx + RADIUS * math.cos(angle))
        dy = y - (cy + RADIUS * math.sin(angle))
        distance = math.hypot(dx, dy)
        if distance <= DOT + 0.5:
            alpha = 255 if distance <= DOT - 0.5 else int(255 * (DOT + 0.5 - distance))
            colour = BRIGHT if dot == frame else DIM
            return colour + (alpha,)
    return (0, 0, 0, 0)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    width = SIDE * FRAMES
    rows = bytearray()
    for y in range(SIDE):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x // SIDE, x % SIDE, y))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, SIDE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "copy-strip.png")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
