// Karaoke lines: stamps, tags, lead-in and fill style.
#include "effects/KaraokeText.h"

#include "core/ChineseText.h"
#include "core/EntryText.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/KaraokeTags.h"
#include "script/OverrideTags.h"

namespace {

// A karaoke number of a damaged line is held below a day (in centiseconds),
// so that ten times it is still an int.
constexpr qint64 kDayCs = 8'640'000;
// The last stamp of a day, in ms.
constexpr qint64 kLastStampMs = 10 * kDayCs - 10;

int KaraokeNumber(const QString& Digits, bool* Ok)
{
    const qint64 v = Digits.toLongLong(Ok);
    return int(qBound<qint64>(1 - kDayCs, v, kDayCs - 1));
}

// The whole number a karaoke block stands for: what follows "{" and the tag
// name (\ko, or two characters) up to the block's "}"; 0 when that is not a
// whole number.
int BlockDuration(const QString& Block)
{
    if (!Block.startsWith(u'{'))
        return 0;
    const qsizetype close = Block.indexOf(u'}');
    const QString inner = Block.mid(1, close < 0 ? -1 : close - 1);
    const int nameLength = inner.startsWith(QLatin1String("\\ko")) ? 3 : 2;
    bool ok = false;
    const int v = KaraokeNumber(inner.mid(nameLength), &ok);
    return ok ? v : 0;
}

} // namespace

QString KalaOKCmd(int Style)
{
    switch (Style) {
    case 1:
        return QStringLiteral("\\k");
    case 2:
        return QStringLiteral("\\ko");
    default:
        return QStringLiteral("\\K");
    }
}

QStringList LoadKaraokeStamps(const QString& Text, const QString& TimeLine, int MTime)
{
    const QString plain = StripTags(Text);
    const qsizetype n = plain.size();
    // Read against the visible text only: a letter of a dropped <…> tag or
    // drawing is no character of a syllable.
    const QString f = KeepTags(StripHiddenText(Text), QStringLiteral("\\K,\\k,\\ko"), false);
    QStringList stamps(n + 1);
    // Stamps stop at the end of the day, where they would wrap to its start.
    stamps[0] = IncTimeStrInDay(GetStartTime(TimeLine), MTime);
    qsizetype p = 0; // position in f after the last matched character
    qint64 sum = 0;
    // No stamp wraps round past midnight to an earlier time.
    const qint64 room = qMax<qint64>(0, kLastStampMs - TimeStrToMs(stamps[0]));
    for (qsizetype c = 1; c <= n; ++c) {
        // The next character of f outside blocks that equals the plain
        // character; the blocks passed on the way are this syllable's tag.
        QString passed;
        qsizetype q = p;
        bool found = false;
        // A character outside the basic plane matches only whole: its first
        // half alone may be that of a character of a dropped tag or drawing.
        const bool pair = plain[c - 1].isHighSurrogate() && c < n && plain[c].isLowSurrogate();
        while (q < f.size()) {
            if (f[q] == u'{') {
                const qsizetype close = f.indexOf(u'}', q);
                const qsizetype end = close < 0 ? f.size() : close + 1;
                passed += f.mid(q, end - q);
                q = end;
                continue;
            }
            if (f[q] == plain[c - 1] && (!pair || (q + 1 < f.size() && f[q + 1] == plain[c]))) {
                found = true;
                break;
            }
            ++q;
        }
        p = found ? q + 1 : f.size();
        if (!passed.isEmpty()) {
            sum = qMin(sum + 10 * BlockDuration(passed), room);
            stamps[c] = IncTimeStr(stamps[0], int(sum));
        } else {
            stamps[c] = stamps[c - 1];
            if (c > 1)
                stamps[c - 1].clear();
        }
    }
    stamps[n] = IncTimeStrInDay(GetEndTime(TimeLine), MTime);
    return stamps;
}

QString WriteKaraokeText(const QString& Plain, const QStringList& Stamps, const QString& Tag)
{
    const qsizetype n = Plain.size();
    // A stamp inside a character outside the basic plane counts after it:
    // no syllable holds half of one.
    QStringList stamps = Stamps;
    for (qsizetype k = 1; k + 1 < stamps.size() && k < n; ++k) {
        if (stamps[k].isEmpty() || WholeCharPos(Plain, k, true) == k)
            continue;
        if (stamps[k + 1].isEmpty())
            stamps[k + 1] = stamps[k];
        stamps[k].clear();
    }
    QString t;
    qsizetype i = 0;
    int latest = -1; // the latest stamp used so far, in ms
    // Each syllable ends at its stamp counted from the first one in whole
    // centiseconds, rounded: the syllables add up to the line.
    int base = -1;
    auto centis = [&base](int Ms) { return (Ms - base + 5) / 10; };
    // A syllable never runs past the line: no stamp counts after the last.
    const bool capped = n < stamps.size() && !stamps[n].isEmpty();
    const int last = capped ? TimeStrToMs(stamps[n]) : 0;
    auto stampMs = [&](qsizetype K) {
        const int ms = TimeStrToMs(stamps[K]);
        return capped ? qMin(ms, last) : ms;
    };
    while (i < n) {
        if (i >= stamps.size() || stamps[i].isEmpty()) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && (j >= stamps.size() || stamps[j].isEmpty()))
            ++j;
        const int from = qMax(latest, stampMs(i));
        const int to = qMax(from, j < stamps.size() ? stampMs(j) : from);
        latest = to;
        if (base < 0)
            base = from;
        t += u'{' + Tag + QString::number(centis(to) - centis(from)) + u'}' + Plain.mid(i, j - i);
        i = j;
    }
    return t;
}

