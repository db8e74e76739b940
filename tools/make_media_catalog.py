#!/usr/bin/env python3
"""Writes content/Media/catalog.json, the local media service's sample catalogue, from the shipped
chapter configuration content/Json/ChapterPackages/0.json: media for every tag entry (n media carrying
every name), every hid, every "/media/" URL, cover and slide transition, and five "puzzle" media. Kinds
follow the configuration's own rule: a URL ending in ".mp4", a tag name whose chapter part ends in "v"
and a hid ending in "v" are videos, every other medium a picture. Run it again whenever the
configuration changes; the build makes the files themselves (tools/media_samples)."""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIG = os.path.join(ROOT, "content", "Json", "ChapterPackages", "0.json")
OUT = os.path.join(ROOT, "content", "Media", "catalog.json")
PUZZLE_TAG, PUZZLE_MEDIA = "puzzle", 5


def safe(stem):
    # Media kinds are told from URLs by markers; "gif" anywhere would make a picture a video.
    return re.sub(r"[^A-Za-z0-9_.-]+", "_", stem).replace("gif", "g_if")


def tag_entry(entry):
    count, _, rest = entry.partition("@@@")
    return int(count.replace("LP", "")), rest.split("@@@")[0]


class Catalogue:
    def __init__(self):
        self.media, self.by_hid, self.by_path, self.next_id = [], {}, {}, 1001

    def add(self, hid, label, stem, tags=(), video=False, picture=None, thumb=None, clip=None):
        stem = safe(stem)
        ext = ".jpg" if len(self.media) % 2 else ".png"  # both kinds of photo
        m = {"id": self.next_id, "hid": hid, "tags": list(tags), "label": label,
             "files": {"l": picture or f"/media/{stem}{ext}", "s": thumb or f"/media/{stem}_s.png",
                       "v": clip or (f"/media/{stem}.mp4" if video else "")}}
        self.next_id += 1
        self.media.append(m)
        self.by_hid[hid] = m
        for path in m["files"].values():
            if path:
                self.by_path[path] = m
        return m

    def url_medium(self, url, label, thumb=None):
        """The medium whose file a configured "/media/" URL names (made once)."""
        if not url.startswith("/media/") or url in self.by_path:
            return self.by_path.get(url)
        stem = os.path.splitext(url[len("/media/"):])[0]
        if url.endswith(".mp4"):
            return self.add("url_" + stem, label, stem, clip=url, picture=f"/media/{safe(stem)}_still.jpg",
                            thumb=thumb)
        return self.add("url_" + stem, label, stem, picture=url, thumb=thumb)


def main():
    with open(CONFIG, encoding="utf-8") as f:
        config = json.load(f)
    tag_values = config.get("TagValues", {})
    management = config.get("Management", {})
    tables = management.get("ChapterTagResources", [])
    cat = Catalogue()
    tag_media = {}  # tag name -> media carrying it, in order

    def tag_entries(package, chapter):
        source = (chapter.get("ResourceFrom") or "").lower()
        if source == "tag":
            return chapter["ResourceConfig"]["Tag"]["Tags"]
        if source in ("", "none"):
            index = package.get("ChapterTagResourceIndex", -1)
            if 0 <= index < len(tables):
                table = tables[index]
                return table.get(str(chapter["Id"]), table.get("-1", []))
        return []

    for package in config["Packages"]:
        pid = package["Id"]
        for key in ("Avatar", "Thumbnail", "Detail"):
            cat.url_medium((package.get("CoverImage") or {}).get(key) or "", f"{pid} {key}")
        for chapter in package.get("Chapters", []):
            cid = chapter["Id"]
            label = f"{pid} C{cid}"
            index = 0
            for entry in tag_entries(package, chapter):
                n, name = tag_entry(entry)
                have = tag_media.setdefault(name, [])
                # A tag name whose chapter part ends in "v" carries videos.
                video = name.split("&")[-1].endswith("v")
                while len(have) < n:
                    index += 1
                    stem = f"tag_{pid.lower()}_c{cid}_{index}"
                    have.append(cat.add("h_" + stem, f"{label} {index}", stem, tags=name.split("&"), video=video))
            source = (chapter.get("ResourceFrom") or "").lower()
            if source == "hid":
                for i, hid in enumerate(chapter["ResourceConfig"]["Hid"]["ResourceIds"], 1):
                    hid = hid.strip()
                    if hid and hid not in cat.by_hid:
                        cat.add(hid, f"{label} {i}", hid, video=hid.endswith("v"))
            if source == "url":
                urls = chapter["ResourceConfig"]["Url"]
                thumbs = urls.get("ThumbnaiUrls", [])
                for i, url in enumerate(urls.get("Urls", []), 1):
                    thumb = thumbs[i - 1] if i - 1 < len(thumbs) and thumbs[i - 1].startswith("/media/") else None
                    cat.url_medium(url, f"{label} {i}", thumb)
            cover = chapter.get("CoverMedia") or {}
            value = (cover.get("Value") or "").strip()
            if value and (cover.get("ResourceFrom") or "").lower() == "hid" and value not in cat.by_hid:
                cat.add(value, f"{label} COVER", value, video=value.endswith("v"))
            elif value and (cover.get("ResourceFrom") or "").lower() == "url":
                cat.url_medium(value, f"{label} COVER")
            for section, transition in (chapter.get("SlideTransitions") or {}).items():
                if (transition.get("Type") or "").lower() == "video":
                    cat.url_medium(transition.get("Value") or "", f"{label} T{section}")
    default = management.get("SlideTransition") or {}
    if (default.get("Type") or "").lower() == "video":
        cat.url_medium(default.get("Value") or "", "TRANSITION")
    for i in range(1, PUZZLE_MEDIA + 1):
        cat.add(f"h_puzzle_{i}", f"PUZZLE {i}", f"puzzle_{i}", tags=[PUZZLE_TAG])

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"TagValues": tag_values, "Media": cat.media}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"{OUT}: {len(cat.media)} media")


if __name__ == "__main__":
    sys.exit(main())
