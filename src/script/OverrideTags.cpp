// Override blocks and tag sets.
#include "script/OverrideTags.h"

#include <QList>

#include <algorithm>

#include "core/TextItems.h"
#include "script/TransformTags.h"

namespace {

const QString kJoin = QStringLiteral("}{");
const QString kEmpty = QStringLiteral("{}");

bool IsLowerAsciiLetter(QChar c)
{
    return c >= u'a' && c <= u'z';
}

// The text trimmed and cut before every backslash; empty pieces are dropped.
QStringList SplitBeforeBackslash(const QString& S)
{
    const QString t = TrimCtl(S);
    QStringList pieces;
    qsizetype begin = 0;
    for (qsizetype i = 1; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == u'\\') {
            if (i > begin)
                pieces << t.mid(begin, i - begin);
            begin = i;
        }
    }
    return pieces;
}

bool HasBraces(const QString& S)
{
    return S.contains(u'{') && S.contains(u'}');
}

// End (0-based, exclusive) of a tag occurrence beginning at Start: the next
// backslash or "}" after it, or the end of S.
qsizetype OccurrenceEnd(const QString& S, qsizetype Start)
{
    for (qsizetype i = Start + 1; i < S.size(); ++i) {
        if (S[i] == u'\\' || S[i] == u'}')
            return i;
    }
    return S.size();
}

// Walks the blocks of S with the given braces and hands every occurrence of
// Name inside a closed block to Found (start, end exclusive). Text from a "{"
// that is never closed on is plain text. Returns nothing; callers collect.
template <typename Found>
void WalkOccurrences(const QString& S, QChar Open, QChar Close, const QString& Name, Found found)
{
    bool inBlock = false;
    qsizetype i = 0;
    while (i < S.size()) {
        const QChar c = S[i];
        if (c == Open) {
            if (!inBlock && S.indexOf(Close, i + 1) < 0)
                return;  // an unclosed block is no block
            inBlock = true;
            ++i;
        } else if (c == Close) {
            inBlock = false;
            ++i;
        } else if (inBlock && !Name.isEmpty() && QStringView(S).mid(i).startsWith(Name)) {
            const qsizetype end = OccurrenceEnd(S, i);
            found(i, end);
            i = end;
        } else {
            ++i;
        }
    }
}

// Whether Name occurs inside a block: CollectTags would not be empty.
bool OccursInBlock(QChar Open, QChar Close, const QString& S, const QString& Name)
{
    bool found = false;
    WalkOccurrences(S, Open, Close, Name, [&](qsizetype, qsizetype) { found = true; });
    return found;
}

// Every occurrence of Name inside blocks, each wrapped in the braces.
QString CollectTags(QChar Open, QChar Close, const QString& S, const QString& Name)
{
    QString out;
    WalkOccurrences(S, Open, Close, Name, [&](qsizetype start, qsizetype end) {
        out += Open + S.mid(start, end - start) + Close;
    });
    return out;
}

