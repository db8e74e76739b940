#!/usr/bin/env python3
"""Writes the business event's content into the remote package of content/Packages: the entry record
"E001" (the roles P001 to P004 on offer), one event record per role ("E001_P001" ...), one dialogue
record per role ("D_P001" ...) with its five scenes, the entry's two pictures and the scenes' music,
and their lines of content/Packages/catalog_remote.json. The scenes' pictures are the roles' own
(tools/make_role_content.py). The texts' keys go into both locale tables of content/Locales.
Standard library only; the same bytes every run."""
import json
import math
import os
import shutil
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
HOST = "https://content.zephrin.invalid/packages/"
ENTRY = "E001"
MUSIC_KEY = "Events/Audio/E001_Theme"
MUSIC_SOURCE = "Audio/Bgm/HomeSceneBgmClips_1.ogg"  # the scenes' music is a copy of a home track

# RoleDialogueScene: BizEventStart 2, BizEventComplete 3, BizEventDayComplete 6.
START, COMPLETE, DAY = 2, 3, 6

# role -> (name, colours, its place and pastime in both languages, illustration seen mid-scene)
ROLES = {
    "P001": ("Mira", ((0xFF, 0x8F, 0xB8), (0xB4, 0x4C, 0xFF)), ("Willow Lane Garden", "柳巷花园"),
             ("the roses", "玫瑰"), "I2"),
    "P002": ("Kaito", ((0x7C, 0xC8, 0xFF), (0x3A, 0x5C, 0xD0)), ("the Old Harbour", "老港口"),
             ("my letters", "我的信"), "I2"),
    "P003": ("Lune", ((0xB6, 0xF0, 0xC8), (0x2A, 0x9C, 0x78)), ("the Neon District", "霓虹街区"),
             ("the late cafés", "深夜咖啡馆"), "I2"),
    "P004": ("Rosa", ((0xFF, 0xB3, 0x8A), (0xD9, 0x4C, 0x75)), ("the Grand Theatre", "大剧院"),
             ("rehearsals", "排练"), "I3"),
}

# Each scene's lines: (English, Chinese) templates over {name}, {place} and {pastime}.
LINES = {
    "Start": [
        ("Oh! You found me at {place}. I was hoping you would.", "哎呀！你在{place}找到我了，我正盼着你来呢。"),
        ("For the next seven days, would you keep me company?", "接下来的七天，你愿意陪着我吗？"),
        ("Look, I dressed up a little. It is a special week, after all.", "你看，我特意打扮了一下，毕竟是特别的一周嘛。"),
        ("Finish each day's tasks and I'll have a gift waiting for you.", "完成每天的任务，我都会准备一份礼物等你。"),
    ],
    "Day0": [
        ("The first day is done already? You're quick!", "第一天就完成啦？你真快！"),
        ("I told everyone about you while we were busy with {pastime}.", "忙着{pastime}的时候，我跟大家都说起了你。"),
        ("Here, take this. Same time tomorrow?", "给，收下吧。明天老时间见？"),
    ],
    "Day1": [
        ("Two days together. It feels like much longer, in a good way.", "一起度过两天了，感觉像过了很久，是好的那种。"),
        ("Do you want to hear a secret about {pastime}?", "想听一个关于{pastime}的小秘密吗？"),
        ("...Maybe tomorrow. Thank you for today.", "……还是明天再说吧。谢谢你今天的陪伴。"),
    ],
    "Day2": [
        ("Three days! You really keep your promises.", "三天了！你真的说到做到。"),
        ("So, the secret: {pastime} were always better with someone to share them.", "那个秘密就是：{pastime}，有人分享才更美好。"),
        ("I'm glad that someone is you.", "我很高兴，那个人是你。"),
    ],
    "Complete": [
        ("Seven days... they went by so fast.", "七天……过得好快啊。"),
        ("Thank you for spending them with me at {place}.", "谢谢你在{place}陪我度过这些日子。"),
        ("I saved the <b>best</b> photo for last. It's yours.", "我把<b>最好</b>的那张照片留到了最后，送给你。"),
    ],
}

