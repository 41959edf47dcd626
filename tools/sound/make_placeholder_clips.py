#!/usr/bin/env python3
"""Writes short placeholder clips for every sound the game names, so the window build has
something to play until the real sounds arrive.

Each effect is a 16-bit mono WAV of 0.1-0.4 s: a tone sweep or a noise burst, chosen and shaped
from the clip's name, so the same name always gives the same file. The music is a soft looping
chord. Names come from core/sound/SoundSlots.cpp.

    python3 tools/sound/make_placeholder_clips.py [repository root]
"""
import hashlib
import math
import os
import random
import re
import struct
import sys
import wave

RATE = 16000


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def effect(name):
    seed = int(hashlib.sha256(name.encode("utf-8")).hexdigest()[:12], 16)
    rng = random.Random(seed)
    length = 0.1 + 0.3 * rng.random()
    count = int(RATE * length)
    noisy = rng.random() < 0.35
    f0 = 220 + 880 * rng.random()
    f1 = f0 * (0.5 + 1.5 * rng.random())
    out = []
    phase = 0.0
    for i in range(count):
        t = i / count
        env = min(1.0, i / (RATE * 0.005)) * (1 - t) ** 2
        if noisy:
            s = rng.uniform(-1, 1)
        else:
            phase += 2 * math.pi * (f0 + (f1 - f0) * t) / RATE
            s = math.sin(phase)
        out.append(0.5 * env * s)
    return out


def music():
    count = RATE  # one second; the source loops it
    notes = (196.0, 246.94, 293.66)
    return [0.15 * sum(math.sin(2 * math.pi * f * i / RATE) for f in notes) / len(notes) for i in range(count)]


def names(root):
    text = open(os.path.join(root, "core", "sound", "SoundSlots.cpp"), encoding="utf-8").read()
    sfx_block = text.split("kSoundNameSFX", 1)[1].split("};", 1)[0]
    bgm_block = text.split("kSoundNameBGM", 1)[1].split(";", 1)[0]
    unquote = lambda block: sorted(set(re.findall(r'"([^"]+)"', block)))
    return unquote(sfx_block), unquote(bgm_block)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    sfx, bgm = names(root)
    sfx_dir = os.path.join(root, "data", "5Sound", "SFX")
    bgm_dir = os.path.join(root, "data", "5Sound", "BGM")
    os.makedirs(sfx_dir, exist_ok=True)
    os.makedirs(bgm_dir, exist_ok=True)
    for n in sfx:
        write_wav(os.path.join(sfx_dir, n + ".wav"), effect(n))
    for n in bgm:
        write_wav(os.path.join(bgm_dir, n + ".wav"), music())
    print(f"{len(sfx)} effects, {len(bgm)} music clips")


if __name__ == "__main__":
    main()
