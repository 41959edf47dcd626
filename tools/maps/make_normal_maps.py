#!/usr/bin/env python3
"""Authors the normal stage maps that are not drawn by hand and writes them as C++.

    python3 tools/maps/make_normal_maps.py            # rewrites battle/field/maps/NormalMaps.cpp
    python3 tools/maps/make_normal_maps.py --check    # fails when the committed file is stale
    python3 tools/maps/make_normal_maps.py --show 57  # draws one map on the terminal

Every map comes from its own seed ("map-<id>"), so the output only changes when this script
does. The rules each map is built and checked against:
  - one monster path of 12 to 35 field tiles (0..48), each tile next to the one before it
    (up, down, left or right on the 7-column grid), the last one next to the castle;
  - the castle on a field tile that is neither a path tile nor a hero tile;
  - 9 to 21 field hero tiles, each listed once, none on the path, every one touching the path
    (sideways or corner to corner) so the heroes standing there have monsters to hit;
  - the path winds: it turns at least a few times and starts on the rim of the field,
    where the warp gate reads as an entrance, and ends at least three steps from it;
  - a few maps walk a stretch a second time after a loop, like the hand-drawn map 23;
  - no two maps share a layout, nor with the hand-drawn ones.
Path length and hero count are drawn from the same ranges for every id, so the map alone does
not make a later stage harder; the stage's waves do.
"""

import argparse
import os
import random
import sys
import textwrap

COLS = 7
FIELD = 49
BENCH = [57, 58, 59, 60, 61]

# Ids whose maps are drawn by hand in StageMaps.cpp (195 repeats 179).
HAND_DRAWN = {1, 2, 23, 32, 179, 195}
FIRST_ID, LAST_ID = 3, 240

# The single-path layouts drawn by hand, so that no authored map repeats one of them.
HAND_LAYOUTS = [
    ([15, 16, 18, 19, 22, 23, 25, 26, 29, 30, 32, 33], 17,
     [45, 38, 39, 40, 41, 34, 27, 20, 13, 12, 11, 10, 9, 8, 7, 14, 21, 28, 35, 36, 37, 38, 31, 24]),
    ([8, 15, 17, 18, 19, 22, 24, 29, 33, 36, 37, 38, 39, 40], 13,
     [0, 7, 14, 21, 28, 35, 42, 43, 44, 45, 46, 47, 48, 41, 34, 27, 26, 25, 32, 31, 30, 23, 16, 9,
      10, 11, 12]),
    ([8, 9, 10, 11, 12, 15, 19, 22, 24, 25, 26, 29, 36, 37, 38, 39, 40], 48,
     [18, 17, 16, 23, 30, 31, 32, 33, 34, 27, 20, 13, 6, 5, 4, 3, 2, 1, 0, 7, 14, 21, 28, 35, 42,
      43, 44, 45, 46, 47]),
    ([16, 17, 18, 23, 24, 25, 30, 31, 32], 13,
     [7, 8, 9, 10, 11, 12, 19, 26, 33, 40, 39, 38, 37, 36, 29, 22, 15, 8, 9, 10, 11, 12]),
    ([9, 10, 11, 15, 19, 24, 29, 33, 37, 38, 39], 27,
     [21, 22, 23, 16, 17, 18, 25, 32, 31, 30, 23, 16, 17, 18, 25, 26]),
    ([3, 8, 10, 12, 21, 22, 24, 26, 27, 36, 38, 40, 45], 2,
     [1, 0, 7, 14, 15, 16, 17, 18, 19, 20, 13, 6, 5, 4, 11, 18, 25, 32, 39, 46, 47, 48, 41, 34, 33,
      32, 31, 30, 29, 28, 35, 42, 43, 44, 37, 30, 23, 16, 9]),
    ([9, 10, 11, 16, 17, 18, 30, 31, 32, 37, 38, 39], 27,
     [21, 22, 29, 36, 43, 44, 45, 46, 47, 40, 33, 26, 19, 12, 5, 4, 3, 2, 1, 8, 15, 22, 23, 24, 25,
      26]),
    ([8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 22, 26, 29, 30, 31, 32, 33, 36, 37, 38, 39, 40], 25,
     [23, 24]),
    ([16, 17, 18, 23, 24, 25, 30, 31, 32], 12, [8, 15, 22, 29, 36, 37, 38, 39, 40, 33, 26, 19]),
    ([15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 29, 30, 31, 32, 33], 10,
     [9, 8, 7, 14, 21, 28, 35, 36, 37, 38, 39, 40, 41, 34, 27, 20, 13, 12, 11]),
    ([29, 30, 31, 32, 33, 36, 37, 38, 39, 40], 21,
     [15, 16, 17, 18, 19, 20, 27, 26, 25, 24, 23, 22]),
    ([10, 11, 15, 16, 17, 18, 22, 26, 30, 31, 33, 37, 38], 23,
     [40, 41, 34, 27, 20, 19, 12, 5, 4, 3, 2, 9, 8, 7, 14, 21, 28, 29, 36, 43, 44, 45, 46, 39, 32,
      25, 24]),
]

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                      "battle", "field", "maps", "NormalMaps.cpp")


