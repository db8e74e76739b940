#!/usr/bin/env python3
"""Draws the circle wipe's mask (content/Texture/mask2.png): a grey-scale disc, bright at the centre and
softly scalloped at its rim, so that the wipe's edge is not a plain circle. Standard library only."""
import math
import os
import struct
import sys
import zlib

SIZE = 256
PETALS = 8


def value(x, y):
    dx, dy = x - SIZE / 2, y - SIZE / 2
    r = math.hypot(dx, dy) / (SIZE / 2)
    a = math.atan2(dy, dx)
    rim = 0.86 + 0.06 * math.cos(a * PETALS)
    v = 1.0 - max(0.0, min(1.0, (r - rim * 0.7) / (rim * 0.3)))
    return int(round(255 * max(0.4, v)))


def png():
    rows = b"".join(b"\x00" + bytes(value(x + 0.5, y + 0.5) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 0, 0, 0, 0)  # 8-bit grey
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "Texture")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "mask2.png"), "wb") as f:
        f.write(png())


if __name__ == "__main__":
    main()
