/*
 * Works out selections, colour ranges and edited texts for an entry text whose codes stand in
 * "{...}" blocks. The functions keep no state: they take a text with a 0-based selection or caret
 * and return a new selection or text, and an empty optional tells the caller that there is nothing
 * to apply. SelScriptSelection goes either to TransformSelection or through GrowToLineBlock and
 * EnclosingBlock. The commands that delete, split and merge codes share ReplaceSelected, which
 * also works out where the selection lies afterwards. Several helpers count positions from 1, so
 * their results are shifted back on return.
 */
#include "editing/EditorPaneText.h"

#include "core/EntryText.h"
#include "script/OverrideTags.h"
#include "script/TagFolding.h"

namespace {

const QChar kLineMark = QChar(0x2551); // "║"

// Ranges from Open to the next Close inside [From, End); for blocks a "\p0"
// between the first "}" and the next one carries the block on to that one.
// The searches stop at End, or at the next "}" for a drawing: a view of a
// long text colors only its visible part.
void CollectRanges(const QString& Text, qsizetype From, qsizetype End, QChar Open, QChar Close,
                   bool Drawings, QList<TextSelection>& Out)
{
    // In "{\p1}m 0 0 l 5 5{\p0}" the first "\p0" lies between the two closing braces, so one range
    // of 21 characters covers both blocks and the drawing between them.
    static const QString kDrawingOff = QStringLiteral("\\p0");
    const QStringView within = QStringView(Text).left(End);
    qsizetype p = From;
    for (;;) {
        const qsizetype open = within.indexOf(Open, p);
        if (open < 0)
            return;
        const qsizetype first = within.indexOf(Close, open);
        if (first < 0)
            return;
        qsizetype close = first;
        if (Drawings) {
            // The first "\p0" after the opening, when it starts before the
            // second "}" (it holds no "}", so it then ends before it too).
            const qsizetype second = Text.indexOf(Close, first + 1);
            const qsizetype off = second < 0 ? -1 : QStringView(Text).left(second).indexOf(kDrawingOff, open);
            if (off > first)
                close = second;
        }
        // A range that reaches End or beyond is dropped whole and ends the search. This can happen
        // for a drawing, whose second brace is searched for in the whole text.
        if (close >= End)
            return;
        Out << TextSelection{int(open), int(close - open + 1)};
        p = close + 1;
    }
}

bool IsBrace(QChar C)
{
    return C == u'{' || C == u'}';
}

// Step 4 of the normal mode: the block around the selection, taken whole.
TextSelection EnclosingBlock(const QString& T, TextSelection Sel)
{
    // Trailing spaces and line marks do not count as selected; the shortened selection is also
    // what comes back when no block is found.
    while (Sel.Length > 0) {
        const QChar c = T[Sel.Start + Sel.Length - 1];
        if (c != u' ' && c != kLineMark && c != u'\n')
            break;
        --Sel.Length;
    }
    const int k = Sel.Start - 1;
    if (k < 0)
        return Sel;
    int open = -1;
    // The nearest brace before the selection decides: "}" means it lies outside a block. With "b1"
    // selected in "{\b1}text" the search finds "{" at 0 and "}" at 4, giving the first five
    // characters.
    for (int i = k; i >= 0; --i) {
        if (T[i] == u'{') {
            open = i;
            break;
        }
        if (T[i] == u'}')
            break;
    }
    if (open < 0)
        return Sel;
    for (int j = k + 1; j < T.size(); ++j) {
        if (T[j] == u'}')
            return {open, j - open + 1};
        if (T[j] == u'{')
            break;
    }
    return Sel;
}

// Steps b to d of the normal mode (positions 1-based as the steps count
// them; T[p] is T.at(p - 1)).
TextSelection GrowToLineBlock(const QString& T, TextSelection Sel)
{
    // Outside the text this gives a null character, which matches none of the tested ones, so
    // looking ahead needs no range checks.
    auto at = [&](int p) { return p >= 1 && p <= T.size() ? T.at(p - 1) : QChar(); };
    int s = Sel.Start + 1;
    const int selEnd = Sel.Start + Sel.Length; // last selected character
    int e = selEnd + 1;

    bool foundBack = false;
    // Searches back within the same line only. With "te" selected in "{\b1}text" s moves to the
    // "{", while e stays put as no further block follows: the result is "{\b1}te".
    for (int p = s; p >= 1 && at(p) != kLineMark; --p) {
        if (at(p) == u'{') {
            s = p;
            foundBack = true;
            break;
        }
    }
    if (!foundBack)
        return Sel;
    for (int p = e; p <= T.size() && at(p) != kLineMark; ++p) {
        if (at(p) == u'{') {
            e = p;
            break;
        }
    }
    // Gives the position after a block starting with "{\r", else p itself. At the start this
    // leaves the reset block out, at the end it takes it in. close counts from 0, hence + 2 to
    // stand behind the brace counted from 1.
    auto pastResetBlock = [&](int p) {
        if (at(p) == u'{' && at(p + 1) == u'\\' && at(p + 2) == u'r') {
            const qsizetype close = T.indexOf(u'}', p - 1);
            if (close >= 0)
                return int(close) + 2;
        }
        return p;
    };
    s = pastResetBlock(s);
    e = pastResetBlock(e);
    TextSelection r{s - 1, qMax(0, e - s)};

    // A reset tag inside the selection takes its whole block; a "\r" of the
    // visible text is text.
    const qsizetype reset = IndexOfInBlocks(T, u"\\r", r.Start);
    if (reset >= 0 && reset < r.Start + r.Length) {
        const qsizetype close = T.indexOf(u'}', reset);
        if (close >= 0)
            r.Length = int(close) - r.Start + 1;
    }
    return r;
}

TextSelection TransformSelection(const QString& T, TextSelection Sel)
{
    auto at = [&](int p) { return p >= 1 && p <= T.size() ? T.at(p - 1) : QChar(); };
    int s = Sel.Start; // 1-based: the character before the selection
    int count = 0;
    // Finding no "{" before the nearest "}" means the selection starts outside a block, and it
    // collapses to a caret.
    for (int p = s; p >= 1 && at(p) != u'}'; --p) {
        if (at(p) == u'{')
            ++count;
    }
    if (count == 0)
        return {Sel.Start, 0};
    // When the selection starts with a backslash, s moves onto the character after it, so that the
    // walk back for one tag stops at this backslash and not at the tag before.
    if (T.mid(Sel.Start, Sel.Length).startsWith(u'\\')) {
        s += 2;
        Sel.Length = qMax(0, Sel.Length - 2);
    }

    static const QString kTransform = QStringLiteral("\\t(");
    const qsizetype found = s >= 1 ? T.lastIndexOf(kTransform, s - 1) : -1;
    const int p = int(found) + 1; // 0 when none
    if (p > 0) {
        // Counts parentheses until they balance, so that a nested pair, as in "\t(\clip(1,2))",
        // does not end the transform early. q is one past the last ")", or 0 when they never
        // balance.
        int opened = 0, closed = 0, q = 0;
        for (int i = p; i <= T.size(); ++i) {
            if (at(i) == u'(')
                ++opened;
            else if (at(i) == u')')
                ++closed;
            if (opened != 0 && opened == closed) {
                q = i + 1;
                break;
            }
        }
        if (q > 0 && s >= p && s <= q)
            return {p - 1, q - p};
    }

    // One tag.
    int start = 1;
    for (int i = s; i >= 1; --i) {
        if (at(i) == u'}') {
            start = s;
            break;
        }
        if (at(i) == u'\\' || at(i) == u'{') {
            start = i;
            break;
        }
    }
    qsizetype n = s >= 1 ? T.indexOf(kTransform, s - 1) : T.indexOf(kTransform);
    if (n < 0)
        n = T.indexOf(u'}', qMax(0, s - 1));
    int selEnd = Sel.Start + Sel.Length; // 1-based last selected character
    // Keeps the end inside the block: with "b1}te" selected in "{\b1}text" n is 4, selEnd drops
    // from 7 to 4, and the result is "\b1".
    if (n >= 0 && selEnd >= n + 1)
        selEnd = qMax(Sel.Start, int(n)); // ends before n
    int end = T.size() + 1;
    for (int j = selEnd + 1; j <= T.size(); ++j) {
        if (at(j) == u'\\' || at(j) == u'}') {
            end = j;
            break;
        }
        if (at(j) == u'{') {
            end = selEnd + 1;
            break;
        }
    }
    return {start - 1, qMax(0, end - start)};
}

} // namespace

