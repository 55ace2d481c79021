#!/usr/bin/env python3
"""Draws the questionnaire view's "DRAG" cursor (32 x 32, our own shape): an
arrow pointing up-left with a small stack of rows under it, black with a white
outline, hot spot at the arrow's tip (0, 0). Written as 10020.png next to this
script; run it again after changing the shape; the file is committed."""
from make_pictures import write_png

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def inside(x, y):
    # The arrow: a triangle along the left edge, and its stem.
    if 0 <= y < 14 and 0 <= x <= y * 0.6:
        return True
    if 8 <= y < 18 and 2 <= x < 5 and x >= (y - 8) * 0.3:
        return True
    # Three rows being carried.
    for top in (18, 22, 26):
        if top <= y < top + 3 and 8 <= x < 24:
            return True
    return False


def pixel(x, y):
    if inside(x, y):
        return BLACK
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if inside(x + dx, y + dy):
            return WHITE
    return CLEAR


write_png("10020.png", SIZE, SIZE, pixel)
