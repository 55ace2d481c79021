#!/usr/bin/env python3
"""Draws the questionnaire view's question-type icons (16 x 16, our own simple
shapes) as PNG files next to this script: 10001 closed single (a round box),
10002 closed multiple (two square boxes), 10003 ordered (three steps), 10004
integer (a bar chart), 10005 scale (a ruler), 10006 text (lines), 10007 coded
(a bar code), 10008 date (a calendar), 10009 time (a clock), 10011 coded with
an image (a frame), 10012 scale with scores (a ruler with a mark), 10013
decimal number (bars and a point). Run it again after changing a shape; the
files are committed."""
from make_pictures import write_png

SIZE = 16


CLEAR = (0, 0, 0, 0)
INK = (40, 60, 120, 255)
MARK = (200, 60, 40, 255)


def shape(test, colour=INK):
    return lambda x, y: colour if test(x, y) else CLEAR


def combine(*pixels):
    def pixel(x, y):
        for p in pixels:
            c = p(x, y)
            if c[3]:
                return c
        return CLEAR
    return pixel


def ring(cx, cy, r):
    return lambda x, y: abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r) < 0.8


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1 and (x in (x0, x1) or y in (y0, y1))


def filled(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


ICONS = {
    10001: combine(shape(ring(7.5, 7.5, 6)), shape(filled(6, 6, 9, 9), MARK)),
    10002: combine(shape(box(1, 2, 7, 8)), shape(box(8, 7, 14, 13)), shape(filled(3, 4, 5, 6), MARK)),
    10003: combine(shape(filled(1, 11, 4, 14)), shape(filled(6, 7, 9, 14)), shape(filled(11, 3, 14, 14), MARK)),
    10004: combine(shape(filled(2, 8, 4, 14)), shape(filled(7, 4, 9, 14)), shape(filled(12, 10, 14, 14))),
    10005: combine(shape(box(0, 5, 15, 10)), shape(lambda x, y: x % 3 == 0 and 6 <= y <= 7)),
    10006: shape(lambda x, y: y in (3, 6, 9, 12) and 1 <= x <= (14 if y != 12 else 9)),
    10007: shape(lambda x, y: 2 <= y <= 13 and x in (1, 2, 4, 7, 8, 10, 13, 14)),
    10008: combine(shape(box(1, 2, 14, 14)), shape(filled(1, 2, 14, 5), MARK), shape(lambda x, y: x % 4 == 2 and y % 4 == 0 and y > 5)),
    10009: combine(shape(ring(7.5, 7.5, 6.5)), shape(lambda x, y: (x == 7 and 3 <= y <= 8) or (y == 8 and 7 <= x <= 11), MARK)),
    10011: combine(shape(box(1, 1, 14, 14)), shape(lambda x, y: 4 <= x <= 11 and 10 - (x - 4) // 2 <= y <= 12, MARK)),
    10012: combine(shape(box(0, 5, 15, 10)), shape(lambda x, y: x % 3 == 0 and 6 <= y <= 7), shape(filled(6, 0, 9, 3), MARK)),
    10013: combine(shape(filled(2, 8, 4, 14)), shape(filled(7, 4, 9, 14)), shape(filled(12, 12, 14, 14), MARK)),
}

if __name__ == "__main__":
    for number, pixel in ICONS.items():
        write_png("%d.png" % number, SIZE, SIZE, pixel)
