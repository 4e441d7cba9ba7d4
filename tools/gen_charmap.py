#!/usr/bin/env python3
"""Generates the character-level simplified <-> traditional tables in
resources/charmap/ from the opencc character dictionaries (Debian package
opencc). Run by hand when the dictionaries change; the output is committed,
so the build does not need opencc.

Each output line is one pair: the source character followed by its mapped
character (UTF-8). Only the first candidate of an entry is used, and only
pairs whose two characters GBK can hold are kept (the mapping runs on GBK
text); identical pairs are dropped.

Usage: tools/gen_charmap.py [opencc data folder] [output folder]
"""
import os
import subprocess
import sys
import tempfile

DATA = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/opencc"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "resources", "charmap")


def load_dict(name):
    """Entries of one opencc dictionary as (key, [candidates])."""
    for ext in (".txt", ".ocd2", ".ocd"):
        path = os.path.join(DATA, name + ext)
        if os.path.exists(path):
            break
    else:
        sys.exit("missing dictionary " + name + " in " + DATA)
    if path.endswith(".txt"):
        text = open(path, encoding="utf-8").read()
    else:
        with tempfile.TemporaryDirectory() as tmp:
            txt = os.path.join(tmp, name + ".txt")
            fmt = "ocd2" if path.endswith(".ocd2") else "ocd"
            subprocess.run(["opencc_dict", "-i", path, "-o", txt, "-f", fmt, "-t", "text"],
                           check=True)
            text = open(txt, encoding="utf-8").read()
    for line in text.splitlines():
        if "\t" not in line:
            continue
        key, values = line.split("\t", 1)
        yield key, values.split()


def holds(codec, ch):
    try:
        b = ch.encode(codec)
    except UnicodeEncodeError:
        return False
    return b != b"?" and b.decode(codec) == ch


def make_table(name):
    pairs = []
    for key, cands in load_dict(name):
        if len(key) != 1 or not cands or len(cands[0]) != 1:
            continue
        target = cands[0]
        if target == key or not holds("gbk", key) or not holds("gbk", target):
            continue
        pairs.append((key, target))
    pairs.sort(key=lambda p: ord(p[0]))
    return pairs


def write(pairs, file_name):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\n") as f:
        for a, b in pairs:
            f.write(a + b + "\n")
    print(file_name, len(pairs), "pairs")


write(make_table("STCharacters"), "s2t.txt")
write(make_table("TSCharacters"), "t2s.txt")
