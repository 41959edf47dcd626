#!/usr/bin/env python3
"""Test files are named one way and include the shared fixtures one way.

- Every test source under tests/ ends in "Tests.cpp" (FieldTests.cpp, SaveStoreTests.cpp).
- A header that lives under tests/ (a fixture, tests/support/...) is included by its path from
  tests/, the same from every test: #include "battle/field/BattleFixture.h", never
  "../field/BattleFixture.h", "BattleFixture.h" or "tests/battle/field/BattleFixture.h".

    tools/checks/check_test_files.py [--root DIR] [--self-test]
"""
import os
import re
import sys

import checkkit

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def check(root):
    problems = []
    tests = os.path.join(root, "tests")
    for dirpath, dirnames, filenames in os.walk(tests):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if name.endswith(".cpp") and not name.endswith("Tests.cpp"):
                stem = name[:-len(".cpp")]
                stem = stem[:-len("Test")] if stem.endswith("Test") else stem
                problems.append("%s: test sources end in Tests.cpp.\n  Fix: git mv %s %s/%sTests.cpp"
                                % (rel, rel, os.path.dirname(rel), stem))
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    if inc.startswith("tests/"):
                        target = os.path.join(root, inc)
                    else:
                        target = os.path.normpath(os.path.join(dirpath, inc))
                        if not os.path.exists(target):
                            continue  # found through an include directory, as it should be
                    if not os.path.exists(target):
                        continue
                    want = os.path.relpath(target, tests).replace(os.sep, "/")
                    if want.startswith("..") or inc == want:
                        continue
                    problems.append('%s:%d: includes "%s".\n  Fix: #include "%s" (headers of the tests are '
                                    "included by their path from tests/)" % (rel, number, inc, want))
    return problems


def self_test():
    good = {
        "tests/support/TestWorld.h": "#pragma once\n",
        "tests/battle/field/BattleFixture.h": '#include "support/TestWorld.h"\n',
        "tests/battle/field/FieldTests.cpp": '#include "battle/field/BattleFixture.h"\n#include "core/Singleton.h"\n',
    }
    cases = [
        ("a sound tree passes", {}, []),
        ("a test named Test.cpp", {"tests/core/SaveTest.cpp": ""}, ["git mv tests/core/SaveTest.cpp tests/core/SaveTests.cpp"]),
        ("a fixture included from beside it", {"tests/battle/field/MoreTests.cpp": '#include "BattleFixture.h"\n'},
         ['#include "battle/field/BattleFixture.h"']),
        ("a fixture included by ../", {"tests/battle/castle/CastleTests.cpp": '#include "../field/BattleFixture.h"\n'},
         ['includes "../field/BattleFixture.h"']),
        ("a fixture included from the repository root",
         {"tests/battle/castle/CastleTests.cpp": '#include "tests/battle/field/BattleFixture.h"\n'},
         ['#include "battle/field/BattleFixture.h"']),
    ]
    return checkkit.run_self_test(check, good, cases)


if __name__ == "__main__":
    sys.exit(checkkit.main(__doc__, check, self_test, "test files", "named and included one way"))