# (scene key, kind, order, description)
SCENES = [("Start", START, -1, "The opening of the event"), ("Day0", DAY, 0, "After the first day's grand task"),
          ("Day1", DAY, 1, "After the second day's grand task"), ("Day2", DAY, 2, "After the third day's grand task"),
          ("Complete", COMPLETE, -1, "After the event's grand reward")]

TEXTS = {
    "BizEvent.E001.Title": ("Seven Days of Gifts", "七日礼物季"),
    "BizEvent.E001.Desc": ("Choose a friend and spend seven days of gifts together.", "选择一位好友，一起度过七天的礼物时光。"),
    "BizEvent.ChooseRole": ("Tap a friend to choose", "点击选择一位好友"),
    "BizEvent.Enter": ("Enter", "进入"),
    "BizEvent.DaysSoon": ("Your days with your friend begin here. The day tasks open soon.",
                          "和好友的七天从这里开始，每日任务即将开放。"),
    "BizEvent.Task.Login": ("Log in {0} time", "登录{0}次"),
    "BizEvent.Task.Eliminate": ("Match {0} gifts", "消除{0}个礼物"),
    "BizEvent.Task.PassLevel": ("Win {0} level", "通关{0}次"),
    "BizEvent.Task.Stage": ("Finish the day's tasks", "完成当天的全部任务"),
    "BizEvent.Task.Grand": ("Complete every day", "完成每一天"),
    "BizEvent.GrandReward": ("Final gift", "终极礼物"),
    "BizEvent.EndsIn": ("Ends in", "剩余时间"),
    "TaskDays": ("Day {0}", "第{0}天"),
    "BizEventDayLocked": ("Finish the day before to open this day", "完成前一天的任务后开放"),
    "BizEventDayOpensTomorrow": ("This day opens tomorrow", "明天开放"),
    "ImagePackMainUnlock": ("{0}'s image pack unlocked", "{0}的图包已解锁"),
}

# The event's days: three days to play within its seven, each with three tasks a new player meets
# and the stage task over them (the day's main reward).
DAY_COUNT = 7
PLAY_DAYS = 3
# day -> [(rewardId, action kind, target, text, (prize type, key, value))]
DAY_TASKS = [
    [(1, "Login", 1, "BizEvent.Task.Login", (1, "COIN", "50")),
     (2, "Eliminate", 30, "BizEvent.Task.Eliminate", (2, "GO1", "1")),
     (3, "PassLevel", 1, "BizEvent.Task.PassLevel", (1, "GEM", "5"))],
    [(1, "Login", 1, "BizEvent.Task.Login", (1, "COIN", "80")),
     (2, "Eliminate", 60, "BizEvent.Task.Eliminate", (2, "SHUFFLE", "1")),
     (3, "PassLevel", 2, "BizEvent.Task.PassLevel", (1, "GEM", "8"))],
    [(1, "Login", 1, "BizEvent.Task.Login", (1, "COIN", "100")),
     (2, "Eliminate", 90, "BizEvent.Task.Eliminate", (2, "GO3", "1")),
     (3, "PassLevel", 3, "BizEvent.Task.PassLevel", (1, "GEM", "10"))],
]
STAGE_REWARDS = [(1, "GEM", "10"), (1, "COIN", "200"), (1, "GEM", "20")]
# role -> the grand reward: an illustration (16) or a photo (15) of the role
GRAND = {"P001": (16, "P001-I3"), "P002": (15, "P002-S2"), "P003": (15, "P003-S2"), "P004": (16, "P004-I4")}


def prize(kind, key, value):
    return {"Type": kind, "Value": value, "Key": key, "ImageKey": key}


def rule(rule_id, kind, key, value, desc):
    r = {"Id": rule_id, "Type": kind, "Value": value, "UnlockDesc": desc}
    if key:
        r["Key"] = key
    return r


