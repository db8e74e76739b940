#!/usr/bin/env python3
"""Makes the roles' illustration clips, content/Roles/Videos/<role>_<illustration>.mp4, with the sample media
generator (tools/media_samples, which the build makes): a catalogue of one medium per illustration that names
a clip in the role records (content/Roles/SO), labelled "<role> <illustration>", so that each clip shows the
role in its illustration's setting. The same bytes on every run. Run it again whenever the role records or
the generator change:
    tools/make_role_videos.py [path/to/media_samples]   (default: build/dev/tools/media_samples)"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


def illustrations():
    """(label, clip key) of every illustration with a clip, in the records' order."""
    found = []
    for record_file in sorted(glob.glob(os.path.join(CONTENT, "Roles", "SO", "*.json"))):
        with open(record_file, encoding="utf-8") as f:
            record = json.load(f)
        for ill in record.get("CharacterIllustrations", []):
            key = ill.get("IllustrationVideo", "")
            if key:
                found.append((f"{record['RoleId']} {ill['RoleIllustrationId']}", key))
    return found


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "dev", "tools", "media_samples")
    clips = illustrations()
    media = []
    for i, (label, key) in enumerate(clips):
        name = os.path.basename(key)
        media.append({"id": 1 + i, "hid": "role_" + name, "tags": [], "label": label,
                      "files": {"l": f"/media/{name}_still.png", "s": "", "v": f"/media/{name}.mp4"}})
    with tempfile.TemporaryDirectory(prefix="role-videos-") as work:
        catalog = os.path.join(work, "catalog.json")
        with open(catalog, "w", encoding="utf-8") as f:
            json.dump({"Media": media}, f)
        out = os.path.join(work, "out")
        subprocess.run([tool, "--catalog", catalog, "--content", CONTENT, "--out", out], check=True)
        for _, key in clips:
            shutil.copyfile(os.path.join(out, os.path.basename(key) + ".mp4"), os.path.join(CONTENT, key + ".mp4"))
    print(f"make_role_videos: {len(clips)} clips into content/Roles/Videos")


if __name__ == "__main__":
    main()
