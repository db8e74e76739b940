#!/usr/bin/env python3
"""Writes the roles' content: the role records (content/Roles/SO/<role>.json), their pictures in each
role's colours (content/Roles/Illustrations, Backgrounds, Photos) and the records' and pictures' lines of
content/ContentCatalog.json. Standard library only; the same bytes every run.

Each role's table below is the authored content: illustrations (id, rarity, unlock rule, promotion,
video) and photo sets (id, rarity, unlock rule, discount, number of pictures). Every illustration has
its clip in content/Roles/Videos/<role>_<illustration>.mp4 (made by tools/make_role_videos.py with
tools/media_samples, from a catalogue of one medium per illustration labelled "<role> <illustration>")."""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Rarity: N -1, R 0, SR 1, SSR 2, UR 3. Promotion: None 0, Hot 1, Limited 2.
N, R, SR, SSR, UR = -1, 0, 1, 2, 3
HOT, LIMITED = 1, 2
# Unlock rules of Json/GameCommonConfig/0.
FREE, LV2, LV3, LV5 = 0, 702, 703, 705
COIN151, COIN300, COIN500 = 2151, 2300, 2500
GEM120, GEM200 = 3120, 3200
SHARD3, SHARD10 = 4003, 4010
VIP1 = 6001
EVENT_E001 = 24001

BGM = ["Audio/Bgm/HomeSceneBgmClips_0", "Audio/Bgm/HomeSceneBgmClips_1"]
VIDEO_DIR = "Roles/Videos/"

# role -> (light, deep colour), illustrations, photo sets
ROLES = {
    "Guide": (((0xFF, 0xD6, 0xE8), (0x8E, 0x6C, 0xF0)),
              [("I1", R, FREE, 0, False, "Daily")],
              []),
    "P001": (((0xFF, 0x8F, 0xB8), (0xB4, 0x4C, 0xFF)),
             [("I1", R, FREE, 0, False, "Daily"), ("I2", SR, LV3, HOT, True, "Stage"),
              ("I3", SSR, COIN300, LIMITED, False, "Festival")],
             [("S1", SR, GEM120, 8, 4), ("S2", UR, COIN151, 0, 5), ("S3", R, LV2, 0, 3)]),
    "P002": (((0x7C, 0xC8, 0xFF), (0x3A, 0x5C, 0xD0)),
             [("I1", N, FREE, 0, False, "Daily"), ("I2", SR, GEM200, 0, False, "Seaside"),
              ("I3", UR, SHARD10, HOT, False, "Night")],
             [("S1", UR, SHARD3, 0, 3), ("S2", SSR, COIN500, 7.5, 6), ("S3", R, LV5, 0, 4)]),
    "P003": (((0xB6, 0xF0, 0xC8), (0x2A, 0x9C, 0x78)),
             [("I1", R, FREE, 0, False, "Daily"), ("I2", SSR, VIP1, HOT, False, "Garden")],
             [("S1", N, GEM120, 0, 3), ("S2", SR, VIP1, 0, 4)]),
    "P004": (((0xFF, 0xB3, 0x8A), (0xD9, 0x4C, 0x75)),
             [("I1", SR, FREE, 0, False, "Daily"), ("I2", R, COIN151, 0, False, "Cafe"),
              ("I3", SSR, LV2, 0, False, "Studio"), ("I4", UR, SHARD3, LIMITED, False, "Festival")],
             [("S1", R, COIN300, 0, 3), ("S2", SSR, GEM200, 8, 5), ("S3", UR, SHARD10, 0, 4),
              ("S4", SR, LV3, 0, 3)]),
    "P005": (((0xFF, 0xE3, 0x8A), (0xE0, 0x90, 0x2A)),
             [("I1", R, FREE, 0, False, "Daily"), ("I2", UR, EVENT_E001, LIMITED, False, "Event")],
             [("S1", SR, EVENT_E001, 0, 4), ("S2", N, COIN151, 0, 3)]),
    "T001": (((0xD8, 0xC8, 0xFF), (0x55, 0x4A, 0x9E)),
             [("I1", N, FREE, 0, False, "Daily"), ("I2", SR, GEM120, 0, False, "Library")],
             [("S1", R, SHARD3, 0, 3), ("S2", SSR, GEM200, 0, 4)]),
}

SIZES = {"illustration": (200, 340), "background": (200, 340), "icon": (96, 96), "photo": (160, 220)}