int NextStampIndex(const QString& Plain, int Index, bool WordMode)
{
    // One step is one character, two units for one outside the basic plane.
    int index = int(WholeCharPos(Plain, Index + 1, true));
    const int n = int(Plain.size());
    if (WordMode && !HasCJKChars(Plain)) {
        // Position p (from 1) holds Plain[p - 1].
        int p = index;
        while (p < n && (p < 1 || Plain[p - 1] != u' '))
            ++p;
        index = qMax(index, p);
    }
    return index;
}

KaraokeTextChange::KaraokeTextChange(const QString& OldPlain, const QString& NewPlain)
    : oldSize_(int(OldPlain.size())), newSize_(int(NewPlain.size()))
{
    const int shorter = qMin(oldSize_, newSize_);
    while (start_ < shorter && OldPlain[start_] == NewPlain[start_])
        ++start_;
    // A character whose first half stayed has changed: the changed part
    // starts in front of it, never inside it.
    start_ = int(WholeCharPos(OldPlain, start_, false));
    while (start_ + end_ < shorter && OldPlain[oldSize_ - 1 - end_] == NewPlain[newSize_ - 1 - end_])
        ++end_;
}

int KaraokeTextChange::Place(int OldPlace) const
{
    if (OldPlace <= 0)
        return 0;
    if (OldPlace >= oldSize_)
        return newSize_;
    if (OldPlace >= oldSize_ - end_)
        return OldPlace + newSize_ - oldSize_;
    return qMin(OldPlace, start_);
}

QStringList KaraokeTextChange::Stamps(const QStringList& OldStamps) const
{
    QStringList r;
    r.resize(newSize_ + 1);
    r.first() = OldStamps.value(0);
    r.last() = OldStamps.value(oldSize_);
    for (int i = 1; i < oldSize_; ++i) {
        const int to = Place(i);
        if (!changed(i) && to > 0 && to < newSize_ && !OldStamps.value(i).isEmpty())
            r[to] = OldStamps.value(i);
    }
    return r;
}

int GetReadyTime(const QString& S)
{
    const QString tags = ExtractTag(MarkKtTag(S), QStringLiteral("\\kt"));
    const qsizetype p = tags.indexOf(QLatin1String("{\\kt"));
    if (p < 0)
        return 0;
    const qsizetype close = tags.indexOf(u'}', p);
    bool ok = false;
    const int v = KaraokeNumber(tags.mid(p + 4, close < 0 ? -1 : close - p - 4), &ok);
    return ok ? v : 0;
}

bool HasKaraokeTags(const QString& S)
{
    return StripTags(S) != KeepTags(S, QStringLiteral("\\K,\\ko,\\kf,\\k"), false);
}

int GetKalaOKSecStyle(const QStringList& Texts, int Stored)
{
    int counts[3] = {0, 0, 0};
    for (const QString& text : Texts) {
        const QString t = TagBlocksOf(text);
        if (t.contains(QLatin1String("\\K")) || t.contains(QLatin1String("\\kf")))
            ++counts[0];
        else if (!t.contains(QLatin1String("\\ko")) && t.contains(QLatin1String("\\k")))
            ++counts[1];
        else if (t.contains(QLatin1String("\\ko")))
            ++counts[2];
    }
    for (int s = 0; s < 3; ++s)
        if (counts[s] > counts[(s + 1) % 3] && counts[s] > counts[(s + 2) % 3])
            return s;
    return Stored;
}

QString ChangeKalaOKSecStyle(const QString& T, const QString& Cmd)
{
    // Only the tags of the blocks change: the visible text keeps its letters.
    const QString codes = TagBlocksOf(T);
    QString from;
    for (const char* name : {"\\K", "\\ko", "\\kf", "\\k"}) {
        const QString n = QString::fromLatin1(name);
        if (codes.contains(n) && Cmd != n) {
            from = n;
            break;
        }
    }
    const struct {
        const char* From;
        const char* To;
    } folds[] = {{"\\koo", "\\ko"}, {"\\kot", "\\kt"}, {"\\kof", "\\kf"},
                 {"\\Ko", "\\ko"},  {"\\Kt", "\\kt"},  {"\\Kf", "\\kf"}};
    return MapTagBlocks(T, [&](QString Block) {
        if (!from.isEmpty())
            Block.replace(from, Cmd, Qt::CaseInsensitive);
        for (const auto& f : folds)
            Block.replace(QString::fromLatin1(f.From), QString::fromLatin1(f.To), Qt::CaseInsensitive);
        return Block;
    });
}

bool HasKaraokeNumber(const QString& Text)
{
    return RegExIsMatch(TagBlocksOf(Text), QStringLiteral("\\\\K.?\\d+"), RegExOption::IgnoreCase);
}

KaraokeLine SetKaraokeLeadIn(const KaraokeLine& Line, int Value)
{
    const int old = GetReadyTime(MarkKtTag(Line.Text)) * 10;
    // Where the singing starts stops at the end of the day, as it would wrap.
    QString start = IncTimeStrInDay(GetStartTime(Line.TimeLine), old);
    start = IncTimeStr(start, -Value * 10);
    KaraokeLine r;
    r.TimeLine = start + kTimeLineArrow + GetEndTime(Line.TimeLine);
    r.Text = TidyTagBlocks(SetReadyTime(TidyTagBlocks(Line.Text, false), Value), false);
    return r;
}
