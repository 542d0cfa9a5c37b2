#!/usr/bin/env python3
"""Draws the eight 16x16 status images of the synchronisation status window as .ico files.

Our own drawings, made of plain shapes; run again to regenerate resources/icons/sync/*.ico.
"""
import struct
import sys
from pathlib import Path

W = H = 16
BLUE, DARK, GREEN, RED, ORANGE, GREY, WHITE = (
    (52, 101, 164), (46, 52, 54), (78, 154, 6), (204, 0, 0), (245, 121, 0), (136, 138, 133),
    (255, 255, 255))


def canvas():
    return [[None] * W for _ in range(H)]


def rect(c, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c[y][x] = colour


def frame(c, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        c[y0][x] = c[y1][x] = colour
    for y in range(y0, y1 + 1):
        c[y][x0] = c[y][x1] = colour


def arrow_right(c, y, x0, x1, colour):
    rect(c, x0, y - 1, x1 - 3, y + 1, colour)
    for i in range(4):
        rect(c, x1 - 3 + i, y - 3 + i, x1 - 3 + i, y + 3 - i, colour)


def arrow_left(c, y, x0, x1, colour):
    rect(c, x0 + 3, y - 1, x1, y + 1, colour)
    for i in range(4):
        rect(c, x0 + 3 - i, y - 3 + i, x0 + 3 - i, y + 3 - i, colour)


def desktop():  # a monitor on a stand
    c = canvas()
    rect(c, 1, 2, 14, 11, DARK)
    rect(c, 2, 3, 13, 10, BLUE)
    rect(c, 6, 12, 9, 13, GREY)
    rect(c, 4, 14, 11, 14, DARK)
    return c


def device():  # a handheld with a screen and a button
    c = canvas()
    rect(c, 4, 1, 11, 14, DARK)
    rect(c, 5, 2, 10, 10, BLUE)
    rect(c, 7, 12, 8, 13, GREY)
    return c


def to_device():
    c = device()
    arrow_right(c, 8, 0, 9, ORANGE)
    return c


def from_device():
    c = device()
    arrow_left(c, 8, 6, 15, ORANGE)
    return c


def done():  # a tick
    c = canvas()
    for i in range(4):
        rect(c, 2 + i, 8 + i, 3 + i, 9 + i, GREEN)
    for i in range(8):
        rect(c, 6 + i, 10 - i, 7 + i, 11 - i, GREEN)
    return c


def merging():  # two arrows in opposite directions
    c = canvas()
    arrow_right(c, 4, 1, 14, BLUE)
    arrow_left(c, 11, 1, 14, GREEN)
    return c


def error():  # a cross in a red disc
    c = canvas()
    for y in range(H):
        for x in range(W):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 56:
                c[y][x] = RED
    for i in range(4, 12):
        c[i][i] = c[i][15 - i] = WHITE
        c[i][i - 1 if i > 4 else i] = WHITE
    return c


def info():  # an "i" in a blue disc
    c = canvas()
    for y in range(H):
        for x in range(W):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 56:
                c[y][x] = BLUE
    rect(c, 7, 3, 8, 4, WHITE)
    rect(c, 7, 6, 8, 12, WHITE)
    return c


def ico(c):
    pixels = b""
    for y in reversed(range(H)):  # bottom-up rows, BGRA
        for x in range(W):
            p = c[y][x]
            pixels += bytes((p[2], p[1], p[0], 255)) if p else b"\0\0\0\0"
    mask = b""
    for y in reversed(range(H)):
        bits = 0
        for x in range(W):
            if c[y][x] is None:
                bits |= 1 << (15 - x)
        mask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 32 bits
    header = struct.pack("<IiiHHIIiiII", 40, W, H * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", W, H, 0, 0, 1, 32, len(image), 22) + image


IMAGES = {236: desktop, 237: device, 239: to_device, 235: from_device, 238: done, 233: merging,
          240: error, 241: info}

if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources/icons/sync")
    out.mkdir(parents=True, exist_ok=True)
    for number, draw in IMAGES.items():
        (out / f"sync_{number}.ico").write_bytes(ico(draw()))