def rc(t):
    return divmod(t, COLS)


def neighbours(t):
    r, c = rc(t)
    out = []
    if r > 0:
        out.append(t - COLS)
    if r < 6:
        out.append(t + COLS)
    if c > 0:
        out.append(t - 1)
    if c < 6:
        out.append(t + 1)
    return out


def ring(t):
    """The up to eight tiles around t."""
    r, c = rc(t)
    out = []
    for dr in (-1, 0, 1):
        for dc in (-1, 0, 1):
            if (dr or dc) and 0 <= r + dr < 7 and 0 <= c + dc < 7:
                out.append((r + dr) * COLS + c + dc)
    return out


def on_rim(t):
    r, c = rc(t)
    return r in (0, 6) or c in (0, 6)


def manhattan(a, b):
    (ra, ca), (rb, cb) = rc(a), rc(b)
    return abs(ra - rb) + abs(ca - cb)


def turns(path):
    count = 0
    for a, b, c in zip(path, path[1:], path[2:]):
        if b - a != c - b:
            count += 1
    return count


def walk(rng, length, straight_bias, hug):
    """A self-avoiding walk of `length` field tiles whose last tile keeps a free neighbour for
    the castle. Depth-first with a random but weighted choice of the next step, so the walk
    can back out of dead ends. Returns None when the search budget runs out."""
    starts = [t for t in range(FIELD) if on_rim(t)]
    start = rng.choice(starts)
    path = [start]
    used = {start}
    budget = [4000]

    def order(cur, prev):
        options = [n for n in neighbours(cur) if n not in used]
        scored = []
        for n in options:
            free = sum(1 for m in neighbours(n) if m not in used)
            score = rng.random()
            if prev is not None and n - cur == cur - prev:
                score += straight_bias
            # Hugging tiles with few free neighbours packs the walk into serpentines.
            score -= hug * free
            scored.append((score, n))
        scored.sort(reverse=True)
        return [n for _, n in scored]

    def step():
        budget[0] -= 1
        if budget[0] < 0:
            return False
        if len(path) == length:
            return any(n not in used for n in neighbours(path[-1]))
        prev = path[-2] if len(path) > 1 else None
        for n in order(path[-1], prev):
            path.append(n)
            used.add(n)
            if step():
                return True
            path.pop()
            used.discard(n)
        return False

    return list(path) if step() else None


def add_second_pass(rng, path):
    """Turns a walk into one that loops back and walks an earlier stretch again: the walk must
    end next to an earlier tile j; the stretch j, j+1, ... is then appended. Returns the longer
    path, or None when the walk does not loop back."""
    last = path[-1]
    joins = [j for j in range(len(path) - 4) if path[j] in neighbours(last)]
    rng.shuffle(joins)
    for j in joins:
        for m in rng.sample(range(2, 6), 4):
            if j + m >= len(path) - 1:
                continue
            longer = path + path[j:j + m + 1]
            if len(longer) > 35:
                continue
            end = longer[-1]
            if any(n not in path for n in neighbours(end)):
                return longer
    return None


def pick_heroes(rng, path, castle):
    on_path = set(path)
    candidates = [t for t in range(FIELD)
                  if t not in on_path and t != castle and any(n in on_path for n in ring(t))]
    if len(candidates) < 9:
        return None
    # Tiles that see more of the path come first; the count is drawn independently of the id.
    def score(t):
        side = sum(1 for n in neighbours(t) if n in on_path)
        corner = sum(1 for n in ring(t) if n in on_path) - side
        return side + 0.5 * corner + rng.random() * 1.5

    candidates.sort(key=score, reverse=True)
    wanted = max(9, min(21, int(round(rng.gauss(13, 2.5)))))
    return sorted(candidates[:min(wanted, len(candidates))])


