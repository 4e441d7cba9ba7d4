#!/usr/bin/env python3
"""Measures how far the program's simplified-to-traditional conversion agrees
with "opencc -c s2tw.json" (Debian package opencc), on two samples:

  text     a real running text: the simplified-Chinese message catalogues
           installed on this machine (the zh_CN .mo files under
           /usr/share/locale, read with msgunfmt from the package gettext),
           one message line a line;
  phrases  every key of opencc's STPhrases dictionary, one a line.

The conversion is the program's own: bench/s2t_convert of a build folder
(S2TW of each line with the shipped tables, or with the tables of a folder).
For each sample it prints the share of Han characters of opencc's result
that our result has at the same place, the number of lines that differ, and
the character pairs that differ most often (ours -> opencc's, with an example).

Usage: tools/s2t_agreement.py [--build DIR] [--tables DIR] [--holdout]
                              [--examples N] [--dump FILE]
  --build    the build folder holding bench/s2t_convert (default: build)
  --tables   convert with the tables of this folder instead of the shipped ones
  --holdout  the text sample is only the quarter of the catalogues that
             "tools/gen_s2t_tables.py --leave-out" does not check its rows on
             (see catalogue_split)
  --dump     write every differing line (source, ours, opencc's) to FILE
"""
import argparse
import collections
import difflib
import glob
import hashlib
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
LOCALE = "/usr/share/locale"


def is_han(ch):
    o = ord(ch)
    return (0x3400 <= o <= 0x4DBF or 0x4E00 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF
            or 0x20000 <= o <= 0x3FFFF)


def has_han(s):
    return any(is_han(c) for c in s)


# ---- samples ---------------------------------------------------------------------

def catalogue_files():
    """The zh_CN message catalogues installed, sorted by path."""
    return sorted(set(glob.glob(os.path.join(LOCALE, "zh_CN*", "LC_MESSAGES", "*.mo"))))


def catalogue_split(path):
    """False for about one catalogue in four (by a hash of the file name):
    those that "tools/gen_s2t_tables.py --leave-out" does not check its rows
    on, so that the figures on them show how rows do on text they were not
    fitted to."""
    return hashlib.sha1(os.path.basename(path).encode()).digest()[0] % 4 != 0


_ESC = re.compile(r'\\(x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)')


def _unescape(s):
    def rep(m):
        e = m.group(1)
        simple = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a",
                  "b": "\b", "f": "\f", "v": "\v"}
        if e in simple:
            return simple[e]
        if e[0] == "x":
            return chr(int(e[1:], 16))
        if e[0] in "01234567":
            return chr(int(e, 8))
        return e
    return _ESC.sub(rep, s)


def catalogue_lines(path):
    """The translated message lines of one .mo file that hold Han characters."""
    po = subprocess.run(["msgunfmt", path], check=True, capture_output=True).stdout
    text = po.decode("utf-8", errors="replace")
    out, cur, in_str = [], [], False
    for line in text.splitlines() + [""]:
        if line.startswith("msgstr"):
            in_str = True
            cur = [line[line.index('"') + 1:-1]] if '"' in line else []
        elif in_str and line.startswith('"'):
            cur.append(line[1:-1])
        else:
            if in_str:
                for part in _unescape("".join(cur)).split("\n"):
                    part = part.strip()
                    if part and has_han(part):
                        out.append(part)
            in_str = False
    return out


def running_text(which="all"):
    """Lines of the catalogues: which is "all", "fit" (those the generator
    checks on) or "holdout" (the others)."""
    lines = []
    for path in catalogue_files():
        fit = catalogue_split(path)
        if which == "all" or (which == "fit") == fit:
            lines += catalogue_lines(path)
    return lines


def phrase_keys(data="/usr/share/opencc"):
    sys.path.insert(0, HERE)
    from gen_charmap import load_dict
    return [k for k, _ in load_dict("STPhrases", data)]


# ---- converters ------------------------------------------------------------------

