#!/usr/bin/env python3
"""Generates the three simplified/traditional conversion tables shipped in
resources/convtables/ from the opencc dictionaries (Debian package opencc).
Run by hand when the dictionaries or resources/charmap/ change (run
tools/gen_charmap.py first); the output is committed, so the build does not
need opencc.

Tables (byte text, rows "left,right" ended by CR LF, an empty last line):
  S2TFixA.txt  simplified-to-traditional rows, both sides Big5. The left side
               is a phrase as it stands after the character mapping of the
               program (resources/charmap/s2t.txt, then the Big5 stand-ins of
               S2T.txt, then the character rows of this table); the right side
               is the opencc phrase in the forms of Taiwan usage (TWVariants,
               as "opencc -c s2tw.json" gives it), so 麪, 爲, 啓 become 麵, 為,
               啟; a character that Big5 still lacks keeps the form the
               character mapping gives it. Only phrases whose character-mapped
               form is wrong get a row; phrases that the character mapping
               gets right but the shorter rows inside them would spoil get a
               protective row (both sides equal). Plus the fixed character,
               protective, font-name and wildcard rows below.
  T2SFixA.txt  traditional-to-simplified rows, both sides GBK, made the same
               way from TSPhrases with resources/charmap/t2s.txt. The
               character mapping folds several traditional characters into
               one (幹, 乾 and 干 all into 干), so a row's left side stands for
               every traditional text that folds into it: a row is kept only
               when it is right for all of them that the samples below hold
               (乾道 to 乾道 would turn 幹道 into 乾道, so it goes).
  S2T.txt      one GBK character, "," and the Big5 character that stands for
               it where its traditional form is missing from Big5 (another
               opencc candidate in its Taiwan form, the character itself, a
               traditional character that opencc maps back to it, or the
               character's most frequent counterpart in the opencc phrases).

The rows are then checked on samples, converted the way the program does it
(the row order and the placeholder rule of the conversion) and compared
with opencc's conversion ("opencc -c s2tw.json", "opencc -c t2s.json"):
  - every STPhrases key, and every traditional STPhrases and TSPhrases
    phrase for the other direction;
  - a real running text: the simplified-Chinese message catalogues installed
    on this machine (zh_CN .mo files under /usr/share/locale, read with
    msgunfmt from the package gettext); with --leave-out, less the quarter
    that "tools/s2t_agreement.py --holdout" measures on, to see how the rows
    do on text they were not checked on. For the other direction the same
    text as opencc writes it in traditional characters;
  - for each changing row, pairs of frequent words (from the dictionary of
    jieba, Debian package python3-jieba) whose boundary the row's phrase
    would straddle; being made up, these only ever get rows for single
    words (缓冲 + 模式 gives the protective row 緩衝 against 沖模).
A place counts only where opencc's conversion of the whole text agrees with
opencc's conversion of jieba's words one by one: opencc splits a text into
its dictionary's phrases from left to right, which now and then reads a
phrase across a word (被干|净 gives 被幹淨), and such a reading is not
taught to the table.
Where a row fires across a word boundary (复文 in 恢复文件, 系结 in 体系结构)
a word there (by jieba's split; the whole phrase for a dictionary phrase)
gets a row of its own that comes first (a protective row when the character
mapping already gets it right, here 恢復 and 體系), or a run of words gets
one when no single word would come first; a row that nothing can keep in
check is dropped unless its own phrase counts more than the sample. Where a
needed row is kept from firing by an earlier one, the words around both get
a row. A traditional-to-simplified row that is wrong anywhere in the
samples is dropped. The checks run until nothing changes.

Needs opencc, gettext and python3-jieba (Debian packages); only developers
run it, the build and the tests do not.

Usage: tools/gen_s2t_tables.py [--leave-out] [opencc data folder] [output folder]
"""
import collections
import os
import sys

from gen_charmap import enc, load_dict, load_variants, variant_form
import s2t_agreement as samples