// S with every occurrence of Name inside blocks replaced by Name + Value, or
// left out when Value is empty; of occurrences standing back to back only the
// last is written. Every empty block goes as soon as it forms, and the text
// after it then stands in the block around it: removing \fs from
// "{a{\fs1}\fs2}" leaves "{a}", not "{a\fs2}". So no occurrence is left in
// any block of the result, and it holds no empty block. Text after the last
// Close is in no block. One pass over S.
QString ReplaceTags(QChar Open, QChar Close, const QString& S, const QString& Name,
                    const QString& Value)
{
    const qsizetype lastClose = S.lastIndexOf(Close);
    QString out;
    out.reserve(S.size());
    // Positions in out of the braces written and still standing; the last
    // one tells whether out ends inside a block.
    QList<qsizetype> braces;
    auto inBlock = [&] { return !braces.isEmpty() && out[braces.last()] == Open; };
    qsizetype lastEnd = -1;     // end of the previous occurrence in S
    qsizetype lastOutStart = 0; // where it was written in out
    qsizetype i = 0;
    while (i < S.size()) {
        if (i > lastClose) {
            out += QStringView(S).mid(i);  // no block can close any more
            break;
        }
        const QChar c = S[i];
        if (c == Open) {
            braces.append(out.size());
            out += c;
            ++i;
        } else if (c == Close) {
            if (!braces.isEmpty() && braces.last() == out.size() - 1 && out.back() == Open) {
                out.chop(1);  // an empty block
                braces.removeLast();
            } else {
                braces.append(out.size());
                out += c;
            }
            ++i;
        } else if (inBlock() && !Name.isEmpty() && QStringView(S).mid(i).startsWith(Name)) {
            const qsizetype end = OccurrenceEnd(S, i);
            if (i == lastEnd)
                out.truncate(lastOutStart);
            lastOutStart = out.size();
            if (!Value.isEmpty())
                out += Name + Value;
            // A tag that ends a transform has the transform's ")" in its
            // extent; that ")" stays, or the transform would be left open.
            qsizetype stop = end;
            const QStringView occurrence = QStringView(S).mid(i, end - i);
            if (occurrence.endsWith(u')') && occurrence.count(u')') > occurrence.count(u'('))
                stop = end - 1;
            lastEnd = stop;
            i = stop;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Placeholder of the N-th transform taken out of a block; its tag name is \t,
// its end mark keeps \t1 apart from \t10, and its marks (private-use
// characters) survive trimming.
QString TransformPlaceholder(int N)
{
    return QStringLiteral("\\t") + QChar(0xE000) + QString::number(N) + QChar(0xE001);
}

bool NameListed(const QString& Piece, const QStringList& Names)
{
    const QString name = GetTagName(Piece);
    for (const QString& listed : Names) {
        if (GetTagName(listed) == name)
            return true;
    }
    return false;
}

// The content of one block keeping only the listed tags (transforms whole).
QString FilterBlockContent(QString Content, const QStringList& Names)
{
    QStringList transforms;
    int start = 0;
    int length = 0;
    while (FindTransform(Content, 1, start, length)) {
        transforms << Content.mid(start - 1, length).remove(u' ');
        Content.replace(start - 1, length, TransformPlaceholder(int(transforms.size())));
    }
    QString kept;
    for (const QString& piece : SplitBeforeBackslash(Content)) {
        if (NameListed(piece, Names))
            kept += piece;
    }
    for (int n = int(transforms.size()); n >= 1; --n)
        kept.replace(TransformPlaceholder(n), transforms[n - 1]);
    return kept;
}

// Blocks of S with the braces keep only the listed tags; text outside blocks
// and a block never closed stay as they are.
QString FilterTagBlocks(QChar Open, QChar Close, const QString& S, const QStringList& Names)
{
    const QString text = QString(S).replace(QString(Close) + Open, QString());
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != Open) {
            out += text[i++];
            continue;
        }
        const qsizetype close = text.indexOf(Close, i + 1);
        if (close < 0) {
            out += text.mid(i);  // words after an unclosed brace are kept
            break;
        }
        const QString kept = FilterBlockContent(text.mid(i + 1, close - i - 1), Names);
        if (!kept.isEmpty())
            out += Open + kept + Close;
        i = close + 1;
    }
    return out;
}

QStringList SortedIgnoreCase(QStringList List)
{
    // Ties are broken with case, so the order of two pieces that differ only
    // in case does not depend on the order they came in.
    std::sort(List.begin(), List.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return List;
}

// The pieces of a tag set: no braces, cut before every backslash, sorted
// without regard to case.
QStringList TagSetPieces(const QString& S)
{
    return SortedIgnoreCase(SplitBeforeBackslash(DelBraces(S)));
}

qsizetype IndexOfTagName(const QStringList& Pieces, const QString& Name)
{
    for (qsizetype i = 0; i < Pieces.size(); ++i) {
        if (GetTagName(Pieces[i]) == Name)
            return i;
    }
    return -1;
}

// Each match of Pattern in S (with "\N" left as it is), in order.
QStringList MatchTexts(const QString& S, const QString& Pattern, RegExOptions Options)
{
    QStringList matches;
    QString list;
    try {
        list = RegExMatchList(S, Pattern, Options, true);
    } catch (const RegExError&) {
        return matches;
    }
    for (const QString& line : list.split(QStringLiteral("\r\n"))) {
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab > 0)
            matches << line.left(tab);
    }
    return matches;
}

QString ReplaceAllIgnoreCase(const QString& S, const QString& Old, const QString& New)
{
    int count = 0;
    return ReplaceTextCount(S, Old, New, ReplaceFlag::ReplaceAll | ReplaceFlag::IgnoreCase, count);
}

}  // namespace

