#!/usr/bin/env python3
"""Moves source files with git mv and rewrites every #include "..." of a moved header across the tree.

  tools/move_sources.py OLD NEW [OLD NEW ...]   move files (paths from the tree's root), then rewrite
  tools/move_sources.py --rewrite-only MAP      only rewrite includes, from a file of "OLD NEW" lines
                                                (for files added after the move, for example by a merge)

Includes are rewritten in game/, engine/, platform/, services/, app/, tests/, tools/, bench/ and fuzz/.
"""

import os
import re
import subprocess
import sys

TOPS = ["game", "engine", "platform", "services", "app", "tests", "tools", "bench", "fuzz"]
SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inl")
INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(".*)$')


def rewrite(root, moves):
    headers = {old: new for old, new in moves.items() if old.endswith((".h", ".hpp", ".inl"))}
    changed = 0
    for top in TOPS:
        for base, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    lines = f.readlines()
                out = []
                touched = False
                for line in lines:
                    m = INCLUDE.match(line.rstrip("\n"))
                    if m and m.group(2) in headers:
                        line = m.group(1) + headers[m.group(2)] + m.group(3) + "\n"
                        touched = True
                    out.append(line)
                if touched:
                    with open(path, "w", encoding="utf-8") as f:
                        f.writelines(out)
                    changed += 1
    return changed


def main(argv):
    root = subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip()
    if len(argv) == 2 and argv[0] == "--rewrite-only":
        moves = {}
        with open(argv[1], encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    moves[parts[0]] = parts[1]
    elif argv and len(argv) % 2 == 0:
        moves = dict(zip(argv[0::2], argv[1::2]))
        for old, new in moves.items():
            os.makedirs(os.path.join(root, os.path.dirname(new)), exist_ok=True)
            subprocess.check_call(["git", "mv", old, new], cwd=root)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    print(f"{len(moves)} files moved, includes rewritten in {rewrite(root, moves)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
