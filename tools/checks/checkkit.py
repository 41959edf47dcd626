"""What the source checks share: their self-test runner and their command line."""
import argparse
import os
import tempfile


def problems_in_tree(check, files):
    """Writes `files` ({relative path: text}) into a fresh folder and runs `check` on it."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        return check(root)


def run_self_test(check, good, cases):
    """Each case adds files to the sound tree `good`; it passes when the check reports nothing for
    an empty expectation, or every expected text and a "Fix:" line otherwise."""
    failed = 0
    for name, extra, expected in cases:
        problems = problems_in_tree(check, {**good, **extra})
        text = "\n".join(problems)
        ok = (not problems) if not expected else all(e in text for e in expected) and "Fix:" in text
        print("%s: %s" % ("ok" if ok else "FAILED", name))
        if not ok:
            print(text or "  (no problem reported)")
            failed += 1
    return 1 if failed else 0


def main(doc, check, self_test, label, clean_message):
    ap = argparse.ArgumentParser(description=doc.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--self-test", action="store_true")
    a = ap.parse_args()
    if a.self_test:
        return self_test()
    problems = check(os.path.abspath(a.root))
    for p in problems:
        print(p)
    if problems:
        print("%s: %d problem(s)" % (label, len(problems)))
        return 1
    print("%s: %s" % (label, clean_message))
    return 0