QString TagBlocksOf(const QString& S)
{
    QString out;
    ForEachTagBlock(S, [&](qsizetype Open, qsizetype Close) { out += QStringView(S).mid(Open, Close - Open + 1); });
    return out;
}

namespace {

// Whether the Length characters from At stand in one block of S: a block
// runs from a "{" to the next "}", so the last "}" before At is followed by
// that block's "{".
bool InOneBlock(QStringView S, qsizetype At, qsizetype Length)
{
    const qsizetype open = S.indexOf(u'{', At > 0 ? S.lastIndexOf(u'}', At - 1) + 1 : 0);
    if (open < 0 || open >= At)
        return false;
    const qsizetype close = S.indexOf(u'}', At);
    return close >= 0 && At + Length - 1 <= close;
}

}  // namespace

qsizetype IndexOfInBlocks(QStringView S, QStringView Code, qsizetype From, Qt::CaseSensitivity Cs)
{
    if (Code.isEmpty())
        return -1;
    for (qsizetype at = S.indexOf(Code, qMax<qsizetype>(0, From), Cs); at >= 0; at = S.indexOf(Code, at + 1, Cs)) {
        if (InOneBlock(S, at, Code.size()))
            return at;
    }
    return -1;
}

qsizetype LastIndexOfInBlocks(QStringView S, QStringView Code, qsizetype From)
{
    if (Code.isEmpty())
        return -1;
    for (qsizetype at = S.lastIndexOf(Code, From); at >= 0; at = at > 0 ? S.lastIndexOf(Code, at - 1) : -1) {
        if (InOneBlock(S, at, Code.size()))
            return at;
    }
    return -1;
}

QString GetTagName(const QString& Tag)
{
    if (Tag.isEmpty())
        return QString();
    qsizetype start = Tag.indexOf(u'\\');
    if (start < 0)
        start = 0;
    qsizetype end = qMin(start + 2, Tag.size());
    while (end < Tag.size() && IsLowerAsciiLetter(Tag[end]))
        ++end;
    return Tag.mid(start, end - start);
}

bool IsRepeatableTag(const QString& Name)
{
    return Name == QLatin1String("\\clip") || Name == QLatin1String("\\t")
        || Name.left(2).toLower() == QLatin1String("\\k");
}

