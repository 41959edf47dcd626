#!/usr/bin/env python3
"""Every method of a scene controller is defined in the folder its header section names.

A scene controller (GameScene, MainScene) is one class spread over many files. Its header keeps
the methods in sections, one per feature folder; the title line of a section ends with the folder
(or file) that holds their code, in parentheses:

    // ---- heroes: purchase, placement, badges (battle/field/heroes) ----------

A section may name several folders, separated by commas. This check reads the sections, finds
every definition `Class::method(` at the start of a line in the game's sources, and fails when a
definition lives outside the folders of the section that declares it.

    tools/checks/check_controller_sections.py [--root DIR] [--self-test]
"""
import os
import re
import sys

import checkkit

# (header, class) of every scene controller; a header that does not exist yet is skipped.
CONTROLLERS = [
    ("battle/field/GameScene.h", "GameScene"),
    ("lobby/shell/MainScene.h", "MainScene"),
]
SOURCE_DIRS = ["core", "battle", "lobby"]

SECTION = re.compile(r"^\s*// ---- (.*?)\s*-*\s*$")
DECLARED = re.compile(r"(?<![\w~:])(~?[A-Za-z_]\w*)\s*\(")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def section_folders(title):
    groups = re.findall(r"\(([^()]*)\)", title)
    if not groups:
        return []
    return [p.strip().rstrip("/") for p in groups[-1].split(",") if "/" in p]


def read_sections(header_text, cls):
    """[(title, folders, set of names)] of the class's sections, in order."""
    m = re.search(r"^(class|struct)\s+%s\b[^;{]*\{" % re.escape(cls), header_text, re.M)
    if not m:
        return None
    sections = []
    current = None
    depth = 1
    for line in header_text[m.end():].split("\n"):
        s = SECTION.match(line)
        if s and depth == 1:
            current = (s.group(1), section_folders(s.group(1)), set())
            sections.append(current)
            continue
        code = strip_comments(line)
        if current is not None and depth >= 1:
            current[2].update(DECLARED.findall(code))
        depth += code.count("{") - code.count("}")
        if depth <= 0:
            break
    return sections


def find_definitions(root, cls):
    """[(relative path, line number, method name)] of the class's out-of-line definitions."""
    # A definition starts its line: an optional return type (words, ::, <>, *, &), then Class::name(.
    pattern = re.compile(r"^(?:[\w:<>,*&]+[\s*&]+)*(?<![\w:])%s::(~?[A-Za-z_]\w*)\s*\(" % re.escape(cls))
    out = []
    for d in SOURCE_DIRS:
        base = os.path.join(root, d)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".cpp", ".cc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = pattern.match(line)
                        if m:
                            out.append((rel, number, m.group(1)))
    return out


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def check(root):
    problems = []
    for header, cls in CONTROLLERS:
        header_path = os.path.join(root, header)
        if not os.path.exists(header_path):
            continue
        with open(header_path, encoding="utf-8") as f:
            sections = read_sections(f.read(), cls)
        if sections is None:
            problems.append("%s: no class %s found" % (header, cls))
            continue
        for title, folders, _ in sections:
            if not folders and _:
                problems.append(
                    '%s: the section "%s" declares methods but names no folder.\n'
                    "  Fix: end its title with the folder that holds their code, e.g. (battle/field/xyz)."
                    % (header, title))
        for rel, number, method in find_definitions(root, cls):
            declaring = [(t, fs) for t, fs, names in sections if method in names]
            where = "%s:%d: %s::%s" % (rel, number, cls, method)
            folder = os.path.dirname(rel)
            home = [t for t, fs, _ in sections if any(inside(rel, f) for f in fs)]
            if not declaring:
                hint = ('the section "%s" of %s' % (home[0], header)) if home else \
                    ("a new section of %s for %s (a line `    // ---- what it holds (%s) ----`)"
                     % (header, folder, folder))
                problems.append(
                    "%s is defined here, but %s declares it in no section.\n"
                    "  Fix: declare it in %s." % (where, header, hint))
                continue
            if any(inside(rel, f) for _, fs in declaring for f in fs):
                continue
            t, fs = declaring[0]
            if home:
                fix = ('move its declaration in %s into the section "%s", or move the definition into %s.'
                       % (header, home[0], " or ".join(fs) or "the section's folder"))
            else:
                fix = ("no section of %s names %s: add one (a line `    // ---- what it holds (%s) ----`) "
                       "and move the declaration there, or move the definition into %s."
                       % (header, folder, folder, " or ".join(fs) or "the section's folder"))
            problems.append(
                '%s is defined here, but %s declares it in the section "%s", whose code lives in %s.\n'
                "  Fix: %s" % (where, header, t, ", ".join(fs) or "no folder", fix))
    return problems


def self_test():
    header = """#pragma once
class GameScene {
public:
    // ---- frame (battle/field/frame) ----
    void start();
    // ---- heroes (battle/field/heroes, battle/combat/heroes) ----
    void HeroBuy(int n);
private:
    void HeroHelper();
public:
    // ---- containers (fields only) ----
    int Sizes[3]{};
    // ---- steps of features that are built later (battle/field/PendingSteps.cpp) ----
    void Later();
};
"""
    files = {
        "battle/field/GameScene.h": header,
        "battle/field/frame/Frame.cpp": "void GameScene::start() {\n    GameScene::Later();\n}\n"
                                        "GameScene* Find() { return GameScene::Of(); }\n",
        "battle/field/heroes/Buy.cpp": "void GameScene::HeroBuy(int) {}\n",
        "battle/combat/heroes/Help.cpp": "void GameScene::HeroHelper() {}\n",
        "battle/field/PendingSteps.cpp": "void GameScene::Later() {}\n",
    }

    cases = [
        ("a sound layout passes", {}, []),
        ("a built step left in the pending section",
         {"battle/field/PendingSteps.cpp": "", "battle/field/heroes/Later.cpp": "void GameScene::Later() {}\n"},
         ['declares it in the section "steps of features that are built later', 'into the section "heroes']),
        ("a method in a folder no section names",
         {"battle/field/heroes/Buy.cpp": "", "battle/results/Buy.cpp": "void GameScene::HeroBuy(int) {}\n"},
         ["no section of battle/field/GameScene.h names battle/results"]),
        ("a definition never declared", {"battle/field/heroes/New.cpp": "int GameScene::Fresh() { return 1; }\n"},
         ['declares it in no section', 'in the section "heroes']),
    ]
    return checkkit.run_self_test(check, files, cases)


if __name__ == "__main__":
    sys.exit(checkkit.main(__doc__, check, self_test, "controller sections", "every method is defined in the folder of its section"))
