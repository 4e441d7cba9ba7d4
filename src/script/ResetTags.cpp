// Reset tags: reading, setting and clearing, and the overrides in force.
#include "script/ResetTags.h"

#include "core/EntryText.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "script/OverrideTags.h"

namespace {

const QString kReset = QStringLiteral("\\r");

// Where the reset starting at At ends: the next "}" after it, or the next
// backslash after it when that comes first; -1 when neither follows.
qsizetype ResetEnd(const QString& S, qsizetype At)
{
    const qsizetype brace = S.indexOf(u'}', At + 1);
    const qsizetype slash = S.indexOf(u'\\', At + 1);
    if (slash >= 0 && (brace < 0 || slash < brace))
        return slash;
    return brace;
}

// The occurrences of "\r" + Name in blocks that name exactly Name.
template <typename Found>
void ForEachNamedReset(const QString& S, const QString& Name, bool IgnoreCase, Found found)
{
    const QString tag = kReset + Name;
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = IndexOfInBlocks(S, tag, from, cs);
        if (at < 0)
            return;
        const qsizetype after = at + tag.size(); // at the block's "}" at the latest
        if (S[after] == u'\\' || S[after] == u'}')
            from = found(at, tag.size());
        else
            from = at + 1;
    }
}

} // namespace

bool HasResetBlock(const QString& S)
{
    return IndexOfInBlocks(S, kReset) >= 0;
}

QString GetResetStyle(const QString& S)
{
    if (!HasTags(S))
        return QString();
    const qsizetype at = IndexOfInBlocks(S, kReset);
    if (at < 0)
        return QString();
    const qsizetype from = at + kReset.size();
    const qsizetype brace = S.indexOf(u'}', from);
    if (brace < 0)
        return QString();
    const qsizetype slash = S.indexOf(u'\\', from);
    const qsizetype end = slash >= 0 && slash < brace ? slash : brace;
    return S.mid(from, end - from);
}

namespace {

// GetResetTag of the first Limit characters of S, whose resets are those
// that stand in blocks of the whole of S: a block cut at Limit still holds
// its reset.
QString ResetTagBefore(const QString& S, qsizetype Limit, int N, bool WithRest)
{
    const QString head = Limit >= S.size() ? S : S.left(qMax<qsizetype>(0, Limit));
    if (!HasResetBlock(head))
        return QString();
    QString text;
    qsizetype end = -1;
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = IndexOfInBlocks(S, kReset, from);
        if (at < 0 || at + kReset.size() > head.size())
            break;
        end = ResetEnd(head, at);
        ++count;
        // A reset whose end cannot be found is empty and ends the walk.
        text = end < 0 ? QString() : S.mid(at, end - at);
        if (end < 0 || count == N)
            break;
        from = end;
    }
    if (count == 0 || count < N)
        return QString();
    if (WithRest && end >= 0)
        text += GetTagBlock(head.mid(end), 1, false);
    return u'{' + text + u'}';
}

} // namespace

QString GetResetTag(const QString& S, int N, bool WithRest)
{
    return ResetTagBefore(S, S.size(), N, WithRest);
}

QString GetLastResetTagBefore(const QString& S, int Pos, bool WithRest)
{
    return ResetTagBefore(S, Pos, 0, WithRest);
}

QString GetFirstResetTagBefore(const QString& S, int Pos, bool WithRest)
{
    return ResetTagBefore(S, Pos, 1, WithRest);
}

QString GetResetTagDef(const QString& S, int N, bool WithRest)
{
    if (!HasResetBlock(S))
        return QStringLiteral("{\\r}");
    return GetResetTag(S, N, WithRest);
}

QString GetActiveTags(const QString& S, int Pos, bool Enabled)
{
    if (!HasTags(S))
        return QStringLiteral("{\\r}");
    if (!Enabled)
        return QString();
    // Positions from 1: A is the last reset starting at or before Pos.
    const qsizetype last = Pos >= 1 ? LastIndexOfInBlocks(S, kReset, qMin<qsizetype>(Pos - 1, S.size() - 1)) : -1;
    const int a = int(last + 1);
    qsizetype b = 1;
    bool inBlock = false;
    if ((a > 0 && a < Pos) || (a == 1 && Pos == 1)) {
        b = a;
        inBlock = true;
    }
    QString tags;
    const qsizetype stop = qMin<qsizetype>(Pos, S.size());
    for (qsizetype i = b; i <= stop; ++i) {
        const QChar c = S[i - 1];
        if (c == u'}')
            inBlock = false;
        else if (c == u'{')
            inBlock = true;
        else if (inBlock)
            tags += c;
    }
    if (!tags.contains(kReset))
        tags.prepend(kReset);
    if (!tags.isEmpty())
        tags = u'{' + tags + u'}';
    return RemoveTags(tags, QStringLiteral("\\pos,\\fad,\\org,\\kt,\\k,\\kf,\\ko"));
}

