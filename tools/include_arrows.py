#!/usr/bin/env python3
"""Prints the include graph of game/'s rooms and the includes that run up the house.

A room is a folder right below game/ (game/GameMain.* is a room of its own). The rooms stand in layers, from
the bottom up: the foundation (Core, Audio, Locale, Config, Network, Common), the UI toolkit (UI), the
subsystems (every other folder), the home (Home), the developer tools (DevTools) and GameMain. A room may
include its own layer and those below it; an include of a higher layer is an arrow that runs back up.

  tools/include_arrows.py [--root DIR] [--arrows-only] [--rooms-only]
"""

import argparse
import os
import re
import sys
from collections import defaultdict

FOUNDATION = {"Core", "Audio", "Locale", "Config", "Network", "Common"}
LAYERS = [("foundation", 0), ("UI", 1), ("subsystems", 2), ("Home", 3), ("DevTools", 4), ("GameMain", 5)]
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^"]+)"')


def room_of(path_in_game):
    head, _, rest = path_in_game.partition("/")
    if not rest:
        return os.path.splitext(head)[0]  # GameMain.h, GameMain.cpp
    return head


def layer_of(room):
    if room in FOUNDATION:
        return 0
    fixed = {"UI": 1, "Home": 3, "DevTools": 4, "GameMain": 5}
    return fixed.get(room, 2)


def layer_name(level):
    return next(name for name, n in LAYERS if n == level)


def scan(root):
    game = os.path.join(root, "game")
    includes = []  # (room, file, line number, included room, header)
    for base, dirs, files in os.walk(game):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".c")):
                continue
            full = os.path.join(base, name)
            rel = os.path.relpath(full, game).replace(os.sep, "/")
            room = room_of(rel)
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        header = m.group(1)
                        includes.append((room, "game/" + rel, number, room_of(header), "game/" + header))
    return includes


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this tool's)")
    parser.add_argument("--arrows-only", action="store_true", help="only the arrows that run up and their count")
    parser.add_argument("--rooms-only", action="store_true", help="only the rooms' graph")
    args = parser.parse_args()

    includes = scan(args.root)
    if not includes:
        print(f"no game/ includes found under {args.root}", file=sys.stderr)
        return 1

    edges = defaultdict(int)
    for room, _, _, target, _ in includes:
        if target != room:
            edges[(room, target)] += 1
    up = [i for i in includes if layer_of(i[3]) > layer_of(i[0])]

    if not args.arrows_only:
        rooms = sorted({r for r, *_ in includes} | {t for _, _, _, t, _ in includes}, key=lambda r: (layer_of(r), r))
        print("rooms (layer: room -> included rooms with their include count; ^ marks a room of a higher layer)")
        for room in rooms:
            targets = sorted((t for (r, t) in edges if r == room), key=lambda t: (layer_of(t), t))
            shown = " ".join(f"{'^' if layer_of(t) > layer_of(room) else ''}{t}:{edges[(room, t)]}" for t in targets)
            print(f"  {layer_name(layer_of(room))}: {room} -> {shown}")
        print()
    if args.rooms_only:
        return 0

    print("arrows that run up (file:line includes header)")
    by_pair = defaultdict(int)
    for room, path, number, target, header in sorted(up, key=lambda i: (layer_of(i[0]), i[0], layer_of(i[3]), i[3], i[1], i[2])):
        by_pair[(room, target)] += 1
        print(f"  {room} -> {target}  {path}:{number} {header}")
    files = {(path, header) for _, path, _, _, header in up}
    print()
    print(f"{len(up)} includes run up ({len(files)} file pairs, {len(by_pair)} room pairs: "
          + ", ".join(f"{r}->{t} {n}" for (r, t), n in sorted(by_pair.items())) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