def author(map_id):
    rng = random.Random("map-%d" % map_id)
    second_pass = rng.random() < 0.08
    for _ in range(200):
        length = rng.randint(12, 35)
        if second_pass:
            length = rng.randint(14, 28)
        straight_bias = rng.uniform(0.0, 0.8)
        hug = rng.uniform(0.0, 0.6)
        path = walk(rng, length, straight_bias, hug)
        if path is None or turns(path) < 3:
            continue
        if second_pass:
            path = add_second_pass(rng, path)
            if path is None:
                continue
        castle_options = [n for n in neighbours(path[-1])
                          if n not in path and manhattan(n, path[0]) >= 3]
        if not castle_options:
            continue
        castle = rng.choice(castle_options)
        heroes = pick_heroes(rng, path, castle)
        if heroes is None:
            continue
        return heroes, castle, path
    raise RuntimeError("no map found for id %d" % map_id)


def problems(heroes, castle, path):
    """Everything a map may get wrong; an empty list for a good one."""
    out = []
    if not 9 <= len(heroes) <= 21:
        out.append("%d field hero tiles" % len(heroes))
    if len(set(heroes)) != len(heroes):
        out.append("a hero tile listed twice")
    if not 12 <= len(path) <= 35:
        out.append("path of %d tiles" % len(path))
    for t in heroes + path + [castle]:
        if not 0 <= t < FIELD:
            out.append("tile %d off the field" % t)
    for a, b in zip(path, path[1:]):
        if b not in neighbours(a):
            out.append("%d -> %d is no step" % (a, b))
    if path and castle not in neighbours(path[-1]):
        out.append("path ends away from the castle")
    if castle in path or castle in heroes or set(heroes) & set(path):
        out.append("hero, path and castle tiles overlap")
    return out


def layout_key(heroes, castle, path):
    return (tuple(sorted(heroes)), castle, tuple(path))


def author_all():
    maps = {}
    seen = {layout_key(*m) for m in HAND_LAYOUTS}
    for map_id in range(FIRST_ID, LAST_ID + 1):
        if map_id in HAND_DRAWN:
            continue
        heroes, castle, path = author(map_id)
        bad = problems(heroes, castle, path)
        if bad:
            raise RuntimeError("map %d: %s" % (map_id, ", ".join(bad)))
        key = layout_key(heroes, castle, path)
        if key in seen:
            raise RuntimeError("map %d repeats a layout" % map_id)
        seen.add(key)
        maps[map_id] = (heroes, castle, path)
    return maps


def render_cpp(maps):
    lines = [
        "// Generated by tools/maps/make_normal_maps.py; edit the script, not this file.",
        "// The normal stage maps that are not drawn by hand: hero tiles (field, then the bench),",
        "// castle tile and the monster path in walking order.",
        "",
        "#include \"battle/field/maps/NormalMaps.h\"",
        "",
        "void appendAuthoredNormalMaps(std::vector<MapRecord>& maps) {",
        "    maps.reserve(maps.size() + %d);" % len(maps),
    ]
    for map_id, (heroes, castle, path) in sorted(maps.items()):
        hero_text = ", ".join(str(t) for t in heroes + BENCH)
        path_text = ", ".join(str(t) for t in path)
        record = "maps.push_back({%d, {%s}, %d, {{%s}}});" % (map_id, hero_text, castle, path_text)
        lines.extend(textwrap.wrap(record, width=100, initial_indent=" " * 4,
                                   subsequent_indent=" " * 8, break_on_hyphens=False))
    lines.append("}")
    return "\n".join(lines) + "\n"


def draw(map_id, heroes, castle, path):
    cells = ["  ."] * FIELD
    for t in heroes:
        cells[t] = "  H"
    cells[castle] = "  C"
    for i, t in enumerate(path):
        cells[t] = "%3d" % i
    print("map %d: %d hero tiles, path of %d, castle %d" % (map_id, len(heroes), len(path), castle))
    for r in range(7):
        print("".join(cells[r * COLS:(r + 1) * COLS]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="compare with the committed file")
    parser.add_argument("--show", type=int, metavar="ID", help="draw one authored map")
    args = parser.parse_args()

    maps = author_all()
    if args.show is not None:
        if args.show not in maps:
            sys.exit("map %d is not an authored map" % args.show)
        draw(args.show, *maps[args.show])
        return
    text = render_cpp(maps)
    if args.check:
        try:
            with open(OUTPUT, encoding="utf-8") as f:
                current = f.read()
        except OSError as e:
            sys.exit("cannot read %s: %s" % (OUTPUT, e))
        if current != text:
            sys.exit("%s is stale; run %s" % (os.path.normpath(OUTPUT), sys.argv[0]))
        print("up to date: %d maps" % len(maps))
        return
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote %d maps to %s" % (len(maps), os.path.normpath(OUTPUT)))


if __name__ == "__main__":
    main()
