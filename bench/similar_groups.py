#!/usr/bin/env python3
"""Compares the groups of a similar-photo search with the planted ones.

    similar_groups.py PLANTED FOUND

Both files hold one group per line, its paths tab-separated. Prints how many
planted groups came back exactly, how many found groups join pictures of
several planted scenes, how many planted scenes were split or missed, and
how many found groups hold no planted picture. Exits 0 when the found groups
are exactly the planted ones, else 1.
"""
import sys


def groups(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        return [frozenset(line.rstrip("\n").split("\t")) for line in f if line.strip()]


planted = groups(sys.argv[1])
found = groups(sys.argv[2])
scene_of = {p: i for i, g in enumerate(planted) for p in g}
exact = len(set(planted) & set(found))
joined = sum(1 for g in found if len({scene_of[p] for p in g if p in scene_of}) > 1)
strays = sum(1 for g in found if not any(p in scene_of for p in g))
covered = {}
for g in found:
    for p in g:
        if p in scene_of:
            covered.setdefault(scene_of[p], set()).add(p)
partial = sum(1 for i, g in enumerate(planted) if covered.get(i, set()) != set(g))
print(f"{exact} of {len(planted)} planted groups exact; {joined} found groups join several scenes; "
      f"{partial} planted groups split or missed; {strays} groups of unplanted pictures")
sys.exit(0 if set(found) == set(planted) and len(found) == len(planted) else 1)
