#!/usr/bin/env python3
"""Writes the seeds of the hex view's fuzz targets: paste/*.bin and hexmath/*.bin next to this
file. Each is a situation the view meets in use or at an edge of its arithmetic; the field layouts
are described at the top of fuzz/paste_input.cpp and fuzz/hexmath_input.cpp. Run it from
anywhere; it rewrites the .bin files."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Paste: how an offset is taken.
INSIDE, RAW, UNSET, AROUND_END = 0, 1, 2, 3
READ_ONLY, ONE_ROW, AUTO_FIT, ADDRESS, TEXT, BY_CTRL_V, UNBOUND, MAKE_VISIBLE = (
    1 << bit for bit in range(8))
CARET_HIGH, TEXT_ONLY = 0x40, 0x80


def paste(flags=0, caret=(INSIDE, 0), sel_start=(UNSET, 0), sel_end=(UNSET, 0), high=True,
          text_only=False, size=1000, bytes_per_row=16, digits=8, width=400, height=300, seed=0,
          scroll=0, block=b""):
    modes = caret[0] | sel_start[0] << 2 | sel_end[0] << 4
    modes |= CARET_HIGH if high else 0
    modes |= TEXT_ONLY if text_only else 0
    return struct.pack("<BBHIIIBBHHBB", flags, modes, size, caret[1], sel_start[1], sel_end[1],
                       bytes_per_row, digits, width, height, seed, scroll) + block


def block(count, data):
    return struct.pack("<I", count) + bytes(data)


PASTE = {
    "near-end": paste(caret=(INSIDE, 996), block=block(10, range(0xA0, 0xAA))),
    "from-selection": paste(caret=(INSIDE, 50), sel_start=(INSIDE, 10), sel_end=(INSIDE, 50),
                            block=block(3, [0xB0, 0xB1, 0xB2])),
    "reversed-selection": paste(sel_start=(INSIDE, 50), sel_end=(INSIDE, 10),
                                block=block(4, [1, 2, 3, 4])),
    "one-end-selected": paste(caret=(INSIDE, 7), sel_end=(INSIDE, 20), block=block(2, [9, 9])),
    "selection-past-end": paste(sel_start=(AROUND_END, 7), sel_end=(RAW, 0xFFFFFFF0),
                                block=block(8, range(8))),
    "cut-count": paste(block=b"\x01\x00\x00"),
    "count-zero": paste(block=block(0, [0xC0, 0xC1])),
    "fewer-than-counted": paste(block=block(5, [0xC0, 0xC1])),
    "count-past-32-bits": paste(caret=(INSIDE, 998), block=block(0xFFFFFFFF, [0xC0, 0xC1, 0xC2])),
    "read-only": paste(flags=READ_ONLY, block=block(2, [0xEE, 0xEF])),
    "text-only": paste(text_only=True, block=block(2, [0xEE, 0xEF])),
    "unbound": paste(flags=UNBOUND, block=block(2, [0xEE, 0xEF])),
    "empty-buffer": paste(size=0, block=block(1, [0xEE])),
    "caret-past-data": paste(caret=(RAW, 5000000), block=block(1, [0xEE])),
    "by-ctrl-v": paste(flags=BY_CTRL_V, caret=(INSIDE, 0), high=False,
                       block=block(16, range(16))),
    "one-row": paste(flags=ONE_ROW | ADDRESS | TEXT, size=40, caret=(INSIDE, 30), width=200,
                     height=20, block=block(20, range(20))),
    "scrolled-away": paste(flags=AUTO_FIT | ADDRESS | TEXT | MAKE_VISIBLE, size=65535,
                           sel_start=(INSIDE, 60000), sel_end=(INSIDE, 60100), scroll=200,
                           width=300, height=100, block=block(300, (i * 7 % 256 for i in range(300)))),
    "tiny-window": paste(size=5000, caret=(INSIDE, 4000), width=3, height=8, bytes_per_row=0,
                         block=block(64, range(64))),
}

# Hex view arithmetic: forms of the metrics and counts, and the operations.
SMALL, ANY, ZERO, EXTREME = 0, 1, 2, 3
ONE_ROW_VIEW, FIT, SHOW_ADDRESS, SHOW_TEXT = 1, 2, 4, 8
VK = {"prior": 0x21, "next": 0x22, "end": 0x23, "home": 0x24, "left": 0x25, "up": 0x26,
      "right": 0x27, "down": 0x28, "tab": 0x09, "a": 0x41}


def hexmath(flags=0, digits=8, cw=(SMALL, 7), lh=(SMALL, 12), width=(SMALL, 800),
            height=(SMALL, 600), bytes_per_row=(SMALL, 16), size=(SMALL, 1000), top=(ZERO, 0),
            scroll_x=(ZERO, 0), caret=0, ops=b""):
    metric_forms = cw[0] | lh[0] << 2 | width[0] << 4 | height[0] << 6
    count_forms = bytes_per_row[0] | size[0] << 2 | top[0] << 4 | scroll_x[0] << 6
    return struct.pack("<BBBBIIIIIIIII", flags, metric_forms, count_forms, digits, cw[1], lh[1],
                       width[1], height[1], bytes_per_row[1], size[1], top[1], scroll_x[1],
                       caret) + ops


def key(name, shift=False):
    return struct.pack("<BB", 0 | (8 if shift else 0), VK[name])


def move(delta, high=True, shift=False):
    return struct.pack("<Bi", 2 | (8 if high else 0) | (16 if shift else 0), delta)


def hit_near(x_step, y_step):
    return struct.pack("<BBB", 3 | 8 | 16, x_step, y_step)


def hit(x, y):
    return struct.pack("<Bii", 3, x, y)


def outline(start, end):
    # Both offsets taken inside the data.
    return struct.pack("<BII", 4, start, end)


def empty_outline(start):
    return struct.pack("<BI", 4 | 4 << 3, start)


def range_in_view(start, end):
    return struct.pack("<BII", 5, start, end)


def selection_in_view():
    return struct.pack("<B", 5 | 8)


def resize(width, height):
    return struct.pack("<BII", 6, width, height)


def pointer(x, y, cx, cy, beyond):
    return struct.pack("<BiiBBH", 7, x, y, cx, cy, beyond)


EVERY_KEY = b"".join(key(name) + key(name, shift=True) for name in VK)
CLICKS = b"".join(hit_near(x, y) for x, y in ((0, 0), (9, 9), (40, 12), (255, 255), (8, 100)))

HEXMATH = {
    # The right pane's view: 8 digits, both columns, fitted rows, 800 x 600, 1,000 bytes.
    "right-pane": hexmath(flags=FIT | SHOW_ADDRESS | SHOW_TEXT, bytes_per_row=(SMALL, 32),
                          ops=EVERY_KEY + CLICKS + outline(5, 40) + outline(40, 5) +
                          empty_outline(100) + range_in_view(200, 210) + range_in_view(100, 400) +
                          key("down", True) + key("next", True) + selection_in_view() +
                          resize(300, 100) + EVERY_KEY + pointer(100, 200, 4, 4, 29)),
    "one-row": hexmath(flags=ONE_ROW_VIEW | SHOW_TEXT, size=(SMALL, 40), height=(SMALL, 20),
                       ops=EVERY_KEY + CLICKS + outline(3, 30)),
    "collapsed": hexmath(height=(SMALL, 8), ops=EVERY_KEY + CLICKS + outline(0, 999)),
    "one-row-4GiB": hexmath(flags=ONE_ROW_VIEW | SHOW_ADDRESS | SHOW_TEXT, size=(EXTREME, 0),
                            scroll_x=(EXTREME, 0), caret=0xFFFFFFF0,
                            ops=EVERY_KEY + move(-0x7FFFFFFF) + move(0x7FFFFFFF, False) + CLICKS +
                            outline(0xFFFFFF00, 0xFFFFFFFE)),
    "200MiB": hexmath(size=(ANY, 200 << 20), top=(ANY, 5000000), scroll_x=(ANY, 77),
                      ops=key("end") + key("end") + key("home") + key("next") + key("prior") +
                      range_in_view(0, 200 << 20) + CLICKS),
    "degenerate-metrics": hexmath(cw=(ZERO, 0), lh=(ANY, 0xFFFFFFF0), bytes_per_row=(ZERO, 0),
                                  width=(ANY, 0xFFFFFFFF), height=(EXTREME, 0),
                                  ops=EVERY_KEY + hit(-5, 7) + hit(0x7FFFFFFF, -0x80000000) +
                                  outline(0, 0)),
    "wide-cells": hexmath(flags=FIT | SHOW_ADDRESS, digits=255, cw=(EXTREME, 27),
                          lh=(EXTREME, 30), width=(EXTREME, 0), height=(EXTREME, 0),
                          size=(ANY, 0x10000000), ops=EVERY_KEY + CLICKS + outline(17, 1000)),
    "no-data": hexmath(size=(ZERO, 0), ops=EVERY_KEY + CLICKS + range_in_view(0, 0)),
}


def write(folder, seeds):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name + ".bin"), "wb") as out:
            out.write(data)


write("paste", PASTE)
write("hexmath", HEXMATH)
