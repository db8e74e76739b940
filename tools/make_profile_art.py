#!/usr/bin/env python3
"""Draws the profile screen's pictures: the avatars (content/Image/UserProfile/Avatar/profilepicture<N>.png,
a soft radial backdrop with a head-and-shoulders silhouette) and the avatar frame
(content/Image/UserProfile/AvatarFrame/AvatarFrame01.png, a gold ring with a violet rim and four studs).
Standard library only."""
import math
import os
import struct
import sys
import zlib

AVATARS = [
    ((0xFF, 0xC2, 0x8A), (0xE0, 0x6A, 0x3D)),
    ((0x9C, 0xE0, 0xFF), (0x3A, 0x7C, 0xD0)),
    ((0xC8, 0xF5, 0xD2), (0x2A, 0x9C, 0x78)),
    ((0xFF, 0xB8, 0xD2), (0xD9, 0x4C, 0x75)),
    ((0xFF, 0xEA, 0x9A), (0xE0, 0x90, 0x2A)),
    ((0xE0, 0xC8, 0xFF), (0x7A, 0x45, 0xD6)),
    ((0xFF, 0xD6, 0xA8), (0xB4, 0x4C, 0xFF)),
    ((0xB8, 0xF0, 0xF0), (0x22, 0x7F, 0xD1)),
]
SIZE = 192


def cover(d, edge=1.5):
    """Coverage of a shape at signed distance d (negative inside), anti-aliased over `edge` pixels."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def avatar_pixel(x, y, inner, outer):
    c = SIZE / 2
    r = math.hypot(x - c, y - c)
    t = max(0.0, min(1.0, r / (SIZE * 0.62)))
    bg = [inner[i] + (outer[i] - inner[i]) * t for i in range(3)]
    head = math.hypot(x - c, y - SIZE * 0.40) - SIZE * 0.18
    body = math.hypot((x - c) / 1.3, y - SIZE * 1.0) - SIZE * 0.36
    a = max(cover(head), cover(body)) * 0.9
    rgb = [bg[i] * (1 - a) + 255 * a for i in range(3)]
    disc = cover(r - SIZE * 0.49)
    return bytes(int(v) for v in rgb) + bytes([int(255 * disc)])


def frame_pixel(x, y):
    c = SIZE / 2
    r = math.hypot(x - c, y - c)
    outer = cover(r - SIZE * 0.495)
    inner_hole = cover(SIZE * 0.41 - r)
    ring = min(outer, inner_hole)
    # gold from top to bottom, a violet rim at both edges
    t = y / SIZE
    gold = (0xFF, int(0xE6 - 0x40 * t), int(0x7A - 0x50 * t))
    rim = max(cover(abs(r - SIZE * 0.49) - 2.5), cover(abs(r - SIZE * 0.415) - 2.0))
    rgb = [gold[i] * (1 - rim) + (0x5A, 0x2E, 0x86)[i] * rim for i in range(3)]
    a = ring
    for k in range(4):
        ang = math.pi / 4 + k * math.pi / 2
        sx, sy = c + math.cos(ang) * SIZE * 0.452, c + math.sin(ang) * SIZE * 0.452
        stud = cover(math.hypot(x - sx, y - sy) - 9)
        if stud > 0:
            rgb = [rgb[i] * (1 - stud) + (255, 255, 255)[i] * stud for i in range(3)]
            a = max(a, stud)
    return bytes(int(v) for v in rgb) + bytes([int(255 * a)])


def png(pixel):
    rows = b"".join(b"\x00" + b"".join(pixel(x + 0.5, y + 0.5) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    avatars = os.path.join(root, "Image", "UserProfile", "Avatar")
    frames = os.path.join(root, "Image", "UserProfile", "AvatarFrame")
    os.makedirs(avatars, exist_ok=True)
    os.makedirs(frames, exist_ok=True)
    for n, (inner, outer) in enumerate(AVATARS, start=1):
        with open(os.path.join(avatars, f"profilepicture{n}.png"), "wb") as f:
            f.write(png(lambda x, y: avatar_pixel(x, y, inner, outer)))
    with open(os.path.join(frames, "AvatarFrame01.png"), "wb") as f:
        f.write(png(frame_pixel))


if __name__ == "__main__":
    main()
