#!/usr/bin/env python3
"""Draws the toolbar pictures of the shell as PNG strips (one image beside
the other, as the toolbar resources expect). Run it from this folder after
changing a picture; the PNG files are kept with the sources."""
import struct
import zlib

W, H = 16, 15

PALETTE = {
    '.': None,
    'k': (40, 40, 40), 'g': (110, 110, 110), 'l': (190, 190, 190), 'w': (255, 255, 255),
    'b': (40, 90, 190), 'B': (120, 160, 230), 'G': (30, 150, 60), 'R': (200, 40, 40),
    'y': (230, 190, 40), 'Y': (250, 230, 120), 'c': (30, 120, 120), 'C': (110, 190, 180),
    'p': (130, 60, 160),
}

RADIO = [
    "..........k.....",
    "..........k.....",
    "..........k.....",
    "......kkkkkkk...",
    "......kggggggk..",
    "......kgBBBBgk..",
    "......kgBBBBgk..",
    "......kggggggk..",
    "......kglglggk..",
    "......kggggggk..",
    "......kglglggk..",
    "......kggggggk..",
    "......kglglggk..",
    "......kggggggk..",
    "......kkkkkkkk..",
]


def with_arrow(base, colour, down):
    rows = [list(r) for r in base]
    shaft = range(3, 11) if down else range(4, 12)
    for y in shaft:
        rows[y][2] = colour
        rows[y][3] = colour
    tip = [(11, 0, 5), (12, 1, 4), (13, 2, 3)] if down else [(3, 0, 5), (2, 1, 4), (1, 2, 3)]
    for y, a, b in tip:
        for x in range(a, b + 1):
            rows[y][x] = colour
    return ["".join(r) for r in rows]


TREE = [
    "kkkk............",
    "kBBk............",
    "kkkk............",
    ".k..............",
    ".k...kkkk.......",
    ".kkkkkyyk.......",
    ".k...kkkk.......",
    ".k..............",
    ".k...kkkk.......",
    ".kkkkkyyk.......",
    ".k...kkkk.......",
    ".k..............",
    ".k...kkkk.......",
    ".kkkkkyyk.......",
    ".....kkkk.......",
]


def chip(number):
    rows = [
        "................",
        "..k.k.k.k.k.k...",
        "..k.k.k.k.k.k...",
        ".kkkkkkkkkkkkk..",
        ".kCCCCCCCCCCCk..",
        ".kCcccccccccCk..",
        ".kCcCCCCCCCcCk..",
        ".kCcCCCCCCCcCk..",
        ".kCcccccccccCk..",
        ".kCCCCCCCCCCCk..",
        ".kkkkkkkkkkkkk..",
        "..k.k.k.k.k.k...",
        "..k.k.k.k.k.k...",
        "................",
        "................",
    ]
    rows = [list(r) for r in rows]
    for i in range(number):
        rows[14][2 + 2 * i] = 'R'
        rows[13][2 + 2 * i] = 'R'
    return ["".join(r) for r in rows]


PRINTER = [
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "....kwwwwwwk....",
    ".kkkkkkkkkkkkkk.",
    ".kllllllllllllk.",
    ".klllllllllGGlk.",
    ".kllllllllllllk.",
    ".kggggggggggggk.",
    ".kkkkwwwwwwkkkk.",
    "....kwggggwk....",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
    "................",
    "................",
]

WIZARD = [
    "...........y....",
    "..........yYy...",
    "...........y....",
    "....y...........",
    "...yYy......y...",
    "....y......yYy..",
    "............y...",
    ".........kk.....",
    "........kpk.....",
    ".......kpk......",
    "......kpk.......",
    ".....kpk........",
    "....kpk.........",
    "...kpk..........",
    "..kpk...........",
    "..kk............",
]


def png(images, width, height, path):
    strip = []
    for y in range(height):
        row = b'\x00'
        for image in images:
            for x in range(width):
                ch = image[y][x] if y < len(image) and x < len(image[y]) else '.'
                colour = PALETTE[ch]
                row += bytes((0, 0, 0, 0)) if colour is None else bytes(colour + (255,))
        strip.append(row)
    raw = b''.join(strip)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width * len(images), height, 8, 6, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


png([with_arrow(RADIO, 'G', True), with_arrow(RADIO, 'R', False), TREE], W, H, 'devicebar.png')
png([chip(n) for n in range(1, 6)], W, H, 'extapps.png')
png([PRINTER, WIZARD], 16, 16, 'doctoolbar.png')
