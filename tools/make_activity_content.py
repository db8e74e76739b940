#!/usr/bin/env python3
"""Writes the festival activities into the remote package of content/Packages: five activity records
(label "ActivitySO") and their lines of content/Packages/catalog_remote.json, and the activities' texts
into both locale tables of content/Locales. A resident login-days activity, a played-levels activity in
a long window, and a winter group using its own window with two members, one of them ending in the image
pack P002B. Other lines of the catalogue and the tables are kept as they are. Standard library only; the
same bytes every run."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
HOST = "https://content.zephrin.invalid/packages/"
UNSET = "0001-01-01T00:00:00"


def reward(kind, value, key):
    return {"Type": kind, "Value": str(value), "Key": key, "ImageKey": key}


def level(value, prize, grand=False):
    return {"rewardId": value, "reward": prize, "unlockConfig": {"Id": 0, "Type": 0, "Value": 0},
            "isShow": grand, "isGrandFinal": grand, "accumulateValue": value}


def activity(ident, kind, title, window=(UNSET, UNSET, UNSET, UNSET), levels=(), grand=None, parent=None,
             group=False, use_group_window=False, members=()):
    show_start, start, end, show_end = window
    return {
        "id": ident, "activityVersion": "1", "eventType": kind,
        "unlockConfig": {"Id": 0, "Type": 0, "Value": 0},
        "eventDetail": {"durationDays": 0, "showStartTime": show_start, "startTime": start, "endTime": end,
                        "showEndTime": show_end, "eventDesc": f"Activity.{ident}.Desc",
                        "eventTitle": f"Activity.{ident}.Title", "eventIconUrl": "", "eventBgUrl": ""},
        "levelRewards": list(levels), "levelRewardGroups": [],
        "isHasGrandFinalReward": grand is not None,
        "GrandFinalReward": grand if grand is not None else level(0, reward(0, 0, "")),
        "parentEventGroupId": parent, "isEventGroup": group, "isUseGroupDateTime": use_group_window,
        "subFestivalEventIds": list(members),
    }, title


# ActivityType: Group 0, AccumulateLoginDays 5, AccumulatePlayLevel 10, AccumulateWinSubLevel 15,
# AccumulateOpenbox 17. PrizeType: CURRENCY 1, PROP 2, IMAGEPACK 12.
LONG = ("2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z", "2030-12-31T23:59:59Z", "2031-01-31T23:59:59Z")
WINTER = ("2026-11-24T00:00:00Z", "2026-12-01T00:00:00Z", "2027-02-28T23:59:59Z", "2027-03-07T23:59:59Z")
ACTIVITIES = [
    activity("ACT_LOGIN", 5, (("Faithful Friend", "忠实好友"), ("Log in on 7 days.", "登录 7 天。")),
             levels=[level(1, reward(1, 50, "COIN")), level(3, reward(1, 10, "GEM"))],
             grand=level(7, reward(1, 30, "GEM"), True)),
    activity("ACT_PLAY", 10, (("Level Climber", "闯关达人"), ("Reach level 20.", "到达第 20 关。")), LONG,
             levels=[level(5, reward(1, 100, "COIN")), level(10, reward(2, 1, "GO1"))],
             grand=level(20, reward(1, 50, "GEM"), True)),
    activity("ACT_WINTER", 0, (("Winter Festival", "冬日庆典"), ("Two challenges, one season.", "两项挑战，一个季节。")),
             WINTER, group=True, use_group_window=True, members=("ACT_WINTER_BOX", "ACT_WINTER_PACK")),
    activity("ACT_WINTER_BOX", 17, (("Gift Unwrapper", "拆礼达人"), ("Open 10 boxes.", "开启 10 个宝箱。")),
             WINTER, grand=level(10, reward(1, 500, "COIN"), True), parent="ACT_WINTER"),
    activity("ACT_WINTER_PACK", 15, (("Harbour Memories", "港口回忆"),
                                     ("Win 30 levels for Kaito's second pack.", "赢得 30 关，解锁海斗的第二个图包。")),
             WINTER, grand=level(30, reward(12, 1, "P002B"), True), parent="ACT_WINTER"),
]


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def main():
    packages = os.path.join(ROOT, "Packages")
    bundles, assets = [], []
    for record, _ in ACTIVITIES:
        name = "activity_" + record["id"].lower()
        write_json(os.path.join(packages, name + ".json"), record)
        bundles.append({"name": name, "location": HOST + name + ".json"})
        assets.append({"key": "Activities/" + record["id"], "kind": "record", "labels": ["ActivitySO"],
                       "bundle": name})

    catalog_path = os.path.join(packages, "catalog_remote.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    kept_bundles = [b for b in catalog["bundles"] if not b["name"].startswith("activity_")]
    kept_assets = [a for a in catalog["assets"] if not a["key"].startswith("Activities/")]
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

    for index, locale in enumerate(("en", "zh-Hans")):
        path = os.path.join(ROOT, "Locales", locale + ".json")
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for record, (title, desc) in ACTIVITIES:
            table[f"Activity.{record['id']}.Title"] = title[index]
            table[f"Activity.{record['id']}.Desc"] = desc[index]
        write_json(path, table)


if __name__ == "__main__":
    main()