QString TidyTagBlocks(const QString& S, bool DropTrailingBlock)
{
    if (!HasTags(S))
        return S;
    // 1. Brace repair.
    QString text;
    bool inBlock = false;
    bool closed = false;
    qsizetype blockStart = -1;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c == u'{') {
            if (inBlock)
                continue;
            blockStart = text.size();
            text += c;
            inBlock = true;
            closed = false;
        } else if (c == u'}') {
            // Only a block that really ends the text is dropped (stray "}"
            // after it aside); a stray "}" after words must not take them along.
            const bool endsText = inBlock || (closed && text.endsWith(u'}'));
            if (i == S.size() - 1 && DropTrailingBlock && endsText) {
                text.truncate(blockStart);
                break;
            }
            if (closed)
                continue;
            text += c;
            inBlock = false;
            closed = true;
        } else {
            text += c;
        }
    }
    // 2, 3.
    text.replace(kEmpty, QString());
    text.replace(kJoin, QString());
    // 4. A reset gets a block of its own; a "\r" of the visible text is none.
    qsizetype from = 0;
    for (;;) {
        const qsizetype r = IndexOfInBlocks(text, u"\\r", from);
        if (r < 0)
            break;
        const qsizetype brace = text.indexOf(u'}', r + 1);
        const qsizetype slash = text.indexOf(u'\\', r + 1);
        if (brace < 0 || slash < 0)
            break;
        if (slash < brace) {
            text.insert(slash, kJoin);
            from = slash + kJoin.size() + 1;
        } else {
            from = slash + 1;
        }
    }
    // 5. Inside blocks only: the visible text is not written into.
    return MapTagBlocks(text, [](QString Block) {
        return Block.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    });
}

namespace {

// S without any First + Second pair, also none that forms when the pair
// between them goes ("}}{{" loses both pairs): one pass, every character
// either written or cancelled against the one written before it.
QString RemovePairs(const QString& S, QChar First, QChar Second)
{
    // Pairs only form as others go when there is one to begin with.
    const QChar pair[] = {First, Second};
    if (!S.contains(QStringView(pair, 2)))
        return S;
    QString out(S.size(), Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype n = 0;
    for (const QChar c : S) {
        if (c == Second && n > 0 && o[n - 1] == First)
            --n;
        else
            o[n++] = c;
    }
    out.truncate(n);
    return out;
}

}  // namespace

QString MergeTagBlocks(const QString& S)
{
    return RemovePairs(S, u'}', u'{');
}

QString DelEmptyBlocks(const QString& S)
{
    return RemovePairs(S, u'{', u'}');
}

QString DelBraces(const QString& S)
{
    return QString(S).remove(u'{').remove(u'}');
}

QString CollapseBraces(const QString& S)
{
    QString out;
    QChar last;
    for (const QChar c : S) {
        if (c == u'{' || c == u'}') {
            if (c == last)
                continue;
            last = c;
        }
        out += c;
    }
    return out;
}

namespace {

// Walks the closed blocks of S as TagBlockCount counts them; Closed gets the
// number of each block and its content (braces left out, adjacent blocks
// joined). Stops early when Closed returns false.
template <typename Closed>
void WalkBlocks(const QString& S, Closed closed)
{
    bool inBlock = false;
    int count = 0;
    QString content;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (inBlock) {
            if (c == u'}' && i + 1 < S.size() && S[i + 1] == u'{') {
                ++i;
            } else if (c == u'}') {
                inBlock = false;
                if (!closed(++count, content))
                    return;
            } else if (c != u'{') {
                content += c;
            }
        } else if (c == u'{') {
            inBlock = true;
            content.clear();
        }
    }
}

}  // namespace

int TagBlockCount(const QString& S)
{
    int count = 0;
    WalkBlocks(S, [&](int n, const QString&) {
        count = n;
        return true;
    });
    return count;
}

QString GetTagBlock(const QString& S, int N, bool WithBraces)
{
    if (N < 1)
        return QString();
    QString result;
    WalkBlocks(S, [&](int n, const QString& content) {
        if (n < N)
            return true;
        result = content;
        return false;
    });
    if (WithBraces && !result.isEmpty())
        result = u'{' + result + u'}';
    return result;
}

QString GetNthTag(const QString& Block, const QString& Prefix, int N)
{
    if (N < 1)
        return QString();
    int count = 0;
    for (const QString& piece : SplitBeforeBackslash(Block)) {
        if (piece.startsWith(Prefix) && ++count == N)
            return piece;
    }
    return QString();
}

