#!/usr/bin/env python3
"""Seeds a save folder for a look at the gift-growth lesson: a player who has won the first sub-level of the
three tutorial chapters (P001 to P003) and stands at P004's sixth chapter, whose gifts are all still at
level 1, at the player level that opens that chapter, with the home chapter lessons behind them. That
chapter is Hard for level-1 gifts, so the home's start button opens the gift-level warning and the growth
lesson.

    tools/seed_growth_save.py --game build/dev/app/zephrin --services http://127.0.0.1:PORT DIR

The game itself writes a new player's records first (one short headless run on DIR, which must not exist
or be empty); the script then edits those records in DIR/persistent, claims today's sign-in, marks the
home icons of this stage revealed and the home's news read (DIR/preferences.db), so that nothing opens over
the home and a tap on the start button (about (175,578) of the 405x720 window, once the home has loaded)
opens the warning.

A walk through the whole lesson under Xvfb (the box reveal's length varies, hence the slack):

    zephrin --data-dir DIR --services URL --seconds 82 --screenshot F.png \
        --tap 175,578@9 --tap 202,607@13 --tap 287,355@17 --tap 253,225@21 --tap 125,572@25 \
        --tap 371,44@42 --tap 365,78@46 --tap 371,44@49 --tap 118,355@53 --tap 202,483@58 \
        --tap 202,392@64 --tap 202,605@69

(start, Continue, Gift boxes, the gem box's Open, Open x1 (free), close the reveal, close the box page and
the box list, Upgrade gifts, Upgrade All, Continue, Date.) A shorter --seconds stops at an earlier step.
"""

import argparse
import datetime
import json
import pathlib
import sqlite3
import subprocess
import sys

TUTORIAL_CHAPTERS = ["P001", "P002", "P003"]
NEXT_CHAPTER = "P004"
# The pack the home shows, and its chapter: Hard for level-1 gifts.
HARD_PACK, HARD_CHAPTER = "P004", 6
# Enough experience for player level 9 (the rule of P004's sixth chapter) and not much more.
PLAYER_EXPERIENCE = 1900
# SignInIcon and GiftUpgrade (FunctionEnum values), the home icons a player meets before the sign-in is closed.
REVEALED_ENTRIES = [1, 19]
DONE_LESSONS = ["first-home", "first-match", "first-score", "second-date", "third-date", "gift-upgraded",
                "fourth-date", "lucky-star", "celebrate-P001", "celebrate-P002", "celebrate-P003"]


def load(path: pathlib.Path):
    return json.loads(path.read_text(encoding="utf-8"))


def save(path: pathlib.Path, value) -> None:
    path.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")


def pack_record(records, pack_id):
    for record in records:
        if record.get("Id") == pack_id:
            return record
    record = {"Id": pack_id, "IsUnlocked": True, "IsFirstUnlock": True, "GamePlays": 0,
              "CurrentSubLevel": 1, "CurrentResIndex": -1}
    records.append(record)
    return record


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the game binary")
    parser.add_argument("--services", required=True, help="base address of the local services")
    parser.add_argument("folder", help="the save folder to create")
    args = parser.parse_args()

    folder = pathlib.Path(args.folder)
    if folder.exists() and any(folder.iterdir()):
        print(f"{folder} is not empty", file=sys.stderr)
        return 2
    run = subprocess.run([args.game, "--headless", "--seconds", "8", "--data-dir", str(folder),
                          "--services", args.services], capture_output=True, text=True)
    persistent = folder / "persistent"
    if run.returncode != 0 or not (persistent / "UserGameData").exists():
        print(f"the game did not write a new player's records (exit {run.returncode})", file=sys.stderr)
        print(run.stderr[-2000:], file=sys.stderr)
        return 1

    packs = load(persistent / "LocalUserImagePackGameDatas")
    for pack_id in TUTORIAL_CHAPTERS:
        record = pack_record(packs, pack_id)
        record.update({"IsUnlocked": True, "CurrentSubLevel": 2, "CurrentResIndex": -1})
    pack_record(packs, NEXT_CHAPTER).update({"IsUnlocked": True, "CurrentSubLevel": 1, "CurrentResIndex": -1})
    pack_record(packs, HARD_PACK).update({"CurrentSubLevel": HARD_CHAPTER})
    save(persistent / "LocalUserImagePackGameDatas", packs)

    level = load(persistent / "LocalUserLevelDatas")
    level["totalExp"] = PLAYER_EXPERIENCE
    save(persistent / "LocalUserLevelDatas", level)

    gifts = load(persistent / "LocalUserElementData")
    for gift in gifts:
        gift["Level"] = 1
    save(persistent / "LocalUserElementData", gifts)

    data = load(persistent / "UserGameData")
    onboarding = data.setdefault("onboarding", {})
    done = onboarding.setdefault("CompletedGuides", [])
    done.extend(lesson for lesson in DONE_LESSONS if lesson not in done)
    onboarding["EnteredAnyLevel"] = True
    # The home shows the pack played last.
    if (data.get("imgPackData") or {}).get("PackageId") != HARD_PACK:
        data["imgPackData"] = {"PackageId": HARD_PACK, "Items": None, "Detail": None, "IsUnlocked": True,
                               "IsDownloaded": False, "Cover": None}
    save(persistent / "UserGameData", data)

    # Today's sign-in is claimed and the two home icons of this stage were revealed, so that the home opens
    # neither the sign-in page nor a reveal over the start button.
    sign_in = persistent / "LocalUserSignInDatas"
    if sign_in.exists():
        record = load(sign_in)
        now = datetime.datetime.now(datetime.timezone.utc).isoformat()
        record["SignInRecords"] = [{"SignInDate": now, "Day": 1}]
        save(sign_in, record)
    revealed = onboarding.setdefault("RevealedEntries", [])
    revealed.extend(feature for feature in REVEALED_ENTRIES if feature not in revealed)
    save(persistent / "UserGameData", data)

    # The home's news are read: nothing opens over the home before the start button is tapped.
    config = load(pathlib.Path(__file__).resolve().parent.parent / "content/Json/GameCommonConfig/0.json")
    announcements = [a["AnnouncementId"] for a in config.get("announcementConfig", []) if a.get("AnnouncementId")]
    with sqlite3.connect(folder / "preferences.db") as prefs:
        for announcement in announcements:
            prefs.execute("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, 1, 1)",
                          ("AnnouncementViewed_" + announcement,))

    print(f"seeded {folder}: {', '.join(TUTORIAL_CHAPTERS)} past their first sub-level, {HARD_PACK} at chapter "
          f"{HARD_CHAPTER}, {NEXT_CHAPTER} open, {len(gifts)} gifts at level 1")
    return 0


if __name__ == "__main__":
    sys.exit(main())