QList<TextSelection> EditorCodeRanges(const QString& Text, int From, int To)
{
    QList<TextSelection> ranges;
    // From and To both 0 ask for the whole text.
    const bool whole = From == 0 && To == 0;
    const qsizetype from = whole ? 0 : qBound(0, From, int(Text.size()));
    const qsizetype end = whole ? Text.size() : qBound(qsizetype(0), qsizetype(To), Text.size());
    // The blocks come first and the "<...>" ranges after them, so the list as a whole need not be
    // in text order.
    CollectRanges(Text, from, end, u'{', u'}', true, ranges);
    CollectRanges(Text, from, end, u'<', u'>', false, ranges);
    return ranges;
}

std::optional<TextSelection> CtrlDblClickSelection(const QString& Text, int Caret, bool CodesShown)
{
    Caret = qBound(0, Caret, int(Text.size()));
    if (!CodesShown) {
        // A caret at 0 is handled apart because lastIndexOf takes -1 as the last character of the
        // text. With no placeholder before the caret, -1 + 1 makes the run start at 0.
        const qsizetype before = Caret > 0 ? Text.lastIndexOf(FoldPlaceholder, Caret - 1) : -1;
        const qsizetype after = Text.indexOf(FoldPlaceholder, Caret);
        const int a = int(before) + 1;
        const int b = after < 0 ? int(Text.size()) : int(after);
        return TextSelection{a, qMax(0, b - a)};
    }
    if (!HasTags(Text))
        return std::nullopt;
    int b = -1;
    for (int i = Caret - 1; i >= 0; --i) {
        if (IsBrace(Text[i])) {
            b = i;
            break;
        }
    }
    if (b < 0)
        return std::nullopt;
    int f = int(Text.size());
    for (int i = Caret; i < Text.size(); ++i) {
        if (IsBrace(Text[i])) {
            f = i;
            break;
        }
    }
    // Inside a block both braces are taken, outside only the text between them: in
    // "{\b1}text{\i1}" caret 2 gives "{\b1}" and caret 7 gives "text".
    if (Text[b] == u'{')
        return TextSelection{b, qMin(f, int(Text.size()) - 1) - b + 1};
    return TextSelection{b + 1, qMax(0, f - b - 1)};
}

