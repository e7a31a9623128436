#!/usr/bin/env python3
"""Writes a duplicate-heavy tree for bench/storage_dupes_vs_jdupes.sh.

    storage_dupes_tree.py DIR [GROUPS] [NOISE]

GROUPS groups of identical files (2 to 4 copies in different folders) of
sizes from 1 KiB to 96 KiB; a third of them also get look-alikes of the same
size and the same first 64 KiB (and more) whose tail differs; a quarter get a
hard link of one copy beside the copies; GROUPS / 10 single files get only
hard links (no copy: not a duplicate); a few large identical files (3 x 24
MiB); NOISE unique small files. Nothing hidden. Prints what it planted.
"""
import os
import random
import sys

root = sys.argv[1]
groups = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
noise = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
rng = random.Random(20261218)
folders = [os.path.join(root, f"d{a:02d}", f"e{b:02d}") for a in range(40) for b in range(25)]
for f in folders:
    os.makedirs(f, exist_ok=True)
counter = 0


def place(data, name="f"):
    global counter
    counter += 1
    path = os.path.join(rng.choice(folders), f"{name}{counter:07d}.bin")
    with open(path, "wb") as out:
        out.write(data)
    return path


planted = {"groups": 0, "copies": 0, "lookalikes": 0, "links": 0, "linked_singles": 0}
for g in range(groups):
    lookalike = g % 3 == 0
    size = rng.randint(66 * 1024, 110 * 1024) if lookalike else rng.randint(1024, 96 * 1024)
    data = rng.randbytes(size)
    copies = [place(data) for _ in range(rng.randint(2, 4))]
    planted["groups"] += 1
    planted["copies"] += len(copies)
    if lookalike:
        # Same size, same start, another tail: only a read past 64 KiB tells.
        for _ in range(rng.randint(1, 2)):
            cut = rng.randint(64 * 1024 + 1, size - 1)
            place(data[:cut] + rng.randbytes(size - cut))
            planted["lookalikes"] += 1
    if g % 4 == 1:
        counter += 1
        os.link(copies[0], os.path.join(rng.choice(folders), f"l{counter:07d}.bin"))
        planted["links"] += 1
for s in range(groups // 10):
    single = place(rng.randbytes(rng.randint(2048, 64 * 1024)), "s")
    counter += 1
    os.link(single, os.path.join(rng.choice(folders), f"l{counter:07d}.bin"))
    planted["linked_singles"] += 1
big = rng.randbytes(24 * 1024 * 1024)
for _ in range(3):
    place(big, "big")
for _ in range(noise):
    place(rng.randbytes(rng.randint(16, 900)), "n")
print(" ".join(f"{k}={v}" for k, v in planted.items()), f"noise={noise}")
