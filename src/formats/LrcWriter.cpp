#include "formats/LrcWriter.h"

#include "core/LrcIDtags.h"
#include "formats/SubtitleReader.h"
#include "core/TimeCode.h"

#include <algorithm>

namespace {

// Separates the two parts of a line while the lines are built.
const QChar kPartSep = QChar(0x0002);

// The list's text order with case ignored; equal texts keep a fixed order.
void SortLines(QStringList& Lines)
{
    std::stable_sort(Lines.begin(), Lines.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

QString TimeLineOf(const QString& Line)
{
    return Line.left(kBlankTimeLine.size());
}

} // namespace

QString TimeStrToLrcTag(const QString& TimeStr)
{
    const int minutes = TimeStr.mid(0, 2).toInt() * 60 + TimeStr.mid(3, 2).toInt();
    return QLatin1Char('[') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + QLatin1Char(':')
           + TimeStr.mid(6, 2) + QLatin1Char('.') + TimeStr.mid(9, 2) + QLatin1Char(']');
}

namespace {

// One line per entry that has a time or a lyric, skipped entries noted:
// with blank lines "times|lyric" (the blank lines come next), else
// "lyric|tag".
QStringList EntryLines(const QList<LrcEntry>& Entries, bool BlankLines, QList<int>* Skipped)
{
    QStringList lines;
    for (const LrcEntry& e : Entries) {
        QString start = e.StartTime;
        const QString lyric = KaraokeToLrcWordTimes(start, e.EndTime, e.Text);
        // A lyric line needs only its start: an entry without length is
        // written at its start unless it has nothing to show.
        const bool timed = start < e.EndTime;
        if (!timed && lyric.trimmed().isEmpty()) {
            if (Skipped)
                *Skipped << e.Index;
            continue;
        }
        if (BlankLines)
            lines << start + kTimeLineArrow + (timed ? e.EndTime : start) + kPartSep + lyric;
        else
            lines << lyric + kPartSep + TimeStrToLrcTag(start);
    }
    return lines;
}

// A blank line in every gap over 200 ms and one after the last line; each
// line then "lyric|tag".
QStringList WithBlankLines(QStringList Lines)
{
    SortLines(Lines);
    QStringList withGaps;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (i > 0) {
            const QString prevEnd = GetEndTime(TimeLineOf(Lines.at(i - 1)));
            const QString curStart = GetStartTime(TimeLineOf(Lines.at(i)));
            if (TimeStrDiff(curStart, prevEnd) > 200)
                withGaps << IncTimeStr(prevEnd, 100) + kTimeLineArrow + IncTimeStr(curStart, -100) + kPartSep;
        }
        withGaps << Lines.at(i);
    }
    if (!withGaps.isEmpty()) {
        const QString lastEnd = GetEndTime(TimeLineOf(withGaps.last()));
        // It stops at the end of the day, where a later time would wrap.
        withGaps << IncTimeStrInDay(lastEnd, 100) + kTimeLineArrow + IncTimeStrInDay(lastEnd, 1000) + kPartSep;
    }
    QStringList lines;
    for (const QString& line : std::as_const(withGaps)) {
        const qsizetype sep = line.indexOf(kPartSep);
        lines << line.mid(sep + 1) + kPartSep + TimeStrToLrcTag(GetStartTime(TimeLineOf(line)));
    }
    return lines;
}

// Lines "lyric|tags" of the same lyric, one after another once sorted,
// become one line with all their tags.
QStringList MergedTags(QStringList Lines)
{
    SortLines(Lines);
    QStringList merged;
    QString lastLyric;
    for (const QString& line : std::as_const(Lines)) {
        const qsizetype sep = line.lastIndexOf(kPartSep);
        const QString lyric = line.left(sep);
        if (!merged.isEmpty() && lyric == lastLyric) {
            merged.last() += line.mid(sep + 1);
        } else {
            merged << line;
            lastLyric = lyric;
        }
    }
    return merged;
}

} // namespace

QStringList BuildLrcLines(const QList<LrcEntry>& Entries, const LrcOptions& Options,
                          QStringList& IDtags, QList<int>* Skipped)
{
    QStringList lines = EntryLines(Entries, Options.LrcBlankLine, Skipped);
    if (Options.LrcBlankLine)
        lines = WithBlankLines(lines);
    // From here a line is lyric, separator, tags; the tags hold no separator.
    if (Options.LrcMultiTags && lines.size() > 1)
        lines = MergedTags(lines);
    for (QString& line : lines) {
        const qsizetype sep = line.lastIndexOf(kPartSep);
        line = line.mid(sep + 1) + line.left(sep);
    }

    SetLrcIDtags(IDtags, kLrcReTag);

    if (lines.isEmpty())
        lines << QStringLiteral("[00:00.00]");
    else
        SortLines(lines);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.contains(QLatin1String("][")) && line.endsWith(QLatin1Char(']'))) {
            lines.move(i, lines.size() - 1);
            break;
        }
    }

    return IDtags + lines;
}