namespace {

// ExtractTag(S, Name) is not empty; Name trimmed.
bool HasTagInBlocks(const QString& S, const QString& Name)
{
    return HasTags(S) && Name.startsWith(u'\\') && HasBraces(S) && OccursInBlock(u'{', u'}', S, Name);
}

}  // namespace

QString ExtractTag(const QString& S, const QString& Name)
{
    const QString name = TrimCtl(Name);
    if (!HasTags(S) || !name.startsWith(u'\\') || !HasBraces(S))
        return QString();
    return CollectTags(u'{', u'}', S, name);
}

QString ExtractTags(const QString& S, const QString& Names)
{
    QString out;
    for (const QString& name : TrimCtl(Names).split(u','))
        out += DelBraces(ExtractTag(S, name));
    return out;
}

QString SetTag(const QString& S, const QString& Name, const QString& Value)
{
    const QString name = TrimCtl(Name);
    if (name.isEmpty())
        return S;
    if (!HasTagInBlocks(S, name)) {
        if (TrimCtl(Value).isEmpty())
            return S;
        return MergeTagBlocks(u'{' + Name + Value + u'}' + S);
    }
    const QString value = TrimCtl(Value);
    QString out = DelEmptyBlocks(ReplaceTags(u'{', u'}', S, name, value));
    // Taking a tag out of a malformed block can join what was left into the
    // same tag again: removing goes on until none is left (each pass that
    // changes anything shortens the text).
    while (value.isEmpty() && HasTagInBlocks(out, name)) {
        const QString next = DelEmptyBlocks(ReplaceTags(u'{', u'}', out, name, value));
        if (next == out)
            break;
        out = next;
    }
    return out;
}

QString RemoveTags(const QString& S, const QString& Names)
{
    QString text = S;
    for (const QString& name : Names.split(u','))
        text = SetTag(text, name, QString());
    return text;
}

QString RemoveTagFromLastBlock(const QString& S, const QString& Name)
{
    if (!TrimCtl(S).endsWith(u'}'))
        return S;
    const qsizetype open = S.lastIndexOf(u'{');
    if (open < 0)
        return S;
    if (TrimCtl(Name).isEmpty())
        return S.left(open);
    return S.left(open) + SetTag(S.mid(open), Name, QString());
}

QString KeepTags(const QString& S, const QString& Names, bool FirstBlockOnly)
{
    const QString names = TrimCtl(Names);
    if (!names.startsWith(u'\\'))
        return StripTags(S);
    if (!HasBraces(S))
        return S;
    const QStringList listed = names.split(u',');
    QString result;
    if (FirstBlockOnly) {
        const QString text = MergeTagBlocks(S);
        const qsizetype close = text.indexOf(u'}');
        result = FilterTagBlocks(u'{', u'}', text.left(close + 1), listed) + text.mid(close + 1);
    } else {
        result = FilterTagBlocks(u'{', u'}', S, listed);
    }
    return CollapseBraces(result);
}

QString DedupTagBlock(const QString& Block)
{
    if (!Block.startsWith(u'{') || !Block.endsWith(u'}'))
        return Block;
    QString block = Block;
    QString transforms;
    for (;;) {
        const QString t = GetTransform(block, 1);
        if (t.isEmpty())
            break;
        const QString rest = DeleteTransform(block, 1);
        if (rest == block)
            break;
        transforms += t;
        block = rest;
    }
    block = MergeTagBlocks(block);
    const qsizetype open = block.indexOf(u'{');
    const qsizetype close = block.indexOf(u'}', open + 1);
    const QString content = open < 0 ? QString()
        : close < 0 ? block.mid(open + 1) : block.mid(open + 1, close - open - 1);
    QStringList pieces = SplitBeforeBackslash(content);
    if (!transforms.isEmpty())
        pieces << transforms;
    QStringList seen;
    QString out;
    for (const QString& piece : pieces) {
        const QString name = GetTagName(piece);
        if (!IsRepeatableTag(name)) {
            if (seen.contains(name))
                continue;
            seen << name;
        }
        out += piece;
    }
    return u'{' + out + u'}';
}

