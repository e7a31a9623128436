#!/usr/bin/env python3
"""Normalises duplicate groups for comparison: reads groups (fdupes style:
one path per line, groups separated by blank lines; or --tabs: one group per
line, paths tab-separated) and prints each group that holds at least two
distinct files on disk (device and inode) as its sorted paths, tab-separated,
groups sorted. Groups of hard links of one file alone are not duplicates."""
import os
import sys

tabs = "--tabs" in sys.argv[1:]
text = sys.stdin.read()
if tabs:
    raw = [line.split("\t") for line in text.splitlines() if line]
else:
    raw = [[p for p in block.splitlines() if p] for block in text.split("\n\n")]
out = []
for group in raw:
    if len(group) < 2:
        continue
    files = {(st.st_dev, st.st_ino) for st in (os.lstat(p) for p in group)}
    if len(files) >= 2:
        out.append("\t".join(sorted(group)))
for line in sorted(out):
    print(line)
