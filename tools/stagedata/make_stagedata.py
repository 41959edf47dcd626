#!/usr/bin/env python3
"""Authors the normal stages' wave table and writes it as data/StageData.csv.

    python3 tools/stagedata/make_stagedata.py           # rewrites data/StageData.csv
    python3 tools/stagedata/make_stagedata.py --check   # fails when the committed file is stale
    python3 tools/stagedata/make_stagedata.py --show 3 15   # prints the waves of stage 3-15

No randomness: every number below comes from the tuning tables at the top of this file and a few
plain formulas, so the table only changes when this script does. data/STAGEDATA.md explains the
curves in words.

Table layout: one header line, then one row per stage, title-major (1-1 .. 1-30, 2-1, ...):
    Title,Stage,WaveCount,Map,Div1,Wave1,Div2,Wave2,...,Div30,Wave30
A wave text is a run of {spawn number,count} pairs, spawn number = monster type + level - 1; it is
quoted because it holds commas. Rows with fewer than 30 waves leave the later Div/Wave fields empty,
so every row has the header's width.
"""

import argparse
import math
import os
import sys

TITLES = 9
STAGES = 30
MAX_WAVES = 30
MAX_CELLS = 65          # chunk cells (groups x Div) a wave may use
MAX_MAP = 240

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "StageData.csv")

# Health of one level of each ordinary monster type (the battle multiplies it by the level).
# 140 takes a fixed 300 outside the ranking, competition and tower stages.
HEALTH = {
    10: 120, 20: 500, 30: 1200, 40: 1000, 50: 2000, 60: 6000, 70: 3000, 80: 12000, 90: 4000,
    100: 14000, 110: 20000, 120: 6000, 130: 25000, 140: 300, 150: 40000, 160: 20000,
    170: 300000, 180: 120000, 190: 1500000, 200: 500000, 210: 5000000, 220: 2000000,
    230: 20000000, 240: 8000000, 250: 80000000, 260: 30000000, 270: 300000000,
}

# Which ordinary types each title draws from. A battle only loads the monster models its title
# can use: types 10..150 everywhere, 160..190 in title 6, 160/180/200..230 in title 7,
# 200/220/240..270 in title 8, nothing beyond 10..150 in title 9. 280 and 290 are tower-only.
ROSTER = {
    1: [10, 140, 20, 40, 30, 50],
    2: [20, 40, 30, 50, 70, 90, 60, 120],
    3: [50, 70, 90, 60, 120, 80, 100],
    4: [70, 90, 60, 120, 80, 100, 110, 130],
    5: [60, 120, 80, 100, 110, 130, 150],
    6: [110, 130, 150, 160, 180, 170, 190],
    7: [150, 160, 180, 200, 220, 210, 230],
    8: [200, 220, 240, 260, 250, 270],
    9: [60, 80, 100, 110, 120, 130, 150],
}

# Lowest and highest monster level a title uses.
# Titles 6 to 8 start at level 1 again because their new kinds are far tougher per level.
LEVELS = {1: (1, 3), 2: (1, 4), 3: (1, 5), 4: (2, 6), 5: (2, 8), 6: (1, 8), 7: (1, 9),
          8: (1, 10), 9: (6, 10)}

# Health of the wave's main monster on the first wave of stage 1 and on the last wave of stage 30.
# Each title opens at a third to a half of where the one before ended, then climbs past it.
# Title 9 has only the classic roster, so its ordinary monsters top out at 150 level 10; it is
# made hard by counts, chunking and its boss waves instead.
TARGET_HEALTH = {
    1: (120, 2500), 2: (1200, 16000), 3: (6000, 50000), 4: (20000, 120000),
    5: (60000, 400000), 6: (150000, 1500000), 7: (600000, 8000000),
    8: (3000000, 40000000), 9: (150000, 400000),
}

# Boss waves: the last wave of stages 15 and 30 (the stages the map marks with a boss icon and
# the battle greets with the boss banner). Each entry lists (boss type, level).
BOSSES = {
    (1, 15): [(6000, 1)], (1, 30): [(6010, 1)],
    (2, 15): [(6020, 1)], (2, 30): [(6030, 1)],
    (3, 15): [(6040, 2)], (3, 30): [(6050, 2)],
    (4, 15): [(6060, 2)], (4, 30): [(6070, 2)],
    (5, 15): [(6080, 1)], (5, 30): [(6090, 3)],   # 6080 takes 1 damage a hit: its level stays 1
    (6, 15): [(6100, 1)], (6, 30): [(6110, 1)],
    (7, 15): [(6120, 1)], (7, 30): [(6130, 2)],
    (8, 15): [(6140, 1)], (8, 30): [(6150, 1)],
    (9, 15): [(6090, 10), (6100, 10)], (9, 30): [(6100, 10), (6110, 10)],
}


def iround(x):
    return int(math.floor(x + 0.5))