HERE = os.path.dirname(os.path.abspath(__file__))
LEAVE_OUT = "--leave-out" in sys.argv[1:]
ARGS = [a for a in sys.argv[1:] if a != "--leave-out"]
DATA = ARGS[0] if len(ARGS) > 0 else "/usr/share/opencc"
OUT = ARGS[1] if len(ARGS) > 1 else os.path.join(HERE, "..", "resources", "convtables")
CHARMAP = os.path.join(HERE, "..", "resources", "charmap")

GBK = "gbk"
BIG5 = "cp950"
MAX_ROUNDS = 12
MAX_LEFT_BYTES = 127

# How much a sample counts when two of them want a row each way: a running
# text over a dictionary phrase, a phrase in simplified characters over one
# written with traditional characters (STPhrases holds some, such as 面條目,
# for texts that are partly converted already). A row counts as much as the
# sample it was made for.
TEXT, PHRASE, WORD_PAIR, TRAD_PHRASE = 3, 2, 1.5, 1

# Word pairs made up to try each changing row across word boundaries: the
# words of jieba's dictionary used at least this often, and so many of them
# on each side of a boundary.
MIN_WORD_FREQ = 100
PAIR_WORDS = 5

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

# Entries of STPhrases that this table reads otherwise: the Cyrillic alphabet
# is 西里爾 like the rest of the name (the dictionary has 裏, "inside").
PHRASE_FIXES = {"西里尔字母": "西里爾字母"}

# Characters that Python's cp950 codec holds but the Windows code page 950
# of the program's converter does not (Cyrillic, circled numbers, kana).
_NOT_CP950 = [(0x401, 0x451), (0x2460, 0x247D), (0x3005, 0x3005), (0x3041, 0x30FE)]

# Stands for a character that no row can hold (it has no counterpart in the
# row's code page, or it is a blank or a comma, which a row cannot hold).
NO_ROW = "\0"


def holds(codec, ch):
    if codec == BIG5 and any(a <= ord(ch) <= b for a, b in _NOT_CP950):
        return False
    return enc(codec, ch) is not None


def row_char(codec, ch):
    return ch if ch not in ",*? \t\r\n\0" and holds(codec, ch) else NO_ROW


