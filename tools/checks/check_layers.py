#!/usr/bin/env python3
"""The layers point one way: a check over the `#include "..."` lines of the sources.

    engine/    may include engine/ only
    platform/  may include engine/ and platform/
    frontend/  may include engine/ and frontend/
    core/      may include engine/, platform/ and core/ (never battle/ or lobby/)
    battle/, lobby/  may include engine/, platform/, core/, battle/ and lobby/ (never frontend/)
    app/, tests/, bench/  anything

Inside the engine, its folders may not include each other in a cycle (a folder that needs
another one's headers sits above it).

    tools/checks/check_layers.py [--root DIR] [--self-test]
"""
import os
import re
import sys

import checkkit

TOP = ["engine", "platform", "frontend", "core", "battle", "lobby", "app", "tests", "bench"]
ALLOWED = {
    "engine": {"engine"},
    "platform": {"engine", "platform"},
    "frontend": {"engine", "frontend"},
    "core": {"engine", "platform", "core"},
    "battle": {"engine", "platform", "core", "battle", "lobby"},
    "lobby": {"engine", "platform", "core", "battle", "lobby"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def includes(root):
    """[(file, line number, included path)] for every quoted include of a layered folder."""
    out = []
    for top in ALLOWED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            out.append((rel, number, m.group(1)))
    return out


def engine_cycles(edges):
    """Cycles among engine folders, each as a list of folder names."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    cycles, seen = [], set()
    for start in sorted(graph):
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in sorted(graph.get(node, ())):
                if nxt == start:
                    key = frozenset(path)
                    if key not in seen:
                        seen.add(key)
                        cycles.append(path + [start])
                elif nxt not in path and nxt > start:
                    stack.append((nxt, path + [nxt]))
    return cycles


def check(root):
    problems = []
    engine_edges = {}
    for rel, number, target in includes(root):
        layer = rel.split("/")[0]
        first = target.split("/")[0]
        if first not in TOP:
            continue  # a file beside the includer, or a third-party header
        if first not in ALLOWED[layer]:
            problems.append(
                '%s:%d: includes "%s": %s/ may include only %s/.\n'
                "  Fix: move what it needs into a layer %s/ may use, or have the upper layer pass it down."
                % (rel, number, target, layer, "/, ".join(sorted(ALLOWED[layer])), layer))
        if layer == "engine" and first == "engine":
            parts_from, parts_to = rel.split("/"), target.split("/")
            if len(parts_from) > 2 and len(parts_to) > 2 and parts_from[1] != parts_to[1]:
                engine_edges.setdefault((parts_from[1], parts_to[1]), "%s:%d" % (rel, number))
    for cycle in engine_cycles(engine_edges):
        where = ", ".join("%s -> %s (%s)" % (a, b, engine_edges[(a, b)]) for a, b in zip(cycle, cycle[1:]))
        problems.append(
            "engine folders include each other in a cycle: %s.\n"
            "  Fix: decide which folder sits above the other and move or invert the include that points up."
            % where)
    return problems


def self_test():
    good = {
        "engine/core/Math.h": "#pragma once\n",
        "engine/scene/World.h": '#include "engine/core/Math.h"\n#include <vector>\n',
        "platform/save/Store.h": '#include "platform/save/Detail.h"\n',
        "core/Singleton.h": '#include "engine/scene/World.h"\n#include "platform/save/Store.h"\n',
        "battle/field/GameScene.h": '#include "core/Singleton.h"\n#include "Local.h"\n',
        "frontend/Window.h": '#include "engine/scene/World.h"\n',
        "app/main.cpp": '#include "frontend/Window.h"\n#include "battle/field/GameScene.h"\n',
    }
    cases = [
        ("a sound tree passes", {}, []),
        ("the engine including the game", {"engine/scene/Bad.cpp": '#include "battle/field/GameScene.h"\n'},
         ['engine/scene/Bad.cpp:1: includes "battle/field/GameScene.h"']),
        ("the engine including the platform", {"engine/core/Bad.h": '#include "platform/save/Store.h"\n'},
         ["engine/ may include only engine/"]),
        ("the platform including the game", {"platform/save/Bad.cpp": '#include "core/Singleton.h"\n'},
         ["platform/ may include only engine/, platform/"]),
        ("core including the battle", {"core/Bad.cpp": '#include "battle/field/GameScene.h"\n'},
         ["core/ may include only"]),
        ("the game including the front end", {"battle/field/Bad.cpp": '#include "frontend/Window.h"\n'},
         ['includes "frontend/Window.h"']),
        ("an engine folder cycle", {"engine/core/Back.cpp": '#include "engine/scene/World.h"\n'},
         ["engine folders include each other in a cycle: core -> scene"]),
    ]
    return checkkit.run_self_test(check, good, cases)


if __name__ == "__main__":
    sys.exit(checkkit.main(__doc__, check, self_test, "layers", "every include points down"))
