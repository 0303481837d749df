#!/usr/bin/env python3
"""Writes the long rows of the sample title data: the stage, gold-reward and gold-price ladders of
data/title/balance_main_growth.json. The other sample documents are kept by hand."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "title")
STAGES = 41          # two worlds of 20 stages and the end point of the last pair
SCROLL_CHANCE = "0.002"  # an enchant scroll about every 500 kills, once the enchant screen opens


def scroll_rank(stage):
    """The enchant-scroll rank a stage drops: none before stage 11, then X, Y and Z by tens."""
    return "" if stage < 11 else "XYZ"[min((stage - 11) // 10, 2)]
PRICE_TIERS = 80


def large(value):
    """A large value as the documents write it: plain digits while short, else mantissa e+exponent."""
    digits = str(value)
    if len(digits) <= 9:
        return digits, "0"
    # Three significant digits, the exponent in the value text, the rest in MultiValue.
    exponent = len(digits) - 1
    mantissa = digits[0] + "." + digits[1:3]
    return f"{mantissa}e+{exponent - 2}", "2"


def stage_rows():
    rows = []
    for n in range(1, STAGES + 1):
        hp, multi = large(int(100 * 1.5 ** (n - 1)))
        row = {"Id": str(n), "RegionId": str((n - 1) // 20 + 1), "Size": "1", "Hp": hp, "MultiValue": multi,
               "RewardTier": str(n), "FarmItem": "WEAPON", "FarmItemIndex": str(min(1 + (n - 1) // 5, 8)),
               "FarmChance": "0.01", "ScrollRank": scroll_rank(n), "ScrollCount": "1" if scroll_rank(n) else "0",
               "ScrollChance": SCROLL_CHANCE if scroll_rank(n) else "0",
               "EStoneCount": "1" if n >= 10 else "0", "EStoneChance": "0.005" if n >= 10 else "0"}
        rows.append(row)
    return rows


def gold_rows(count, base, growth):
    rows = []
    for t in range(1, count + 1):
        value, multi = large(int(base * growth ** (t - 1)))
        rows.append({"Tier": str(t), "Value": value, "MultiValue": multi})
    return rows


def dump(path, document):
    """One row per line, members in order, so that the file stays readable and diffs stay small."""
    lines = ["{"]
    members = list(document.items())
    for i, (name, rows) in enumerate(members):
        lines.append(f'  "{name}": [')
        for j, row in enumerate(rows):
            lines.append("    " + json.dumps(row, ensure_ascii=False) + ("," if j + 1 < len(rows) else ""))
        lines.append("  ]" + ("," if i + 1 < len(members) else ""))
    lines.append("}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    path = os.path.join(ROOT, "balance_main_growth.json")
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    document["StageInfo"] = stage_rows()
    document["RewardGoldInfo"] = gold_rows(STAGES, 10, 1.2)
    document["RequiredGoldInfo"] = gold_rows(PRICE_TIERS, 50, 1.35)
    order = ["StageInfo", "RewardGoldInfo", "RequiredGoldInfo", "UpgradeInfo", "AdditionalUpgradeInfo",
             "BasicAttackUpgradeValueInfo"]
    dump(path, {k: document[k] for k in order if k in document})


if __name__ == "__main__":
    main()