TextSelection FoldedDblClickSelection(const QString& Text, TextSelection Word, int Click, bool Ctrl)
{
    // The optional can be read unchecked, since the call with CodesShown false returns a selection
    // on every path.
    const TextSelection run = *CtrlDblClickSelection(Text, Click, false);
    if (Ctrl)
        return run;
    const int a = qMax(Word.Start, run.Start);
    const int b = qMin(Word.Start + Word.Length, run.Start + run.Length);
    // A word beside the run, not in it: the caret where the click fell.
    if (b < a)
        return {qBound(run.Start, Click, run.Start + run.Length), 0};
    return {a, b - a};
}

TextSelection SelScriptSelection(const QString& Text, TextSelection Sel, bool TransformMode)
{
    if (Sel.Length <= 0)
        return Sel;
    if (TransformMode)
        return TransformSelection(Text, Sel);

    QString t = Text;
    // One character replaces one, so positions in t are also positions in Text. The mark added at
    // the end closes the last line like the others.
    t.replace(u'\n', kLineMark);
    t += kLineMark;
    const QString selected = t.mid(Sel.Start, Sel.Length);
    if (!selected.contains(u'{') && !selected.contains(u'}')) {
        // Plain text inside a block takes the block; plain text after a
        // block grows back to it.
        const TextSelection block = EnclosingBlock(t, Sel);
        if (block != Sel)
            return block;
    }
    // EnclosingBlock runs last also to cut spaces and line marks off the end of the grown
    // selection.
    return EnclosingBlock(t, GrowToLineBlock(t, Sel));
}

std::optional<TextSelection> GuardFoldedSelection(const QString& Text, TextSelection Sel)
{
    if (Sel.Length <= 0 || !Text.mid(Sel.Start, Sel.Length).contains(FoldPlaceholder))
        return std::nullopt;
    int a = Sel.Start;
    int b = Sel.Start + Sel.Length;
    // Starts one character early to catch a placeholder right before the selection. With "#" as
    // the placeholder, "b#c" selected in "ab#cd#ef" becomes "cd"; without a second one, as in
    // "ab#cd", it becomes "b".
    const qsizetype p1 = Text.indexOf(FoldPlaceholder, qMax(0, a - 1));
    if (p1 >= 0) {
        b = int(p1);
        const qsizetype p2 = Text.indexOf(FoldPlaceholder, p1 + 1);
        if (p2 >= 0) {
            a = int(p1) + 1;
            b = int(p2);
        }
    }
    return TextSelection{a, qMax(0, b - a)};
}

bool InScriptCmd(const QString& Text, TextSelection Sel, bool Brace)
{
    if (Sel.Length <= 0)
        return false;
    // The first brace from the selection's start on decides. With Brace an opening one is passed
    // over, so a selection that starts on the "{" of its block counts as inside.
    for (qsizetype i = qMax(0, Sel.Start); i < Text.size(); ++i) {
        if (Text[i] == u'}')
            return true;
        if (Text[i] == u'{' && !Brace)
            return false;
    }
    return false;
}