def days():
    groups = []
    for day in range(PLAY_DAYS):
        tasks = [{"rewardId": rid, "reward": prize(*reward), "unlockConfig": rule(60000 + day * 10 + rid, 15, kind,
                                                                                   target, text),
                  "isShow": False, "isGrandFinal": False, "accumulateValue": 0}
                 for rid, kind, target, text, reward in DAY_TASKS[day]]
        tasks.append({"rewardId": 4, "reward": prize(*STAGE_REWARDS[day]),
                      "unlockConfig": rule(60000 + day * 10 + 4, 20, "", 0, "BizEvent.Task.Stage"),
                      "isShow": True, "isGrandFinal": True, "accumulateValue": 0})
        groups.append({"sort": day, "levelRewards": tasks})
    return groups


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def png(w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(int(max(0, min(255, round(c)))) for c in pixel(x + 0.5, y + 0.5))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def entry_background(x, y, w=240, h=426):
    """A dusk sky over the four roles' colours, with drifting gift ribbons and sparkles."""
    top, low = (0x3A, 0x22, 0x6E), (0xFF, 0x9E, 0xC4)
    c = mix(top, low, (y / h) ** 1.3)
    ribbon = abs(math.sin((x + y * 0.6) / 23.0)) ** 24
    c = mix(c, (255, 236, 250), ribbon * 0.35)
    for sx, sy, r in ((40, 60, 3.0), (180, 90, 2.2), (120, 30, 1.8), (210, 200, 2.5), (30, 250, 2.0), (150, 160, 1.6)):
        d = math.hypot(x - sx, y - sy)
        c = mix(c, (255, 255, 255), max(0.0, 1.0 - d / r))
    return c


def entry_icon(x, y, w=96, h=96):
    """A wrapped gift on the event's pink."""
    c = mix((0xFF, 0x8F, 0xB8), (0xB4, 0x4C, 0xFF), math.hypot(x - w / 2, y - h / 2) / w)
    box = max(abs(x - w / 2) - 26, abs(y - h * 0.58) - 22) < 0
    lid = max(abs(x - w / 2) - 30, abs(y - h * 0.36) - 7) < 0
    if box or lid:
        c = (0xFF, 0xD2, 0x3F)
    if (box or lid) and abs(x - w / 2) < 5:
        c = (0xD9, 0x4C, 0x75)
    return c


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def record_text(record):
    return (json.dumps(record, indent=2, ensure_ascii=False) + "\n").encode()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    packages = os.path.join(root, "Packages")
    bundles, assets = [], []  # our lines of the remote catalogue, in order
    texts = dict(TEXTS)

    def asset(key, kind, label, file, data, deps=()):
        write(os.path.join(packages, file), data)
        name = os.path.splitext(file)[0]
        bundles.append({"name": name, "location": HOST + file})
        line = {"key": key, "kind": kind, "labels": [label] if label else [], "bundle": name}
        if deps:
            line["dependencies"] = list(deps)
        assets.append(line)

    # The pictures and the music first: the records depend on them.
    asset("Events/E001/Background", "sprite", "", "event_e001_background.png", png(240, 426, entry_background))
    asset("Events/E001/Icon", "sprite", "", "event_e001_icon.png", png(96, 96, entry_icon))
    with open(os.path.join(root, MUSIC_SOURCE), "rb") as f:
        asset(MUSIC_KEY, "audio", "", "event_e001_theme.ogg", f.read())

    roles = []
    for role, (name, _colours, place, pastime, changed) in ROLES.items():
        dialogue_id = f"D_{role}"
        event_id = f"{ENTRY}_{role}"
        illustration = f"Roles/Illustrations/{role}_I1"
        background = f"Roles/Backgrounds/{role}_I1"
        scenes = []
        for scene_key, kind, order, desc in SCENES:
            groups = []
            for n, (en, zh) in enumerate(LINES[scene_key]):
                key = f"Dialogue.{dialogue_id}.{scene_key}.{n + 1}"
                texts[key] = (en.format(place=place[0], pastime=pastime[0], name=name),
                              zh.format(place=place[1], pastime=pastime[1], name=name))
                group = {"sentences": key, "RoleIllustration": "", "Background": ""}
                if scene_key == "Start" and n == 2:  # the role changes clothes and place mid-scene
                    group["RoleIllustration"] = f"Roles/Illustrations/{role}_{changed}"
                    group["Background"] = f"Roles/Backgrounds/{role}_{changed}"
                groups.append(group)
            scenes.append({"SceneDesc": desc, "IsOnce": True, "sceneType": kind, "RoleIllustration": illustration,
                           "Background": background, "Avatar": f"Roles/Avatars/{role}", "BGM": MUSIC_KEY,
                           "sentenceGroups": groups, "Order": order})
        dialogue = {"Id": dialogue_id, "Name": name, "Description": f"{name}'s seven days",
                    "Avatar": f"Roles/Avatars/{role}", "SceneDialogues": scenes}
        asset(f"Events/Dialogues/{dialogue_id}", "record", "DialogueRole", f"event_dialogue_{role.lower()}.json",
              record_text(dialogue), [MUSIC_KEY])

        texts[f"BizEvent.{event_id}.Title"] = (f"Seven Days with {name}", f"与{name}的七天")
        texts[f"BizEvent.{event_id}.Desc"] = (f"Spend a week with {name} at {place[0]}: a gift every day.",
                                             f"在{place[1]}陪{name}度过一周：每天都有礼物。")
        texts[f"BizEvent.{ENTRY}.{role}.Tag"] = (f"Days at {place[0]}", f"{place[1]}的日子")
        grand_kind, grand_key = GRAND[role]
        event = {"id": event_id, "version": "1", "bizEventType": 0,
                 "unlockDetail": {"Id": 0, "Type": 0, "Value": 0},
                 "durationDays": DAY_COUNT,
                 "eventDesc": f"BizEvent.{event_id}.Desc", "eventTitle": f"BizEvent.{event_id}.Title",
                 "eventIconUrl": f"Roles/Illustrations/{role}_I1_icon", "eventBgUrl": background,
                 "dayRewardGroups": days(), "isGrandFinalReward": True,
                 "grandFinalReward": {"rewardId": 100, "reward": prize(grand_kind, grand_key, "1"),
                                      "unlockConfig": rule(60100, 20, "", 0, "BizEvent.Task.Grand"),
                                      "isShow": True, "isGrandFinal": True, "accumulateValue": 0},
                 "rewardsImageConfigs": [{"rewardIcon": f"Roles/Illustrations/{role}_I2_icon"},
                                         {"rewardIcon": "Icon/Gift"}, {"rewardIcon": "Icon/Trophy"}],
                 "dialogueId": dialogue_id}
        asset(f"Events/BizEvents/{event_id}", "record", "BizEventSO", f"event_{event_id.lower()}.json",
              record_text(event))
        roles.append({"id": role, "DownloadStage": 2, "RoleIllustration": illustration,
                      "RoleName": f"Role.{role}.Name", "RoleTag": f"BizEvent.{ENTRY}.{role}.Tag",
                      "BizEventId": event_id, "RoleSprite": f"Roles/Avatars/{role}"})
    entry = {"id": ENTRY, "version": "1", "durationDays": 14, "eventDesc": f"BizEvent.{ENTRY}.Desc",
             "eventTitle": f"BizEvent.{ENTRY}.Title", "eventIconUrl": "Events/E001/Icon",
             "eventBgUrl": "Events/E001/Background", "roles": roles}
    asset(f"Events/BizEventEnters/{ENTRY}", "record", "BizEventEnterSO", f"event_enter_{ENTRY.lower()}.json",
          record_text(entry), ["Events/E001/Icon", "Events/E001/Background"])

    # The remote catalogue: our lines replaced, the others kept as they stand.
    catalog_path = os.path.join(packages, "catalog_remote.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    ours = {b["name"] for b in bundles}
    kept_bundles = [b for b in catalog["bundles"] if b["name"] not in ours and not b["name"].startswith("event_")]
    kept_assets = [a for a in catalog["assets"] if not a["key"].startswith("Events/")]
    lines = ['{', f'  "id": {json.dumps(catalog["id"])},', '  "bundles": [']
    all_bundles = kept_bundles + bundles
    lines += ["    " + json.dumps(b, ensure_ascii=False) + ("," if i + 1 < len(all_bundles) else "")
              for i, b in enumerate(all_bundles)]
    lines += ['  ],', '  "assets": [']
    all_assets = kept_assets + assets
    lines += ["    " + json.dumps(a, ensure_ascii=False) + ("," if i + 1 < len(all_assets) else "")
              for i, a in enumerate(all_assets)]
    lines += ['  ]', '}', '']
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))

    # Both locale tables: our keys set, every other key kept in its place.
    for index, locale in enumerate(("en", "zh-Hans")):
        path = os.path.join(root, "Locales", locale + ".json")
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for key, pair in texts.items():
            table[key] = pair[index]
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(table, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