QString DedupTags(const QString& S)
{
    // Cut the text into blocks and the text between them.
    const QString text = TrimCtl(MergeTagBlocks(S));
    QString out;
    qsizetype i = 0;
    qsizetype close = -1;  // the first "}" after the last "{" met
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        // Nested braces share their "}": it is searched for once, not once
        // per "{" (deep nesting would cost the square of its depth).
        if (close < open)
            close = text.indexOf(u'}', open + 1);
        if (close < 0) {
            out += QStringView(text).mid(open);
            break;
        }
        // A "{" inside the block starts a line of its own.
        const qsizetype inner = QStringView(text).mid(open + 1, close - open - 1).indexOf(u'{');
        if (inner >= 0) {
            out += QStringView(text).mid(open, inner + 1);
            i = open + 1 + inner;
            continue;
        }
        out += DedupTagBlock(text.mid(open, close - open + 1));
        i = close + 1;
    }
    return out;
}

QString MoveTagsAfterBreak(const QString& S)
{
    if (!S.contains(u'}'))
        return S;
    QString text = S;
    for (;;) {
        const qsizetype at = text.indexOf(QStringLiteral("}\\N"));
        if (at < 0)
            break;
        qsizetype runStart = 0;
        for (qsizetype j = at - 1; j >= 0; --j) {
            if (text[j] == u'{' && (j == 0 || text[j - 1] != u'}')) {
                runStart = j;
                break;
            }
        }
        const QString run = text.mid(runStart, at + 1 - runStart);
        text = text.left(runStart) + kHardBreak + run + text.mid(at + 1 + kHardBreak.size());
    }
    return text;
}

QString MergeBlocksInMatches(const QString& S, const QString& Pattern, RegExOptions Options)
{
    QString text = S;
    for (const QString& match : MatchTexts(S, Pattern, Options))
        text = ReplaceAllIgnoreCase(text, match, MergeTagBlocks(match));
    return DelEmptyBlocks(text);
}

QString SplitBlocksInMatches(const QString& S, const QString& Pattern, RegExOptions Options)
{
    QString text = S;
    for (const QString& match : MatchTexts(S, Pattern, Options)) {
        if (match.endsWith(u'\\'))
            text = ReplaceAllIgnoreCase(text, match, kJoin + match.chopped(1) + kJoin + u'\\');
    }
    return DelEmptyBlocks(text);
}

QString MergeTagSets(const QString& A, const QString& B)
{
    QStringList a = TagSetPieces(A);
    QStringList b = TagSetPieces(B);
    if (a == b)
        return QString();
    for (QString& piece : a) {
        const qsizetype k = IndexOfTagName(b, GetTagName(piece));
        if (k >= 0)
            piece = b.takeAt(k);
    }
    return a.join(QString()) + b.join(QString());
}

QString DiffTagSets(const QString& A, const QString& B)
{
    QStringList a = TagSetPieces(A);
    QStringList b = TagSetPieces(B);
    if (a == b)
        return QString();
    QString changed;
    QStringList restA;
    for (const QString& piece : a) {
        const qsizetype k = IndexOfTagName(b, GetTagName(piece));
        if (k < 0) {
            restA << piece;
            continue;
        }
        const QString other = b.takeAt(k);
        if (other != piece)
            changed += other;
    }
    return changed + restA.join(QString()) + b.join(QString());
}

bool SameTagSets(const QString& A, const QString& B)
{
    if (A == B)
        return true;
    auto pieces = [](const QString& S) {
        QStringList p;
        QString piece;
        for (const QChar c : S) {
            if (c == u'\\' || c == u'{' || c == u'}') {
                p << piece;
                piece.clear();
            } else {
                piece += c;
            }
        }
        p << piece;
        return SortedIgnoreCase(p);
    };
    return pieces(A) == pieces(B);
}
