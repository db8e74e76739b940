#!/usr/bin/env python3
"""Draws the roles' avatar pictures (content/Roles/Avatars/<role>.png): a soft radial backdrop in the
role's colours with a head-and-shoulders silhouette, written with the standard library only."""
import math
import os
import struct
import sys
import zlib

ROLES = {
    "P001": ((0xFF, 0x8F, 0xB8), (0xB4, 0x4C, 0xFF)),
    "P002": ((0x7C, 0xC8, 0xFF), (0x3A, 0x5C, 0xD0)),
    "P003": ((0xB6, 0xF0, 0xC8), (0x2A, 0x9C, 0x78)),
    "P004": ((0xFF, 0xB3, 0x8A), (0xD9, 0x4C, 0x75)),
    "P005": ((0xFF, 0xE3, 0x8A), (0xE0, 0x90, 0x2A)),
}
SIZE = 192


def cover(d, edge=1.5):
    """Coverage of a shape at signed distance d (negative inside), anti-aliased over `edge` pixels."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def pixel(x, y, inner, outer):
    cx = cy = SIZE / 2
    r = math.hypot(x - cx, y - cy) / (SIZE * 0.72)
    t = max(0.0, min(1.0, r))
    bg = [inner[i] + (outer[i] - inner[i]) * t for i in range(3)]
    head = math.hypot(x - cx, y - SIZE * 0.40) - SIZE * 0.19
    body = math.hypot((x - cx) / 1.25, y - SIZE * 1.02) - SIZE * 0.38
    a = max(cover(head), cover(body)) * 0.92
    return bytes(int(bg[i] * (1 - a) + 255 * a) for i in range(3))


def png(inner, outer):
    rows = b"".join(b"\x00" + b"".join(pixel(x + 0.5, y + 0.5, inner, outer) for x in range(SIZE))
                    for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "Roles", "Avatars")
    os.makedirs(out, exist_ok=True)
    for role, (inner, outer) in ROLES.items():
        with open(os.path.join(out, role + ".png"), "wb") as f:
            f.write(png(inner, outer))


if __name__ == "__main__":
    main()
