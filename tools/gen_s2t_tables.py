#!/usr/bin/env python3
"""Generates the three simplified/traditional conversion tables shipped in
resources/convtables/ from the opencc dictionaries (Debian package opencc).
Run by hand when the dictionaries or resources/charmap/ change; the output is
committed, so the build does not need opencc.

Tables (byte text, rows "left,right" ended by CR LF, an empty last line):
  S2TFixA.txt  simplified-to-traditional rows, both sides Big5. The left side
               is a phrase as it stands after the character mapping of the
               program (resources/charmap/s2t.txt, then the Big5 stand-ins of
               S2T.txt, then the character rows of this table); the right side
               is the opencc phrase. Only phrases whose character-mapped form
               is wrong get a row; phrases that the character mapping gets
               right but the shorter rows inside them would spoil get a
               protective row (both sides equal). Plus the fixed character,
               protective, font-name and wildcard rows below.
  T2SFixA.txt  traditional-to-simplified rows, both sides GBK, made the same
               way from TSPhrases with resources/charmap/t2s.txt.
  S2T.txt      one GBK character, "," and the Big5 character that stands for
               it where its traditional form is missing from Big5 (another
               opencc candidate, the character itself, a traditional
               character that opencc maps back to it, or the character's most
               frequent counterpart in the opencc phrases).

Usage: tools/gen_s2t_tables.py [opencc data folder] [output folder]
"""
import os
import sys

from gen_charmap import enc, load_dict

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/opencc"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "resources", "convtables")
CHARMAP = os.path.join(HERE, "..", "resources", "charmap")

GBK = "gbk"
BIG5 = "cp950"

# Character rows: curly quotes to corner brackets, and single characters
# that a plain character mapping may leave in their simplified form.
CHAR_ROWS = [("“", "「"), ("‘", "『"), ("’", "』"), ("”", "」"),
             ("里", "裏"), ("云", "雲"), ("后", "後"), ("于", "於")]
PROTECTED = ["所長", "男僕"]
FONT_ROWS = [("SimSun", "mingliu")]
WILDCARD_ROWS = (
    [(p + "*戲", p.replace("出", "齣") + "*戲")
     for p in ("一出", "那出", "這出", "整出", "有出", "做出", "拍出")]
    + [(p + "*劇", p.replace("出", "齣") + "*劇") for p in ("一出", "那出", "這出", "整出")]
    + [("占*" + w, "佔*" + w) for w in ("便宜", "房", "座", "位")])