def _convert_file(command, lines):
    """Lines converted by a program that reads a file and writes one:
    command(input file, output file) gives its argument list."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.txt"), os.path.join(tmp, "out.txt")
        with open(src, "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(l + "\n" for l in lines))
        args = command(src, dst)
        subprocess.run(args, check=True)
        with open(dst, encoding="utf-8", newline="\n") as f:
            out = f.read().split("\n")
    if out and out[-1] == "":
        out.pop()
    if len(out) != len(lines):
        sys.exit("%s: %d lines in, %d out" % (args[0], len(lines), len(out)))
    return out


def opencc(lines, config="s2tw.json"):
    return _convert_file(lambda src, dst: ["opencc", "-c", config, "-i", src, "-o", dst], lines)


def ours(lines, build, tables=None, t2s=False):
    """Our conversion of each line; None for a line that the conversion does
    not take for Chinese text (it leaves such a line as it is)."""
    exe = os.path.join(build, "bench", "s2t_convert")
    if not os.path.exists(exe):
        sys.exit("missing " + exe + ": build the project first")
    cmd = ([exe, "--chinese-only"] + (["--t2s"] if t2s else [])
           + (["--tables", tables] if tables else []))
    out = _convert_file(lambda src, dst: cmd + [src, dst], lines)
    return [o if o or not l else None for l, o in zip(lines, out)]


# ---- comparison ------------------------------------------------------------------

def compare(sources, a, b):
    """Han characters of b (the reference) that a has at the same place: the
    totals, the lines that differ in a Han character and a counter of
    differing pairs with an example each."""
    total = agree = 0
    differing = []
    pairs = collections.Counter()
    example = {}
    for src, x, y in zip(sources, a, b):
        if len(x) == len(y):
            blocks = [(i, x[i], y[i]) for i in range(len(y))]
        else:
            sm = difflib.SequenceMatcher(None, x, y, autojunk=False)
            same = set()
            for m in sm.get_matching_blocks():
                same.update(range(m.b, m.b + m.size))
            blocks = [(j, y[j] if j in same else "\0", y[j]) for j in range(len(y))]
        line_differs = False
        for i, cx, cy in blocks:
            if not is_han(cy):
                continue
            total += 1
            if cx == cy:
                agree += 1
            else:
                line_differs = True
                pairs[(cx, cy)] += 1
                example.setdefault((cx, cy), y[max(0, i - 3):i + 4])
        if line_differs:
            differing.append((src, x, y))
    return total, agree, differing, pairs, example


def report(name, sources, a, b, examples, dump=None):
    """Prints the figures of one sample; lines that our conversion does not
    take for Chinese text (a is None) are left out and counted apart."""
    kept = [i for i, x in enumerate(a) if x is not None]
    skipped = len(a) - len(kept)
    sources, a, b = ([s[i] for i in kept] for s in (sources, a, b))
    total, agree, differing, pairs, example = compare(sources, a, b)
    share = 100.0 * agree / total if total else 100.0
    print("%-8s %7d lines, %8d Han characters, %.3f%% agree, %d lines differ in one or more"
          " (%d lines not taken for Chinese left out)"
          % (name, len(sources), total, share, len(differing), skipped))
    for (cx, cy), n in pairs.most_common(examples):
        print("    %s -> %s  %5d  e.g. %s" % (cx if cx != "\0" else "(none)", cy, n,
                                             example[(cx, cy)]))
    if dump:
        with open(dump, "a", encoding="utf-8") as f:
            for src, x, y in differing:
                f.write("%s\t%s\t%s\t%s\n" % (name, src, x, y))
    return share, len(differing)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--tables")
    ap.add_argument("--holdout", action="store_true")
    ap.add_argument("--examples", type=int, default=15)
    ap.add_argument("--dump")
    args = ap.parse_args()
    if args.dump and os.path.exists(args.dump):
        os.remove(args.dump)

    files = catalogue_files()
    if not files:
        sys.exit("no zh_CN message catalogues under " + LOCALE)
    which = "holdout" if args.holdout else "all"
    print("text: %d zh_CN catalogues (%s)" % (len(files), which))
    for name, lines in (("text", running_text(which)), ("phrases", phrase_keys())):
        report(name, lines, ours(lines, args.build, args.tables), opencc(lines),
               args.examples, args.dump)


if __name__ == "__main__":
    main()