namespace {

// Where position P of Before lies in After, After being Before with some
// characters removed (matched greedily from the start).
int PositionAfterRemoval(const QString& Before, const QString& After, int P)
{
    // j counts the kept characters before P. With "{}ab" reduced to "ab", position 3 becomes 1.
    int i = 0;
    int j = 0;
    while (i < P && i < Before.size()) {
        if (j < After.size() && Before[i] == After[j])
            ++j;
        ++i;
    }
    return j;
}

// Text with its selected piece replaced by Piece, then Tidy applied to the
// whole; the selection follows the piece.
std::optional<EditorTextChange> ReplaceSelected(const QString& Text, TextSelection Sel, const QString& Piece,
                                                QString (*Tidy)(const QString&))
{
    const int start = qBound(0, Sel.Start, int(Text.size()));
    const int end = qBound(start, Sel.Start + Sel.Length, int(Text.size()));
    const QString replaced = Text.left(start) + Piece + Text.mid(end);
    const QString result = Tidy ? Tidy(replaced) : replaced;
    if (result == Text)
        return std::nullopt;
    // Both ends are mapped through the removal, so Tidy may delete characters but must not add or
    // reorder them.
    const int a = Tidy ? PositionAfterRemoval(replaced, result, start) : start;
    const int b = Tidy ? PositionAfterRemoval(replaced, result, start + int(Piece.size()))
                       : start + int(Piece.size());
    return EditorTextChange{result, {a, b - a}};
}

} // namespace

std::optional<EditorTextChange> DelScriptCmdText(const QString& Text, TextSelection Sel)
{
    const QString selected = Text.mid(Sel.Start, Sel.Length);
    if (Sel.Length <= 0 || !HasTags(selected))
        return std::nullopt;
    return ReplaceSelected(Text, Sel, StripTags(selected), nullptr);
}

std::optional<EditorTextChange> SplitScriptCmdText(const QString& Text, TextSelection Sel)
{
    if (Sel.Length <= 0)
        return std::nullopt;
    QString piece = Text.mid(Sel.Start, Sel.Length);
    // "\b1\i1" inside its braces becomes "{}{\b1}{\i1}"; the empty pair in front is why
    // DelEmptyBlocks is passed along.
    piece.replace(u'\\', QStringLiteral("}{\\"));
    return ReplaceSelected(Text, Sel, piece, &DelEmptyBlocks);
}

std::optional<EditorTextChange> MergeScriptCmdText(const QString& Text, TextSelection Sel)
{
    if (Sel.Length <= 0)
        return std::nullopt;
    QString piece = Text.mid(Sel.Start, Sel.Length);
    // Joins blocks that touch: "{\b1}{\i1}" becomes "{\b1\i1}", while blocks with text between
    // them stay apart.
    piece.remove(QStringLiteral("}{"));
    return ReplaceSelected(Text, Sel, piece, nullptr);
}

std::optional<EditorTextChange> MoveSelText(const QString& Text, TextSelection Sel, bool Back)
{
    const int start = qBound(0, Sel.Start, int(Text.size()));
    const int length = qBound(0, Sel.Length, int(Text.size()) - start);
    if (length == 0)
        return std::nullopt;
    if (!Back && start > 0 && Text.at(start - 1) == u'{')
        return std::nullopt;
    if (Back && start + length < Text.size() && Text.at(start + length) == u'}')
        return std::nullopt;
    const QString code = Text.mid(start, length);
    QString rest = Text;
    rest.remove(start, length);
    int at;
    if (Back) {
        // The character right after the cut is the next tag's own backslash.
        at = int(rest.size());
        // Moving "\b1" back in "{\b1\i1}" leaves "{\i1}"; the search from index 2 finds "}" at 4,
        // and the result is "{\i1\b1}". Starting at start would find the backslash of "\i1" and
        // put the piece back where it was.
        for (int i = start + 1; i < rest.size(); ++i)
            if (rest.at(i) == u'\\' || rest.at(i) == u'}') {
                at = i;
                break;
            }
    } else {
        at = 0;
        for (int i = start - 2; i >= 0; --i)
            if (rest.at(i) == u'\\' || rest.at(i) == u'{') {
                at = i;
                break;
            }
    }
    rest.insert(at, code);
    return EditorTextChange{rest, {at, length}};
}

EditorTextChange ReplaceSelText(const QString& Text, TextSelection Sel, const QString& Str)
{
    const int start = qBound(0, Sel.Start, int(Text.size()));
    const int length = qBound(0, Sel.Length, int(Text.size()) - start);
    if (length > 0)
        return {Text.left(start) + Str + Text.mid(start + length), {start, int(Str.size())}};
    const qsizetype slash = Text.indexOf(u'\\', start);
    const qsizetype close = Text.indexOf(u'}', start);
    int at;
    // Without a selection Str goes before the nearer of the next backslash and "}", so that it
    // does not split a tag: "\i1" at caret 3 of "{\b1}" gives "{\b1\i1}". With neither ahead it
    // goes right after the next "{", or to the start of the text when there is none.
    if (slash >= 0 || close >= 0)
        at = int(slash < 0 ? close : close < 0 ? slash : qMin(slash, close));
    else
        at = int(Text.indexOf(u'{', start) + 1);
    return {Text.left(at) + Str + Text.mid(at), {at, int(Str.size())}};
}