def cover(d, edge=1.5):
    """Coverage of a shape at signed distance d (negative inside), anti-aliased over `edge` pixels."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def figure(x, y, w, h):
    """Coverage of a standing figure: head, body and a skirt, centred."""
    cx = w / 2
    head = math.hypot(x - cx, y - h * 0.30) - w * 0.13
    body = math.hypot((x - cx) / 0.75, y - h * 0.62) - w * 0.24
    skirt = max(abs(x - cx) - (w * 0.12 + (y - h * 0.62) * 0.45), abs(y - h * 0.80) - h * 0.12)
    return max(cover(head), cover(body), cover(skirt))


def pixel(kind, x, y, w, h, light, deep, seed):
    if kind == "background":
        # Soft vertical sky with slow rings, the role's deep colour at the bottom.
        t = y / h
        bg = mix(light, deep, t * 0.8)
        ring = 0.5 + 0.5 * math.sin(math.hypot(x - w * 0.3, y - h * 0.2) / (9 + seed))
        return mix(bg, (255, 255, 255), ring * 0.12)
    if kind == "illustration":
        t = math.hypot(x - w / 2, y - h * 0.45) / (h * 0.7)
        bg = mix(light, deep, min(1.0, t))
        a = figure(x, y, w, h) * 0.94
        stripe = 0.08 if int((x + y + seed * 7) / 14) % 2 == 0 else 0.0
        return mix(mix(bg, (255, 255, 255), stripe), (255, 250, 252), a)
    if kind == "icon":
        t = math.hypot(x - w / 2, y - h / 2) / (w * 0.7)
        bg = mix(light, deep, min(1.0, t))
        star = math.hypot(x - w / 2, y - h / 2) - w * (0.22 + 0.06 * math.cos(5 * math.atan2(y - h / 2, x - w / 2) + seed))
        return mix(bg, (255, 255, 255), cover(star) * 0.9)
    # photo: a framed snapshot, a different composition per seed
    t = (x * math.cos(seed) + y * math.sin(seed)) / (w + h)
    bg = mix(light, deep, 0.5 + 0.5 * math.sin(t * 6.0 + seed))
    fx = x + ((seed * 13) % 40 - 20)
    a = figure(fx, y + 20, w, h * 1.1) * 0.9
    frame = 1.0 if min(x, y, w - 1 - x, h - 1 - y) < 6 else 0.0
    return mix(mix(bg, (255, 252, 250), a), (255, 255, 255), frame)


def png(kind, light, deep, seed):
    w, h = SIZES[kind]
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(int(max(0, min(255, round(c)))) for c in pixel(kind, x + 0.5, y + 0.5, w, h, light, deep, seed))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    pictures = []  # catalogue keys of every picture, in order
    videos = []  # catalogue keys of every illustration's clip
    records = []   # (key, dependencies)
    for role, ((light, deep), illustrations, photos) in ROLES.items():
        record = {"RoleId": role, "CharacterIllustrations": [], "CharacterPhotos": []}
        deps = []

        def picture(key, kind, seed):
            write(os.path.join(root, key + ".png"), png(kind, light, deep, seed))
            pictures.append(key)
            deps.append(key)
            return key

        for n, (ill, rarity, rule, promotion, video, category) in enumerate(illustrations):
            base = f"{role}_{ill}"
            videos.append(VIDEO_DIR + base)
            record["CharacterIllustrations"].append({
                "RoleIllustrationId": ill,
                "DownloadStage": 2,
                "IllustrationVideo": VIDEO_DIR + base,
                "RoleIllustration": picture(f"Roles/Illustrations/{base}", "illustration", n + 1),
                "RoleIllustrationIcon": picture(f"Roles/Illustrations/{base}_icon", "icon", n + 1),
                "Background": picture(f"Roles/Backgrounds/{base}", "background", n + 1),
                "RoleIllustrationBGM": BGM[n % len(BGM)],
                "UnlockId": rule,
                "PromotionType": promotion,
                "RoleIllustrationRarity": rarity,
                "IllustrationCategory": category,
            })
        for n, (photo, rarity, rule, discount, count) in enumerate(photos):
            base = f"{role}_{photo}"
            children = [{"CharacterPhotoChildId": f"C{c + 1}",
                         "CharacterPhotoSprite": picture(f"Roles/Photos/{base}_C{c + 1}", "photo", n * 7 + c + 2)}
                        for c in range(count)]
            record["CharacterPhotos"].append({
                "CharacterPhotoId": photo,
                "CharacterPhotoRarity": rarity,
                "CharacterPhoto": picture(f"Roles/Photos/{base}", "photo", n * 7 + 1),
                "CharacterPhotoIcon": picture(f"Roles/Photos/{base}_icon", "icon", n + 3),
                "CharacterPhotoDesc": f"Role.{role}.Photo.{photo}.Desc",
                "CharacterPhotoCategory": "Photo",
                "UnlockId": rule,
                "Discount": discount,
                "CharacterPhotoChildren": children,
            })
        key = f"Roles/SO/{role}"
        write(os.path.join(root, key + ".json"), (json.dumps(record, indent=2, ensure_ascii=False) + "\n").encode())
        records.append((key, deps))

    # The catalogue: the role lines are rewritten, every other line kept as it stands.
    catalog_path = os.path.join(root, "ContentCatalog.json")
    with open(catalog_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    ours = ('"key": "Roles/SO/', '"key": "Roles/Illustrations/', '"key": "Roles/Backgrounds/',
            '"key": "Roles/Photos/', '"key": "Roles/Videos/')
    kept = [l for l in lines if not any(o in l for o in ours)]
    end = max(i for i, l in enumerate(kept) if l.strip().startswith('{"key"'))
    new = []
    for key, deps in records:
        new.append(json.dumps({"key": key, "kind": "record", "labels": ["Role"], "location": key,
                               "dependencies": deps}, ensure_ascii=False))
    for key in pictures:
        new.append(json.dumps({"key": key, "kind": "sprite", "labels": ["RolePicture"], "location": key}))
    for key in videos:
        new.append(json.dumps({"key": key, "kind": "video", "labels": ["RoleVideo"], "location": key}))
    body = kept[:end + 1]
    body[end] = body[end].rstrip(",") + ","
    body += ["    " + n + "," for n in new]
    body[-1] = body[-1].rstrip(",")
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write("\n".join(body + kept[end + 1:]))


if __name__ == "__main__":
    main()
