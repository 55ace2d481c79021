#!/usr/bin/env python3
"""Draws the cursor of the panels' buttons (32 x 32, our own shape): a hand
whose forefinger points up, black with a white outline, hot spot at the tip of
the finger (6, 1). Written as 130.png next to this script; run it again after
changing the shape; the file is committed."""
from make_pictures import write_png

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def inside(x, y):
    # The forefinger, standing up from the palm.
    if 1 <= y < 13 and 4 <= x < 9:
        return True
    # The three other fingers, folded, as steps on the palm's top.
    for left, top in ((9, 8), (13, 9), (17, 10)):
        if top <= y < 13 and left <= x < left + 4:
            return True
    # The thumb, along the palm's left side.
    if 12 <= y < 18 and 1 <= x < 4:
        return True
    # The palm.
    if 13 <= y < 24 and 4 <= x < 21:
        return True
    return False


def outline(x, y):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if inside(x + dx, y + dy):
            return True
    return False


def pixel(x, y):
    # A white hand drawn in black lines, as pointing cursors usually are.
    if inside(x, y):
        edge = any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return BLACK if edge else WHITE
    return WHITE if outline(x, y) else CLEAR


write_png("130.png", SIZE, SIZE, pixel)
