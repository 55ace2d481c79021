#!/usr/bin/env python3
"""Draws the 16 x 16 pictures of the toolbar buttons and of the question
page's list buttons (our own drawings) and
writes each as a one-entry 32-bit icon named after its resource number.
Run from this folder: python3 make_toolbar_icons.py"""
import struct
import zlib

S = 16
INK = (40, 40, 48)
BLUE = (40, 90, 200)
LIGHT = (150, 190, 240)
RED = (200, 40, 40)
GREEN = (30, 150, 60)
YELLOW = (240, 200, 40)
PAPER = (255, 255, 255)
GREY = (140, 140, 150)
ORANGE = (230, 130, 30)


class Icon:
    def __init__(self):
        self.p = [[(0, 0, 0, 0)] * S for _ in range(S)]

    def dot(self, x, y, c):
        if 0 <= x < S and 0 <= y < S:
            self.p[y][x] = c + (255,)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def clear(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.p[y][x] = (0, 0, 0, 0)

    def box(self, x0, y0, x1, y1, c, inside=None):
        if inside:
            self.fill(x0, y0, x1, y1, inside)
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ring(self, cx, cy, r, c, inside=None):
        for y in range(S):
            for x in range(S):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if inside and d < r - 0.5:
                    self.dot(x, y, inside)
                if abs(d - r) < 0.55:
                    self.dot(x, y, c)

    def page(self, c=INK):
        self.box(3, 1, 12, 14, c, PAPER)
        self.line(10, 1, 12, 3, c)

    def plus(self, x, y, c=GREEN):
        self.fill(x - 2, y, x + 2, y, c)
        self.fill(x, y - 2, x, y + 2, c)
        self.fill(x - 2, y + 1, x + 2, y + 1, c)
        self.fill(x + 1, y - 2, x + 1, y + 2, c)

    def minus(self, x, y, c=RED):
        self.fill(x - 2, y, x + 2, y + 1, c)

    def lens(self, x, y, r=4, c=INK):
        self.ring(x, y, r, c, LIGHT)
        self.line(x + r - 1, y + r - 1, x + r + 3, y + r + 3, c)
        self.line(x + r, y + r - 1, x + r + 3, y + r + 2, c)

    def arrow_up(self, x, c=BLUE):
        for i in range(4):
            self.fill(x - i, 3 + i, x + i, 3 + i, c)
        self.fill(x - 1, 7, x + 1, 13, c)

    def arrow_down(self, x, c=BLUE):
        for i in range(4):
            self.fill(x - i, 12 - i, x + i, 12 - i, c)
        self.fill(x - 1, 2, x + 1, 8, c)

    def text(self, glyph, x, y, c=INK):
        for j, row in enumerate(glyph):
            for i, ch in enumerate(row):
                if ch == '#':
                    self.dot(x + i, y + j, c)

    def png(self):
        raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in self.p)
        chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', S, S, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

    def ico(self):
        data = self.png()
        return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', S, S, 0, 0, 1, 32, len(data), 22) + data


A = ["  #  ", " # # ", "#   #", "#####", "#   #", "#   #"]
F = ["#####", "#    ", "#### ", "#    ", "#    ", "#    "]
T = ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "]
Q = [" ### ", "#   #", "   # ", "  #  ", "     ", "  #  "]
DIGITS = ["# ### ###", "#   #   #", "# ### ###", "# #     #", "# ### ###"]


