#include "editing/EntrySplit.h"

#include "core/EntryText.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/TagFolding.h"

namespace {

// An editor line break as the entry stores it.
QString EntryLines(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\n', kHardBreak);
    return Text;
}

QString MsTime(qint64 Ms)
{
    return MsToTimeStr(int(qMax<qint64>(0, Ms)));
}

} // namespace

QString SeparateSplitTime(const QString& Start, const QString& End, int PlainBefore, int PlainTotal)
{
    const qint64 span = TimeStrDiff(End, Start);
    // Without any plain character there is no proportion to keep: halves.
    const qint64 delta = PlainTotal > 0 ? span * PlainBefore / PlainTotal : span / 2;
    return MsTime(qint64(TimeStrToMs(Start)) + delta);
}

SeparatePlan SeparateAtCaret(const QString& EditorText, int Caret, bool CodesShown, const FoldList& Folds,
                             const QString& TimeLine)
{
    // One character per line break, as the caret counts.
    QString s = EditorText;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A caret inside a character outside the basic plane stands after it:
    // the head keeps the character whole.
    const qsizetype p = WholeCharPos(s, qBound(0, Caret, int(s.size())), true);
    QString head = s.left(p);
    QString tail = s.mid(p);
    if (!CodesShown && !Folds.Items.isEmpty()) {
        // The folded pieces go back where their placeholders stand: the
        // head's first, the tail's after them.
        const int inHead = int(head.count(FoldPlaceholder));
        FoldList rest;
        rest.Items = Folds.Items.mid(inHead);
        head = UnfoldTags(head, false, Folds);
        tail = UnfoldTags(tail, false, rest);
    }
    const int a = int(StripTags(head).size());
    const int t = a + int(StripTags(tail).size());
    const QString start = GetStartTime(TimeLine);
    const QString end = GetEndTime(TimeLine);
    const QString split = SeparateSplitTime(start, end, a, t);

    SeparatePlan plan;
    plan.Texts << EntryLines(head) << EntryLines(tail);
    plan.TimeLines << start + kTimeLineArrow + split << split + kTimeLineArrow + end;
    return plan;
}

qint64 SeparatePartCount(SeparateMode Mode, const QString& TimeLine, int N, int Interval)
{
    if (Mode == SeparateMode::Count)
        return qMax(0, N);
    if (Mode != SeparateMode::Interval || Interval <= 0)
        return 0;
    // Times compared as numbers: a part past the end of the day never wraps
    // round to the morning.
    const qint64 start = TimeStrToMs(GetStartTime(TimeLine));
    const qint64 end = TimeStrToMs(GetEndTime(TimeLine));
    if (end < start)
        return 0;
    return (end - start) / Interval + 1;
}

SeparatePlan SeparateTimeLine(SeparateMode Mode, const QString& Text, const QString& TimeLine, int N,
                              int Interval)
{
    SeparatePlan plan;
    if ((Mode == SeparateMode::Count && N < kSeparateMinCount) ||
        (Mode == SeparateMode::Interval && Interval < kSeparateMinInterval))
        return plan;
    const qint64 count = SeparatePartCount(Mode, TimeLine, N, Interval);
    if (count <= 0 || count > kSeparateMaxParts)
        return plan;
    const QString end = GetEndTime(TimeLine);
    const qint64 start = TimeStrToMs(GetStartTime(TimeLine));
    const qint64 step = Mode == SeparateMode::Count ? qint64(TimeStrDiff(end, GetStartTime(TimeLine))) / N
                                                    : qint64(Interval);
    QStringList starts;
    for (qint64 k = 0; k < count; ++k)
        starts << MsTime(start + k * step);
    for (int k = 0; k < starts.size(); ++k) {
        plan.Texts << Text;
        plan.TimeLines << starts[k] + kTimeLineArrow + (k + 1 < starts.size() ? starts[k + 1] : end);
    }
    return plan;
}