def load_charmap(file_name):
    table = {}
    with open(os.path.join(CHARMAP, file_name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if len(line) == 2:
                table[line[0]] = line[1]
    return table


def make_standins(st_chars, ts_chars, st_phrases, s2t, tw):
    """GBK character -> Big5 stand-in, for characters whose traditional form
    (the one of the character map, or opencc's first candidate) Big5 lacks."""
    back = {}
    for trad, cands in ts_chars:
        if len(trad) == 1:
            for cand in cands:
                back.setdefault(cand, []).append(trad)
    # Failing those: the character's most frequent counterpart in the phrases.
    in_phrases = {}
    for key, cands in st_phrases:
        if len(cands[0]) == len(key):
            for a, b in zip(key, variant_form(cands[0], tw)):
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
            first = st.get(c, [c])[0]
            if holds(BIG5, s2t.get(c, c)) and holds(BIG5, first):
                continue
            cands = [s2t.get(c, c)] + [variant_form(x, tw) for x in st.get(c, [])] + [c]
            for cand in cands + back.get(c, []):
                if len(cand) == 1 and holds(BIG5, cand):
                    rows.append((c, cand))
                    break
    return rows


# ---- the conversion as the program does it ----------------------------------------

def table_order(rows, codec, wildcards):
    """The rows in the order the program applies them: the sort key of the
    loader, then the lines compared as bytes; identical rows once."""
    keyed = []
    for left, right in rows:
        lb, rb = enc(codec, left), enc(codec, right)
        d = len(lb)
        if wildcards:
            flag = b"A" if d == 2 or left == right else b"B"
            if d != 2:
                d = (256 if "*" in left else 128) - d
        else:
            flag = b""
            if d > 2:
                d = 255 - d
        keyed.append((b"%02X" % d + flag + b"," + lb + b"," + rb, left, right))
    keyed.sort()
    out, last = [], None
    for _, left, right in keyed:
        if (left, right) != last:
            out.append((left, right))
        last = (left, right)
    return out


class Engine:
    """The phrase rows of one table applied to texts that the character
    mapping has already converted: the character rows at once, then every
    longer row in table order, each taking the places that no earlier row
    took (wildcard rows are left out)."""

    def __init__(self, rows, codec, wildcards):
        # Wildcard rows and rows whose sides differ in length (font names)
        # are left out.
        self.order = [(l, r) for l, r in table_order(rows, codec, wildcards)
                      if len(l) == len(r) and ("*" not in l or not wildcards)]
        self.char_rows = [(l, r) for l, r in self.order if len(enc(codec, l)) <= 2]
        self.held = [(l, r) for l, r in self.order if len(enc(codec, l)) > 2]
        self.trie = {}
        for i, (left, right) in enumerate(self.held):
            node = self.trie
            for ch in left:
                node = node.setdefault(ch, {})
            node.setdefault(None, i)

    def apply(self, text):
        """(result, [(row index, start, end)]) for a text as a list of
        characters; the result has one item per place of the text."""
        for left, right in self.char_rows:
            if len(left) == 1 and len(right) == 1:
                text = [right if c == left else c for c in text]
        matches = []
        n = len(text)
        for p in range(n):
            node = self.trie
            for q in range(p, n):
                node = node.get(text[q])
                if node is None:
                    break
                if None in node:
                    matches.append((node[None], p, q + 1))
        matches.sort()
        out = list(text)
        taken = [False] * n
        fired = []
        for row, a, b in matches:
            if any(taken[a:b]):
                continue
            right = self.held[row][1]
            for k in range(a, b):
                taken[k] = True
                out[k] = right[k - a]
            fired.append((row, a, b))
        return out, fired


# ---- checking rows on samples -----------------------------------------------------

def load_jieba():
    """The jieba word splitter (Debian package python3-jieba), also when this
    Python is not the system's."""
    try:
        import jieba
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import jieba
        except ImportError:
            sys.exit("needs jieba: apt-get install python3-jieba")
    import logging
    jieba.setLogLevel(logging.ERROR)
    return jieba


def word_splits(lines):
    """Each line split into words by jieba (its dictionary only, unknown words
    stay single characters), as (start, end) pairs, and the words' own
    conversion by "opencc -c s2tw.json": each line as the concatenation of
    its words converted one by one."""
    jieba = load_jieba()
    words = [list(jieba.cut(line, HMM=False)) for line in lines]
    distinct = sorted({w for ws in words for w in ws if samples.has_han(w)})
    conv = dict(zip(distinct, samples.opencc(distinct, "s2tw.json")))
    splits, by_word = [], []
    for ws in words:
        spans, i = [], 0
        for w in ws:
            spans.append((i, i + len(w)))
            i += len(w)
        splits.append(spans)
        by_word.append("".join(conv.get(w, w) if len(conv.get(w, w)) == len(w) else w
                               for w in ws))
    return splits, by_word


def frequent_words():
    """The words of jieba's dictionary used at least MIN_WORD_FREQ times,
    all Han and held by GBK, the most frequent first."""
    jieba = load_jieba()
    path = os.path.join(os.path.dirname(jieba.__file__), "dict.txt")
    words = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if (len(parts) >= 2 and int(parts[1]) >= MIN_WORD_FREQ
                    and all(samples.is_han(c) for c in parts[0]) and enc(GBK, parts[0])):
                words.append((-int(parts[1]), parts[0]))
    return [w for _, w in sorted(words)]


def word_pairs(keys):
    """Texts of two frequent words where a phrase of keys would straddle the
    boundary between them (恢复 + 文件 for 复文, 缓冲 + 模式 for 冲模), only
    those that jieba splits there."""
    jieba = load_jieba()
    by_last, by_first = collections.defaultdict(list), collections.defaultdict(list)
    for w in frequent_words():
        by_last[w[-1]].append(w)
        by_first[w[0]].append(w)
    texts = set()
    for key in keys:
        for k in range(1, len(key)):
            head, tail = key[:k], key[k:]
            before = [w for w in by_last[head[-1]] if w.endswith(head)][:PAIR_WORDS]
            after = [w for w in by_first[tail[0]] if w.startswith(tail)][:PAIR_WORDS]
            for w1 in before:
                for w2 in after:
                    if len(w1) > len(head) or len(w2) > len(tail):
                        texts.add((w1, w2))
    texts = sorted(texts)
    return [w1 + w2 for w1, w2 in texts
            if list(jieba.cut(w1 + w2, HMM=False)) == [w1, w2]]


class Checker:
    """Converts samples with a table and mends the rows until the samples
    come out as the reference conversions have them.

    Each sample is a text, one or more reference conversions of it (a place
    is checked only where they all agree, so that no reading that one of
    them gets wrong is taught to the table) and its split into words (the
    spans that rows are made of). to_char: a character as the character
    mapping converts it (None when no row can hold the result); codec: the
    table's code page; wildcards: the table is the simplified-to-traditional
    one."""

    def __init__(self, to_char, codec, wildcards):
        self.to_char, self.codec, self.wildcards = to_char, codec, wildcards
        self.items = []
        self.dropped = set()

    def add(self, sources, references, splits, weight, runs=True):
        """weight: a number for each sample, or one for all. runs: a row may
        span several words of a sample; made-up samples (runs False) only get
        rows for their words, as a row for a run of them would fit that
        sample alone, and never have a row dropped."""
        for k, src in enumerate(sources):
            refs = [r[k] for r in references]
            if not samples.has_han(src) or any(len(r) != len(src) for r in refs):
                continue
            mapped = [row_char(self.codec, self.to_char(c) or NO_ROW) for c in src]
            # Places where the reference's character cannot be had anyway
            # (no counterpart in the code page, not Han) are not checked.
            want = []
            for i, m in enumerate(mapped):
                e = refs[0][i]
                ok = (samples.is_han(e) and holds(self.codec, e) and m != NO_ROW
                      and all(r[i] == e for r in refs))
                want.append(e if ok else None)
            w = weight[k] if isinstance(weight, list) else weight
            self.items.append((src, mapped, want, splits[k], w, runs))

    def usable(self, mapped, a, b):
        left = "".join(mapped[a:b])
        return (b - a >= 2 and NO_ROW not in left
                and len(enc(self.codec, left)) <= MAX_LEFT_BYTES)

    def run(self, rows, origin, mend=True):
        """Rows (a dict left -> right) mended until the samples convert right:
        with mend, rows are added; a row that fires wrongly and that nothing
        can shield is dropped unless it counts more than the sample (origin:
        left side -> weight of the sample the row was made for). Returns the
        rows and a counter of what was done."""
        done = collections.Counter()
        self.origin = origin
        for round_no in range(MAX_ROUNDS):
            engine = Engine(list(rows.items()), self.codec, self.wildcards)
            added, drop = {}, set()
            wrong_lines = 0
            for src, mapped, want, segs, weight, runs in self.items:
                self.weight, self.runs = weight, runs
                out, fired = engine.apply(mapped)
                bad = [i for i, w in enumerate(want) if w is not None and out[i] != w]
                if not bad:
                    continue
                wrong_lines += 1
                owner = {}
                for row, a, b in fired:
                    for k in range(a, b):
                        owner[k] = (row, a, b)
                for i in bad:
                    if i in owner:
                        row, a, b = owner[i]
                        fix = mend and self.shield(mapped, want, out, segs, a, b, row, engine,
                                                   rows, added)
                        left = engine.held[row][0]
                        mine = origin.get(left, TEXT)
                        if fix:
                            added[fix[0]] = fix[1]
                            origin[fix[0]] = max(origin.get(fix[0], 0), weight)
                            done["shield"] += 1
                        elif runs and (weight > mine or (weight == mine and weight < TEXT)):
                            drop.add(left)
                    elif mend:
                        fix = self.missing(mapped, want, out, segs, i, fired, engine, rows,
                                           added)
                        if fix:
                            added[fix[0]] = fix[1]
                            origin[fix[0]] = max(origin.get(fix[0], 0), weight)
                            done["missing"] += 1
            added = {l: r for l, r in added.items() if l not in drop}
            print("  round %d: %d sample texts wrong, %d rows added, %d dropped"
                  % (round_no + 1, wrong_lines, len(added), len(drop)), flush=True)
            if os.environ.get("GEN_DEBUG"):
                self.show(engine)
                print("    added:", " ".join("%s>%s" % r for r in sorted(added.items())))
                print("    dropped:", " ".join(sorted(drop)))
            if not added and not drop:
                break
            for left in drop:
                rows.pop(left, None)
                self.dropped.add(left)
            rows.update(added)
            done["dropped"] += len(drop)
        return rows, done

    def show(self, engine):
        """Prints the samples that come out wrong (GEN_DEBUG set)."""
        for src, mapped, want, segs, _, _ in self.items:
            out, fired = engine.apply(mapped)
            if any(w is not None and o != w for o, w in zip(out, want)):
                print("    %s  ours %s  want %s  rows %s" % (
                    src, "".join(out), "".join(w or "." for w in want),
                    " ".join("%s>%s" % engine.held[r] for r, _, _ in fired)))

    def comes_before(self, left, right, engine, row):
        """True when the row left -> right would be applied before row."""
        if (left, right) == engine.held[row]:
            return False
        mine = table_order([(left, right), engine.held[row]], self.codec, self.wildcards)
        return mine[0] == (left, right)

    def candidate(self, mapped, want, out, a, b, rows, added):
        """The row for places [a, b): as they are wanted, and as they come out
        now where the references disagree. None when no row can hold them or
        the left side already stands for something else."""
        if not self.usable(mapped, a, b):
            return None
        left = "".join(mapped[a:b])
        right = "".join(w if w is not None else o for w, o in zip(want[a:b], out[a:b]))
        if len(right) != len(left):
            return None
        have = rows.get(left, added.get(left))
        if left in self.dropped or (have is not None and have != right):
            return None
        # A phrase that counts more has its own reading of this left side.
        if self.origin.get(left, 0) > self.weight:
            return None
        return left, right

    def spans(self, segs, a, b):
        """Spans made of whole words of the split around places [a, b): each
        word of two characters or more that overlaps them, then growing runs
        of words, the shortest first."""
        over = [k for k, (s, e) in enumerate(segs) if s < b and e > a]
        out = [segs[k] for k in over if segs[k][1] - segs[k][0] >= 2]
        if not self.runs:
            return sorted(out, key=lambda p: (p[1] - p[0], p[0]))
        first, last = over[0], over[-1]
        for extra in range(0, 4):
            for lo in range(first - extra, first + 1):
                hi = lo + (last - first) + extra
                if lo < 0 or hi >= len(segs):
                    continue
                out.append((segs[lo][0], segs[hi][1]))
        seen, ordered = set(), []
        for s in sorted(out, key=lambda p: (p[1] - p[0], p[0])):
            if s not in seen:
                seen.add(s)
                ordered.append(s)
        return ordered

    def shield(self, mapped, want, out, segs, a, b, row, engine, rows, added):
        """A row that takes the place of row, which fired at [a, b) with a
        wrong result: words of the split there, as they should come out."""
        for s, e in self.spans(segs, a, b):
            fix = self.candidate(mapped, want, out, s, e, rows, added)
            if fix and fix[0] not in rows and self.comes_before(fix[0], fix[1], engine, row):
                return fix
        return None

    def missing(self, mapped, want, out, segs, i, fired, engine, rows, added):
        """The place i came out wrong with no row on it: the word of the split
        there gets its row, or, when an earlier row keeps that row from firing,
        the words around both get one that comes first."""
        seg = next((s, e) for s, e in segs if s <= i < e)
        if seg[1] - seg[0] < 2:
            return None
        fix = self.candidate(mapped, want, out, seg[0], seg[1], rows, added)
        if fix and fix[0] not in rows:
            return fix
        blockers = [(r, a, b) for r, a, b in fired if a < seg[1] and b > seg[0]]
        if not blockers or not self.runs:
            return None
        lo = min([seg[0]] + [a for _, a, _ in blockers])
        hi = max([seg[1]] + [b for _, _, b in blockers])
        for s, e in self.spans(segs, lo, hi):
            if s > lo or e < hi:
                continue
            fix = self.candidate(mapped, want, out, s, e, rows, added)
            if fix and fix[0] not in rows and all(
                    self.comes_before(fix[0], fix[1], engine, r) for r, _, _ in blockers):
                return fix
        return None


# ---- the tables -------------------------------------------------------------------

def make_phrase_rows(phrases, char_to, codec, target_form, weight_of):
    """Rows (left -> right) for the phrases that the character mapping gets
    wrong, and the phrases it gets right (for protective rows), each with the
    weight of its phrase (weight_of). Where two phrases come to the same left
    side, the one that counts more has the row. target_form: the opencc
    phrase in the form the table gives (None to skip it)."""
    changing, right_ok, origin, source = {}, [], {}, {}
    clashes = 0
    for key, cands in sorted(phrases, key=lambda p: -weight_of(p[0])):
        if len(key) < 2:
            continue
        mapped = "".join(row_char(codec, char_to(c) or NO_ROW) for c in key)
        if NO_ROW in mapped:
            continue
        target = target_form(cands[0], mapped)
        if target is None or len(target) != len(key):
            continue
        claimed = origin.setdefault(mapped, (weight_of(key), target))[1]
        if claimed != target:
            clashes += 1
        elif mapped == target:
            right_ok.append(mapped)
        else:
            changing[mapped] = target
            source[mapped] = key
    print("  %d phrases, %d changing rows, %d left sides that two phrases share"
          % (len(phrases), len(changing), clashes))
    return changing, right_ok, {m: w for m, (w, _) in origin.items()}, source


def protective_rows(changing, right_ok, codec, wildcards):
    """Protective rows for the phrases that the changing rows would spoil."""
    engine = Engine(list(changing.items()), codec, wildcards)
    return {m: m for m in right_ok
            if m not in changing and len(m) >= 3 and "".join(engine.apply(list(m))[0]) != m}


def write(rows, file_name, left_codec, right_codec):
    os.makedirs(OUT, exist_ok=True)
    data = b"".join(enc(left_codec, a) + b"," + enc(right_codec, b) + b"\r\n" for a, b in rows)
    with open(os.path.join(OUT, file_name), "wb") as f:
        f.write(data + b"\r\n")
    print(file_name, len(rows), "rows")


def main():
    st_chars = load_dict("STCharacters", DATA)
    ts_chars = load_dict("TSCharacters", DATA)
    tw = load_variants("TWVariants", DATA)
    s2t = load_charmap("s2t.txt")
    t2s = load_charmap("t2s.txt")

    st_phrases = [(k, [PHRASE_FIXES[k]] + v[1:] if k in PHRASE_FIXES else v)
                  for k, v in load_dict("STPhrases", DATA)]
    ts_phrases = load_dict("TSPhrases", DATA)
    standins = make_standins(st_chars, ts_chars, st_phrases, s2t, tw)
    standin = dict(standins)
    char_rows = dict(CHAR_ROWS)

    def s2t_char(c):
        if enc(GBK, c) is None:
            return None
        t = s2t.get(c, c)
        t = t if holds(BIG5, t) else standin.get(c)
        return char_rows.get(t, t) if t else None

    def t2s_char(c):
        if not holds(BIG5, c):
            return None
        s = t2s.get(c, c)
        return s if enc(GBK, s) is not None else None

    def s2t_target(target, mapped):
        # Taiwan forms; a character Big5 still lacks keeps the mapped form.
        target = variant_form(target, tw)
        if len(target) != len(mapped):
            return None
        return "".join(t if holds(BIG5, t) else m for t, m in zip(target, mapped))

    which = "fit" if LEAVE_OUT else "all"
    print("samples: zh_CN message catalogues (%s)" % which)
    text = samples.running_text(which)
    st_keys = [k for k, _ in st_phrases]
    # A phrase written with traditional characters: one of its characters is
    # never simplified Chinese (opencc maps it only to other characters).
    only_trad = {t for t, cands in ts_chars if len(t) == 1 and t not in cands}
    key_weight = lambda k: TRAD_PHRASE if any(c in only_trad for c in k) else PHRASE

    # Simplified to traditional.
    print("S2TFixA.txt")
    changing, right_ok, origin, source = make_phrase_rows(st_phrases, s2t_char, BIG5,
                                                          s2t_target, key_weight)
    rows = dict(changing)
    rows.update(protective_rows(changing, right_ok, BIG5, True))
    for p in PROTECTED:
        rows.setdefault(p, p)
        origin[p] = TEXT
    checker = Checker(s2t_char, BIG5, True)
    # A key alone comes out as its dictionary entry: the whole key is the word.
    key_refs = [PHRASE_FIXES.get(k, t)
                for k, t in zip(st_keys, samples.opencc(st_keys, "s2tw.json"))]
    checker.add(st_keys, [key_refs],
                [[(0, len(k))] for k in st_keys], [key_weight(k) for k in st_keys])
    splits, by_word = word_splits(text)
    checker.add(text, [samples.opencc(text, "s2tw.json"), by_word], splits, TEXT)
    pairs = word_pairs(sorted(source.values()))
    print("  %d word pairs across the phrases of the changing rows" % len(pairs))
    splits, by_word = word_splits(pairs)
    checker.add(pairs, [samples.opencc(pairs, "s2tw.json"), by_word], splits, WORD_PAIR,
                runs=False)
    rows, done = checker.run(rows, origin)
    print("  rows added where rows fired across words:", done["shield"],
          "for words kept from firing:", done["missing"], "dropped:", done["dropped"])
    byte_key = lambda r: (len(enc(BIG5, r[0])), enc(BIG5, r[0]))
    phrase_rows = sorted(((l, r) for l, r in rows.items() if l != r), key=byte_key)
    protect = sorted(((l, r) for l, r in rows.items() if l == r), key=byte_key)
    write(CHAR_ROWS + phrase_rows + protect + FONT_ROWS + WILDCARD_ROWS, "S2TFixA.txt",
          BIG5, BIG5)

    # Traditional to simplified: rows are only dropped, never added, so that
    # the table stays the dictionary's.
    print("T2SFixA.txt")
    t_changing, t_right_ok, t_origin, _ = make_phrase_rows(
        ts_phrases, t2s_char, GBK, lambda t, m: t if enc(GBK, t) else None, lambda k: PHRASE)
    t_rows = dict(t_changing)
    t_rows.update(protective_rows(t_changing, t_right_ok, GBK, False))
    trad = sorted({v for _, cands in st_phrases for v in cands}
                  | {k for k, _ in ts_phrases})
    words = frequent_words()
    trad += samples.opencc(words, "s2tw.json") + samples.opencc(words, "s2t.json")
    trad += samples.opencc(text, "s2tw.json") + samples.opencc(text, "s2t.json")
    t_checker = Checker(t2s_char, GBK, False)
    t_checker.add(trad, [samples.opencc(trad, "t2s.json")], [[(0, len(t))] for t in trad],
                  PHRASE)
    t_rows, t_done = t_checker.run(t_rows, t_origin, mend=False)
    print("  rows dropped:", t_done["dropped"])
    gbk_key = lambda r: (len(enc(GBK, r[0])), enc(GBK, r[0]))
    write(sorted(((l, r) for l, r in t_rows.items() if l != r), key=gbk_key)
          + sorted(((l, r) for l, r in t_rows.items() if l == r), key=gbk_key),
          "T2SFixA.txt", GBK, GBK)

    write(standins, "S2T.txt", GBK, BIG5)


if __name__ == "__main__":
    main()
