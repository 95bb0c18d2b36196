#!/usr/bin/env python3
"""Writes the small seed corpus of the codeplug fuzz target (docs/formats.md
gives the formats). File names tell what the reader must make of each case:
ok-file-*: a valid codeplug file whose image unpacks; ok-image-*: a valid
image; bad-*: refused."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def ro_region(length):
    ro = bytearray(128)
    ro[0:10] = b"492TKD0001"
    ro[62:64] = struct.pack(">H", 8128)
    ro[91 + 3] = 0x03
    ro[125:127] = struct.pack(">H", length)
    ro[127] = (0x100 - sum(ro[:127]) % 256) % 256
    return ro


def block(abs_bit, fmt, dim, unit, count, per_row_or_size, entry_size, rows_used, data):
    h = bytes([abs_bit, fmt, (dim << 4) | unit]) + struct.pack(">H", count)
    h += bytes([per_row_or_size]) + struct.pack(">H", entry_size)
    return h + bytes(rows_used) + data


def image(length=512):
    blocks = [
        (1 * 8 + 1, block(9, 4, 1, 0, 1, 20, 20, [], bytes([0x80, 0xBE, 0xEF]) + b"Sklad\0\0\0" + bytes([0x19, 0x98]) + bytes(7))),
        (6 * 8 + 0, block(48, 6, 1, 0, 3, 8, 8, [], bytes(range(1, 25)))),
        (1 * 8 + 2, block(10, 21, 2, 0, 2, 16, 2, [2, 3], bytes(64))),
        (1 * 8 + 5, block(13, 18, 2, 1, 1, 16, 4, [4], bytes([0x55, 0x51, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF]))),
    ]
    n = len(blocks)
    header = 66 + 2 * n
    used = header + sum(len(b) for _, b in blocks)
    rw = bytearray(b"CD") + bytes([1, n]) + struct.pack(">H", used) + bytes(4)
    tcb = bytearray(56)
    vectors = bytearray()
    addr = 128 + header
    for order, (abs_bit, b) in enumerate(blocks, 1):
        tcb[abs_bit] = order
        vectors += struct.pack(">H", addr)
        addr += len(b)
    rw += tcb + vectors
    for _, b in blocks:
        rw += b
    rw[6:10] = struct.pack(">I", zlib.crc32(bytes(rw)))
    rw += bytes([0xFF]) * (length - 128 - len(rw))
    return bytes(ro_region(length)) + bytes(rw)


def cpg(data, file_type=1):
    h = bytearray(168)
    h[0:8] = b"TAVIKCP\x1a"
    h[8:10] = struct.pack(">H", 1)
    h[10:12] = struct.pack(">H", 168)
    h[12] = file_type
    h[13] = 6
    h[16:21] = b"03.00"
    h[120:130] = b"492TKD0001"
    h[152:156] = struct.pack(">I", len(data))
    h[156:160] = struct.pack(">I", zlib.crc32(data))
    h[160:164] = struct.pack(">I", zlib.crc32(bytes(h[:160])))
    return bytes(h) + data


def main():
    os.makedirs(HERE, exist_ok=True)
    img = image()
    good = cpg(b"03.00" + img)
    erased = bytes(ro_region(300)) + bytes([0xFF]) * 172
    cases = {
        "ok-file-small.cpg": good,
        "ok-image-small.bin": img,
        "ok-image-erased.bin": erased,
        "bad-empty.bin": b"",
        "bad-file-truncated.cpg": good[:200],
        "bad-file-header-crc.cpg": good[:30] + bytes([good[30] ^ 1]) + good[31:],
        "bad-file-data-crc.cpg": good[:400] + bytes([good[400] ^ 1]) + good[401:],
        "bad-file-format.cpg": cpg(b"04.00" + img),
        "bad-image-size.bin": img[:-1],
        "bad-image-ro-checksum.bin": bytes([img[0] ^ 1]) + img[1:],
        "bad-image-rw-crc.bin": img[:300] + bytes([img[300] ^ 1]) + img[301:],
        "bad-image-no-directory.bin": img[:128] + b"XX" + img[130:],
    }
    for name, data in cases.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