def load_charmap(file_name):
    table = {}
    with open(os.path.join(CHARMAP, file_name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if len(line) == 2:
                table[line[0]] = line[1]
    return table


def plain_phrase(s):
    return len(s) >= 2 and not any(c in s for c in ",*?\t \r\n")


def make_standins(st_chars, ts_chars, st_phrases, s2t):
    """GBK character -> Big5 stand-in, for characters whose mapped form Big5 lacks."""
    back = {}
    for trad, cands in ts_chars:
        if len(trad) == 1:
            for cand in cands:
                back.setdefault(cand, []).append(trad)
    # Failing those: the character's most frequent counterpart in the phrases.
    in_phrases = {}
    for key, cands in st_phrases:
        if len(cands[0]) == len(key):
            for a, b in zip(key, cands[0]):
                if a != b:
                    counts = in_phrases.setdefault(a, {})
                    counts[b] = counts.get(b, 0) + 1
    for a, counts in in_phrases.items():
        back.setdefault(a, []).extend(sorted(counts, key=lambda b: (-counts[b], b)))
    st = {k: v for k, v in st_chars if len(k) == 1}
    rows = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            raw = bytes([lead, trail])
            try:
                c = raw.decode(GBK)
            except UnicodeDecodeError:
                continue
            if len(c) != 1 or enc(GBK, c) != raw:
                continue
            if enc(BIG5, s2t.get(c, c)) is not None:
                continue
            for cand in st.get(c, [])[1:] + [c] + back.get(c, []):
                if len(cand) == 1 and enc(BIG5, cand) is not None:
                    rows.append((c, cand))
                    break
    return rows


class Engine:
    """The program's row order and placeholder rule, for single phrases."""

    def __init__(self, rows):
        self.rows = {}
        for left, right in rows:
            self.rows.setdefault(left, right)

    def apply(self, text):
        # Candidate rows: every substring of text that is a left side; the
        # longest rows first, protective rows ahead of changing ones.
        cands = set()
        for i in range(len(text)):
            for j in range(i + 2, len(text) + 1):
                if text[i:j] in self.rows:
                    cands.add(text[i:j])
        order = sorted(cands, key=lambda l: (-len(l.encode(BIG5, errors="replace")),
                                             self.rows[l] != l, l.encode(BIG5, errors="replace")))
        frozen = [None] * len(text)
        for left in order:
            start = 0
            while True:
                i = text.find(left, start)
                if i < 0:
                    break
                if all(f is None for f in frozen[i:i + len(left)]):
                    right = self.rows[left]
                    for k in range(len(left)):
                        frozen[i + k] = right[k] if len(right) == len(left) else right
                    start = i + len(left)
                else:
                    start = i + 1
        return "".join(f if f is not None else c for f, c in zip(frozen, text))


def make_phrase_rows(phrases, char_to, codec, fixed_chars):
    """(left, right) rows for the phrases that the character mapping gets wrong,
    then protective rows for those that the other rows would spoil."""
    changing, right_ok = [], []
    seen = set()
    for key, cands in phrases:
        target = cands[0]
        if not plain_phrase(key) or len(target) != len(key) or enc(codec, target) is None:
            continue
        mapped = "".join(char_to(c) or "\0" for c in key)
        if "\0" in mapped:
            continue
        for a, b in fixed_chars:
            mapped = mapped.replace(a, b)
        if enc(codec, mapped) is None:
            continue
        if mapped == target:
            right_ok.append(mapped)
        elif mapped not in seen:
            seen.add(mapped)
            changing.append((mapped, target))
    engine = Engine(changing)
    protective = [(m, m) for m in right_ok if len(m) >= 3 and engine.apply(m) != m]
    return changing, protective


def write(rows, file_name, left_codec, right_codec):
    os.makedirs(OUT, exist_ok=True)
    data = b"".join(enc(left_codec, a) + b"," + enc(right_codec, b) + b"\r\n" for a, b in rows)
    with open(os.path.join(OUT, file_name), "wb") as f:
        f.write(data + b"\r\n")
    print(file_name, len(rows), "rows")


def main():
    st_chars = load_dict("STCharacters", DATA)
    ts_chars = load_dict("TSCharacters", DATA)
    s2t = load_charmap("s2t.txt")
    t2s = load_charmap("t2s.txt")

    st_phrases = load_dict("STPhrases", DATA)
    standins = make_standins(st_chars, ts_chars, st_phrases, s2t)
    standin = dict(standins)

    def s2t_char(c):
        if enc(GBK, c) is None:
            return None
        t = s2t.get(c, c)
        return t if enc(BIG5, t) is not None else standin.get(c)

    def t2s_char(c):
        if enc(BIG5, c) is None:
            return None
        s = t2s.get(c, c)
        return s if enc(GBK, s) is not None else None

    changing, protective = make_phrase_rows(st_phrases, s2t_char, BIG5, CHAR_ROWS)
    protective += [(p, p) for p in PROTECTED if (p, p) not in protective]
    byte_key = lambda r: (len(enc(BIG5, r[0])), enc(BIG5, r[0]))
    s2t_rows = (CHAR_ROWS + sorted(changing, key=byte_key) + sorted(protective, key=byte_key)
                + FONT_ROWS + WILDCARD_ROWS)
    write(s2t_rows, "S2TFixA.txt", BIG5, BIG5)

    t_changing, t_protective = make_phrase_rows(load_dict("TSPhrases", DATA), t2s_char, GBK, [])
    gbk_key = lambda r: (len(enc(GBK, r[0])), enc(GBK, r[0]))
    write(sorted(t_changing, key=gbk_key) + sorted(t_protective, key=gbk_key),
          "T2SFixA.txt", GBK, GBK)

    write(standins, "S2T.txt", GBK, BIG5)


if __name__ == "__main__":
    main()
