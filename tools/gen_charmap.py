#!/usr/bin/env python3
"""Generates the character-level simplified <-> traditional tables in
resources/charmap/ from the opencc character dictionaries (Debian package
opencc). Run by hand when the dictionaries change; the output is committed,
so the build does not need opencc.

Each output line is one pair: the source character followed by its mapped
character (UTF-8). Only the first candidate of an entry is used, and only
pairs whose two characters GBK can hold are kept (the mapping runs on GBK
text); identical pairs are dropped.

The simplified-to-traditional map gives the forms of Taiwan usage: the first
candidate of STCharacters passed through TWVariants (so 吃 stays 吃 and 痴
stays 痴 rather than 喫 and 癡, 为 becomes 為 rather than 爲), as
"opencc -c s2tw.json" does; a character that TWVariants alone changes (污 to
汙, 着 to 著) maps too.

Usage: tools/gen_charmap.py [opencc data folder] [output folder]
"""
import os
import subprocess
import sys
import tempfile

DATA = "/usr/share/opencc"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "charmap")


def load_dict(name, data=None):
    """Entries of one opencc dictionary as (key, [candidates]); entries
    without a candidate are skipped. data: the opencc data folder."""
    data = data or DATA
    for ext in (".txt", ".ocd2", ".ocd"):
        path = os.path.join(data, name + ext)
        if os.path.exists(path):
            break
    else:
        sys.exit("missing dictionary " + name + " in " + data)
    if path.endswith(".txt"):
        text = open(path, encoding="utf-8").read()
    else:
        with tempfile.TemporaryDirectory() as tmp:
            txt = os.path.join(tmp, name + ".txt")
            fmt = "ocd2" if path.endswith(".ocd2") else "ocd"
            subprocess.run(["opencc_dict", "-i", path, "-o", txt, "-f", fmt, "-t", "text"],
                           check=True)
            text = open(txt, encoding="utf-8").read()
    out = []
    for line in text.splitlines():
        if "\t" in line:
            key, values = line.split("\t", 1)
            if values.split():
                out.append((key, values.split()))
    return out


def enc(codec, s):
    """Bytes of s in codec, or None when a character does not round-trip."""
    try:
        b = s.encode(codec)
    except UnicodeEncodeError:
        return None
    return b if b.decode(codec, errors="replace") == s else None


def holds(codec, ch):
    return enc(codec, ch) is not None


def load_variants(name, data=None):
    """One-character entries of a variants dictionary: character -> its
    first candidate."""
    return {k: v[0] for k, v in load_dict(name, data) if len(k) == 1 and len(v[0]) == 1}


def variant_form(s, variants):
    """s with every character that variants holds replaced by its variant."""
    return "".join(variants.get(c, c) for c in s)


def make_table(name, data, variants=None):
    """Pairs of one character dictionary; with variants, each target (and each
    character that only variants names) in its variant form."""
    variants = variants or {}
    mapping = {}
    for key, cands in load_dict(name, data):
        if len(key) == 1 and cands and len(cands[0]) == 1:
            mapping[key] = variant_form(cands[0], variants)
    for key, target in variants.items():
        mapping.setdefault(key, target)
    pairs = []
    for key, target in mapping.items():
        if target == key or not holds("gbk", key) or not holds("gbk", target):
            continue
        pairs.append((key, target))
    pairs.sort(key=lambda p: ord(p[0]))
    return pairs


def write(pairs, out, file_name):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, file_name), "w", encoding="utf-8", newline="\n") as f:
        for a, b in pairs:
            f.write(a + b + "\n")
    print(file_name, len(pairs), "pairs")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else DATA
    out = sys.argv[2] if len(sys.argv) > 2 else OUT
    write(make_table("STCharacters", data, load_variants("TWVariants", data)), out, "s2t.txt")
    write(make_table("TSCharacters", data), out, "t2s.txt")


if __name__ == "__main__":
    main()