def drawings():
    d = {}

    def icon(number):
        def put(f):
            i = Icon()
            f(i)
            d[number] = i
            return f
        return put

    @icon(32952)  # a new study: a blank page and a star
    def _(i):
        i.page()
        i.plus(11, 11, YELLOW)

    @icon(32953)  # open: a folder
    def _(i):
        i.box(1, 4, 7, 6, INK, YELLOW)
        i.box(1, 6, 14, 13, INK, YELLOW)
        i.line(4, 9, 14, 9, ORANGE)

    @icon(32956)  # publish on the Internet: a globe
    def _(i):
        i.ring(7, 7, 6, BLUE, LIGHT)
        i.line(1, 7, 13, 7, BLUE)
        i.ring(7, 7, 3, BLUE)
        i.line(7, 1, 7, 13, BLUE)

    @icon(32954)  # print preview: a page under a lens
    def _(i):
        i.page()
        i.lens(8, 8, 3)

    @icon(32942)  # the explorers: a window with a left pane
    def _(i):
        i.box(1, 2, 14, 13, INK, PAPER)
        i.fill(2, 3, 5, 12, LIGHT)
        i.line(6, 3, 6, 12, INK)

    @icon(33035)  # real size / zoom: a lens
    def _(i):
        i.lens(6, 6, 4)

    @icon(32927)  # selection: the arrow
    def _(i):
        for y in range(11):
            i.line(3, 1 + y, 3 + min(y, 7), 1 + y, INK)
        i.line(6, 10, 9, 14, INK)
        i.line(7, 10, 10, 14, INK)

    @icon(33014)  # create question
    def _(i):
        i.text(Q, 2, 2, BLUE)
        i.plus(11, 11)

    @icon(33013)  # create group: stacked boxes
    def _(i):
        i.box(1, 1, 9, 5, INK, LIGHT)
        i.box(1, 7, 9, 11, INK, LIGHT)
        i.plus(12, 12)

    @icon(33015)  # create part: a title bar over lines
    def _(i):
        i.fill(1, 1, 10, 3, BLUE)
        i.line(1, 6, 8, 6, INK)
        i.line(1, 8, 8, 8, INK)
        i.plus(12, 12)

    @icon(33012)  # move to: an arrow to a mark
    def _(i):
        i.line(1, 8, 11, 8, BLUE)
        i.line(8, 5, 11, 8, BLUE)
        i.line(8, 11, 11, 8, BLUE)
        i.fill(13, 3, 14, 13, INK)

    @icon(33010)  # survey properties: the upper pane
    def _(i):
        i.box(1, 1, 14, 14, INK, PAPER)
        i.fill(2, 2, 13, 5, LIGHT)

    @icon(33008)  # item definition: the lower panes
    def _(i):
        i.box(1, 1, 14, 14, INK, PAPER)
        i.fill(2, 9, 13, 13, LIGHT)

    @icon(33016)  # list display options: a list with ticks
    def _(i):
        for y in (3, 7, 11):
            i.box(1, y - 1, 3, y + 1, INK, PAPER)
            i.line(6, y, 14, y, INK)
        i.dot(2, 2, GREEN)
        i.dot(2, 6, GREEN)

    @icon(33007)  # controls: a ticked box
    def _(i):
        i.box(2, 2, 13, 13, INK, PAPER)
        i.line(4, 8, 6, 10, GREEN)
        i.line(6, 10, 11, 4, GREEN)
        i.line(4, 9, 6, 11, GREEN)

    @icon(33006)  # copy characteristics: a brush
    def _(i):
        i.fill(2, 2, 11, 5, ORANGE)
        i.line(12, 3, 13, 3, INK)
        i.line(13, 3, 13, 8, INK)
        i.line(13, 8, 7, 8, INK)
        i.fill(6, 9, 8, 14, INK)

    @icon(33009)  # duplicate: two pages
    def _(i):
        i.box(1, 1, 9, 10, INK, PAPER)
        i.box(6, 5, 14, 14, INK, LIGHT)

    @icon(33011)  # the library: books
    def _(i):
        for x, c in ((1, BLUE), (5, RED), (9, GREEN)):
            i.box(x, 2, x + 3, 14, INK, c)
        i.line(13, 4, 15, 14, INK)

    @icon(33021)  # search: a lens over lines
    def _(i):
        i.line(1, 2, 14, 2, GREY)
        i.lens(6, 8, 4)

    @icon(32991)  # insert from the clipboard: a board and a page
    def _(i):
        i.box(2, 2, 11, 14, INK, ORANGE)
        i.fill(5, 1, 8, 3, GREY)
        i.box(7, 6, 14, 15, INK, PAPER)

    @icon(32973)  # flat tables: bars
    def _(i):
        i.fill(2, 8, 4, 14, BLUE)
        i.fill(6, 3, 8, 14, RED)
        i.fill(10, 6, 12, 14, GREEN)
        i.line(1, 14, 14, 14, INK)

    @icon(32968)  # a group: a grid of cells
    def _(i):
        i.box(1, 2, 14, 13, INK, PAPER)
        i.fill(2, 3, 13, 5, LIGHT)
        for x in (5, 10):
            i.line(x, 3, x, 12, INK)
        for y in (6, 9):
            i.line(2, y, 13, y, INK)

    @icon(32938)  # a legend: a text box
    def _(i):
        i.box(1, 2, 14, 13, GREY, PAPER)
        i.text(A, 5, 5, INK)

    @icon(32972)  # draw a relation: two cards and a line
    def _(i):
        i.box(1, 1, 5, 5, INK, LIGHT)
        i.box(10, 10, 14, 14, INK, LIGHT)
        i.line(5, 5, 10, 10, RED)

    @icon(32947)  # label shown or hidden
    def _(i):
        i.box(1, 1, 14, 14, GREY, PAPER)
        i.text(T, 5, 4, BLUE)

    @icon(32948)  # values shown or hidden
    def _(i):
        i.box(0, 3, 15, 11, GREY, PAPER)
        i.text(DIGITS, 3, 5, BLUE)

    @icon(32946)  # table shown or hidden
    def _(i):
        i.box(1, 2, 14, 13, INK, PAPER)
        for y in (5, 8, 11):
            i.line(1, y, 14, y, GREY)
        i.line(6, 2, 6, 13, INK)

    @icon(32943)  # chart shown or hidden
    def _(i):
        i.box(0, 0, 15, 15, GREY, PAPER)
        i.fill(3, 9, 5, 13, BLUE)
        i.fill(7, 4, 9, 13, BLUE)
        i.fill(11, 7, 13, 13, BLUE)

    @icon(32941)  # the factorial map: points on two axes
    def _(i):
        i.line(1, 8, 14, 8, GREY)
        i.line(8, 1, 8, 14, GREY)
        for x, y, c in ((3, 3, RED), (12, 4, BLUE), (5, 12, GREEN), (11, 11, RED), (10, 6, BLUE)):
            i.fill(x - 1, y - 1, x, y, c)

    @icon(32976)  # place: objects on a grid
    def _(i):
        for x in (1, 8):
            for y in (1, 8):
                i.box(x, y, x + 6, y + 6, INK, LIGHT)

    @icon(32997)  # properties of the view or form: a page with lines
    def _(i):
        i.page()
        for y in (5, 8, 11):
            i.line(5, y, 10, y, BLUE)

    @icon(32928)  # automatic formatting: a wand
    def _(i):
        i.line(2, 14, 10, 6, INK)
        i.line(3, 14, 11, 6, INK)
        i.plus(12, 3, YELLOW)

    @icon(32970)  # questions: round choices
    def _(i):
        for y in (3, 8, 13):
            i.ring(3, y, 2, INK, PAPER)
            i.line(7, y, 14, y, INK)
        i.dot(3, 8, BLUE)

    @icon(32969)  # an illustration: a landscape
    def _(i):
        i.box(0, 2, 15, 13, INK, LIGHT)
        i.ring(11, 5, 1.5, YELLOW, YELLOW)
        for x in range(1, 15):
            h = 12 - max(0, 5 - abs(x - 5))
            i.line(x, h, x, 12, GREEN)

    @icon(32971)  # video, sound, animation: film
    def _(i):
        i.fill(1, 2, 14, 13, INK)
        for x in range(2, 14, 3):
            i.dot(x, 3, PAPER)
            i.dot(x, 12, PAPER)
        i.fill(4, 5, 11, 10, LIGHT)

    @icon(32962)  # font
    def _(i):
        i.text(F, 2, 2, INK)
        i.text(A, 9, 8, BLUE)

    @icon(32961)  # background colour: a bucket
    def _(i):
        i.box(3, 4, 10, 12, INK, PAPER)
        i.line(3, 4, 6, 1, INK)
        i.fill(1, 13, 14, 15, YELLOW)
        i.fill(11, 8, 12, 11, ORANGE)

    @icon(32926)  # organise: cards around a centre
    def _(i):
        i.ring(7, 7, 5, GREY)
        for x, y in ((7, 2), (2, 7), (12, 7), (7, 12)):
            i.fill(x - 1, y - 1, x + 1, y + 1, BLUE)

    @icon(32944)  # main elements: a thick relation
    def _(i):
        i.box(0, 0, 4, 4, INK, LIGHT)
        i.box(11, 11, 15, 15, INK, LIGHT)
        for k in (-1, 0, 1):
            i.line(4 + k, 4, 11 + k, 11, RED)

    @icon(32945)  # significance: a star on a relation
    def _(i):
        i.line(1, 14, 14, 1, GREY)
        i.line(8, 3, 8, 11, RED)
        i.line(4, 7, 12, 7, RED)
        i.line(5, 4, 11, 10, RED)
        i.line(11, 4, 5, 10, RED)

    @icon(32966)  # analyse: a pie
    def _(i):
        i.ring(7, 8, 6, INK, LIGHT)
        for y in range(2, 9):
            for x in range(7, 14):
                if (x - 7) ** 2 + (y - 8) ** 2 < 30:
                    i.dot(x, y, RED)

    @icon(33027)  # test: a tick
    def _(i):
        for k in (0, 1):
            i.line(2, 8 + k, 6, 12 + k, GREEN)
            i.line(6, 12 + k, 13, 3 + k, GREEN)

    @icon(32977)  # fewer relations
    def _(i):
        i.line(1, 12, 8, 3, GREY)
        i.minus(11, 11)

    @icon(32993)  # more relations
    def _(i):
        i.line(1, 12, 8, 3, GREY)
        i.line(1, 3, 8, 12, GREY)
        i.plus(11, 11)

    @icon(33026)  # study: a lens over a card
    def _(i):
        i.box(1, 1, 7, 6, INK, LIGHT)
        i.lens(8, 8, 3)

    @icon(32939)  # a tree
    def _(i):
        i.box(5, 1, 10, 4, INK, LIGHT)
        i.box(0, 11, 5, 14, INK, LIGHT)
        i.box(10, 11, 15, 14, INK, LIGHT)
        i.line(7, 4, 3, 11, INK)
        i.line(8, 4, 12, 11, INK)

    def step(number, colour, up):
        @icon(number)
        def _(i):
            i.ring(6, 8, 5, INK, colour)
            (i.plus if up else i.minus)(12, 3 if up else 2, GREEN if up else RED)

    step(33020, ORANGE, True)   # more colour
    step(33019, ORANGE, False)  # less colour
    step(32932, YELLOW, True)   # more brightness
    step(32931, YELLOW, False)  # less brightness

    @icon(32936)  # more contrast
    def _(i):
        i.ring(6, 8, 5, INK, PAPER)
        i.fill(6, 4, 10, 12, INK)
        i.plus(12, 3)

    @icon(32935)  # less contrast
    def _(i):
        i.ring(6, 8, 5, GREY, PAPER)
        i.fill(6, 4, 10, 12, GREY)
        i.minus(12, 2)

    @icon(33018)  # rotate: a turning arrow
    def _(i):
        i.ring(7, 8, 5, BLUE)
        i.clear(8, 2, 13, 5)
        i.line(10, 1, 13, 4, BLUE)
        i.line(13, 4, 9, 5, BLUE)

    @icon(33132)  # add an entry to a list: a plus
    def _(i):
        i.fill(6, 2, 9, 13, GREEN)
        i.fill(2, 6, 13, 9, GREEN)

    @icon(32934)  # the picture as loaded: a landscape and a back arrow
    def _(i):
        i.box(3, 4, 15, 14, INK, LIGHT)
        i.line(4, 13, 9, 8, GREEN)
        i.line(9, 8, 14, 13, GREEN)
        i.line(0, 3, 5, 3, RED)
        i.line(0, 3, 2, 1, RED)
        i.line(0, 3, 2, 5, RED)

    return d


if __name__ == '__main__':
    for number, picture in sorted(drawings().items()):
        with open('%d.ico' % number, 'wb') as out:
            out.write(picture.ico())