QString SetResetStyle(const QString& S, const QString& Style)
{
    if (!HasResetBlock(S))
        return QStringLiteral("{\\r") + Style + u'}' + S;
    const QString text = TidyTagBlocks(S, false);
    // Each reset loses its old name and takes Style.
    QString out;
    out.reserve(text.size() + 16);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = IndexOfInBlocks(text, kReset, from);
        if (at < 0)
            break;
        const qsizetype brace = text.indexOf(u'}', at + kReset.size());
        if (brace < 0)
            break; // an unclosed block: left as it stands
        out += QStringView(text).mid(from, at - from);
        out += kReset;
        out += Style;
        from = brace;
    }
    out += QStringView(text).mid(from);
    if (!out.startsWith(QLatin1String("{\\r")))
        out.prepend(QStringLiteral("{\\r") + Style + u'}');
    return out;
}

QString ClearResetStyles(const QString& S)
{
    // The resets of each block lose their names (one that other tags follow
    // is split off first); the visible text is not written into.
    QString text = MapTagBlocks(S, [](const QString& Block) {
        const QString split = RegExReplace(Block, QStringLiteral("\\\\r[^}]*?\\\\"), QStringLiteral("\\r}{\\"));
        return RegExReplace(split, QStringLiteral("\\\\r[^\\\\]*?}"), QStringLiteral("\\r}"));
    });
    text.remove(QLatin1String("}{"));
    const qsizetype first = IndexOfInBlocks(text, kReset);
    if (first >= 0)
        text.remove(first, kReset.size());
    text.remove(QLatin1String("{}"));
    return TrimCtl(text);
}

QString ClearFirstLineResetStyles(const QString& S)
{
    const qsizetype br = S.indexOf(kHardBreak);
    const QString line = br < 0 ? S : S.left(br);
    if (!HasResetBlock(line))
        return S;
    return ClearResetStyles(line) + (br < 0 ? QString() : S.mid(br));
}

bool HasResetInFirstLine(const QString& S)
{
    if (!S.contains(kReset))
        return false;
    const qsizetype br = S.indexOf(kHardBreak);
    const QString line = br < 0 ? S : S.left(br);
    return line.contains(kReset) && GetTagBlock(line, 1, true).contains(kReset);
}

bool HasResetStyle(const QString& S, const QString& Name, bool IgnoreCase)
{
    if (Name.isEmpty())
        return false;
    bool found = false;
    ForEachNamedReset(S, Name, IgnoreCase, [&](qsizetype, qsizetype) {
        found = true;
        return S.size();
    });
    return found;
}

QString RenameResetStyle(const QString& S, const QString& Name, const QString& NewName, bool IgnoreCase)
{
    if (Name.isEmpty())
        return S;
    QString text = S;
    const QString tag = kReset + NewName;
    // Replaced from the end, so that earlier positions stay valid.
    QList<qsizetype> places;
    ForEachNamedReset(S, Name, IgnoreCase, [&](qsizetype At, qsizetype Length) {
        places.append(At);
        return At + Length;
    });
    for (qsizetype k = places.size() - 1; k >= 0; --k)
        text.replace(places[k], kReset.size() + Name.size(), tag);
    return text;
}

QString RestoreCmd(const QString& Title, const QString& CmdCode)
{
    if (!HasResetBlock(Title))
        return Title;
    // Resets are split off block by block, so that the visible text, where
    // the same letters may stand, is never written into.
    const QString s = MapTagBlocks(Title, [](const QString& Block) {
        return SplitBlocksInMatches(Block, QStringLiteral("\\\\r.*?[\\\\}]"), RegExOptions());
    });
    if (CmdCode.isEmpty())
        return s;
    // Every reset, the first, the last and those of other styles between
    // them, takes the code: none of them may leave a stretch of text without it.
    return MapTagBlocks(s, [&CmdCode](const QString& Whole) {
        const QString content = Whole.mid(1, Whole.size() - 2);
        // The pieces of the block, each a tag with its backslash.
        QStringList tags = content.split(u'\\');
        QString block = tags.takeFirst();
        bool codeAfterBlock = false;
        for (int k = 0; k < tags.size(); ++k) {
            block += u'\\' + tags[k];
            if (!tags[k].startsWith(u'r'))
                continue;
            if (k + 1 == tags.size())
                codeAfterBlock = true;
            else
                block += CmdCode + QStringLiteral("}{");
        }
        QString out = u'{' + block + u'}';
        if (codeAfterBlock)
            out += u'{' + CmdCode + u'}';
        return out;
    });
}