def wave_count(t, s):
    return min(MAX_WAVES, 10 + 2 * (t - 1) + 2 * ((s - 1) // 10))


def map_id(t, s):
    # Titles 1..8 walk through the 240 maps once; title 9 revisits every eighth one.
    if t <= 8:
        return (t - 1) * STAGES + s
    return 8 * s


def progress(s, w, waves):
    u = (s - 1) / (STAGES - 1)
    v = (w - 1) / (waves - 1) if waves > 1 else 1.0
    return u, v


def target_health(t, u, v):
    lo, hi = TARGET_HEALTH[t]
    x = min(1.0, 0.85 * u + 0.15 * v)
    return lo * (hi / lo) ** x


def pick(t, target, turn, exclude=()):
    """The (type, level) of the title whose health is nearest the target, in log terms; among the
    ones within a factor 1.6 the turn number picks, so neighbouring waves vary their monsters."""
    lo, hi = LEVELS[t]
    options = []
    for kind in ROSTER[t]:
        for level in range(lo, hi + 1):
            options.append((abs(math.log(HEALTH[kind] * level / target)), kind, level))
    options.sort()
    near = [o for o in options if o[0] <= math.log(1.6) and o[1] not in exclude]
    if not near:
        near = [o for o in options if o[1] not in exclude] or options
        near = near[:1]
    _, kind, level = near[turn % len(near)]
    return kind, level


def monster_count(t, u, v):
    n = (6 + 3.5 * (t - 1)) * (1 + 0.7 * u) * (0.7 + 0.6 * v)
    return max(4, min(80, iround(n)))


def split(total, shares):
    """Cuts total into len(shares) parts of at least 1, in proportion to the shares."""
    parts = [max(1, iround(total * sh)) for sh in shares]
    while sum(parts) > total and max(parts) > 1:
        parts[parts.index(max(parts))] -= 1
    while sum(parts) < total:
        parts[parts.index(min(parts))] += 1
    return parts


def wave(t, s, w, waves):
    """The groups [(spawn number, count)] and the chunk count of wave w of stage t-s."""
    u, v = progress(s, w, waves)
    target = target_health(t, u, v)
    total = monster_count(t, u, v)
    last = w == waves
    boss = BOSSES.get((t, s)) if last else None
    if boss:
        total = max(3, total // 2)          # a boss brings a smaller escort

    groups = 1
    if not (t == 1 and s <= 5 and w <= 3):
        groups = 2
    if (t >= 2 and (v >= 0.4 or u >= 0.5)) or t >= 4:
        groups = 3
    heavy = not boss and t >= 2 and (last or (t >= 3 and v >= 0.75) or (t >= 6 and v >= 0.5))
    if boss and t == 1:
        groups = min(groups, 2)

    # Spawn order for a whole group: fodder first, then the main body, then a second kind.
    roles = [("fodder", 1 / 3, 0.40), ("main", 1.0, 0.45), ("flank", 1 / 1.5, 0.15)][:groups]
    if groups == 1:
        roles = [("main", 1.0, 1.0)]
    elif groups == 2:
        roles = [("fodder", 1 / 3, 0.45), ("main", 1.0, 0.55)]
    counts = split(total, [r[2] for r in roles])

    picked = []
    used = set()
    turn = 3 * s + w + 7 * t
    for (name, factor, _), count in zip(roles, counts):
        kind, level = pick(t, target * factor, turn + len(picked), exclude=used)
        used.add(kind)
        picked.append([kind + level - 1, count])
    if heavy:                                   # a few tough ones close the wave, tougher on the last
        kind, level = pick(t, target * (6 if last else 3), turn, exclude=())
        picked.append([kind + level - 1, max(1, total // 10)])

    # Chunking: groups are cut into Div chunks that spawn interleaved; it grows with the title,
    # the stage and the wave, but never leaves a chunk of the main groups empty.
    div = 1 + int(0.5 * (t - 1) + 1.5 * u + 1.0 * v)
    div = min(div, min(c for _, c in picked[:len(roles)]), MAX_CELLS // (len(picked) + len(boss or [])))
    div = max(1, div)

    for kind, level in boss or []:
        picked.append([kind + level - 1, 1])   # one count: it comes in the last chunk, at the end
    merged = []
    for num, count in picked:                   # two roles that chose the same monster share a group
        for g in merged:
            if g[0] == num:
                g[1] += count
                break
        else:
            merged.append([num, count])
    return merged, div


def wave_text(groups):
    return "".join("{%d,%d}" % (num, count) for num, count in groups)


def header():
    cols = ["Title", "Stage", "WaveCount", "Map"]
    for k in range(1, MAX_WAVES + 1):
        cols += ["Div%d" % k, "Wave%d" % k]
    return ",".join(cols)


def row(t, s):
    waves = wave_count(t, s)
    fields = [str(t), str(s), str(waves), str(map_id(t, s))]
    for w in range(1, MAX_WAVES + 1):
        if w <= waves:
            groups, div = wave(t, s, w, waves)
            fields += [str(div), '"%s"' % wave_text(groups)]
        else:
            fields += ["", ""]
    return ",".join(fields)


def table():
    lines = [header()]
    for t in range(1, TITLES + 1):
        for s in range(1, STAGES + 1):
            lines.append(row(t, s))
    return "\n".join(lines) + "\n"


def show(t, s):
    waves = wave_count(t, s)
    print("stage %d-%d: %d waves, map %d" % (t, s, waves, map_id(t, s)))
    for w in range(1, waves + 1):
        groups, div = wave(t, s, w, waves)
        hp = sum(HEALTH.get(n // 10 * 10, 0) * (n % 10 + 1) * c for n, c in groups)
        print("  wave %2d  div %d  %-40s ordinary health %s" % (w, div, wave_text(groups), f"{hp:,}"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="compare with the committed file")
    parser.add_argument("--show", type=int, nargs=2, metavar=("TITLE", "STAGE"))
    args = parser.parse_args()
    if args.show:
        show(*args.show)
        return 0
    text = table()
    if args.check:
        try:
            with open(OUTPUT, encoding="utf-8", newline="") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("data/StageData.csv is stale: run tools/stagedata/make_stagedata.py", file=sys.stderr)
            return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
