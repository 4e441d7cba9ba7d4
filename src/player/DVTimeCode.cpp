/*
 * Makes subtitle files that show a running wall clock over a video. FindVideoFiles and
 * MergeFileLists gather paths; WriteDVTimeFile then takes one video, reads its write time and
 * length, and hands them to DVTimeCueLines, which steps through the recording second by second and
 * has FormatDVClock render each stamp. The stored settings hold positions in the two pattern
 * lists, so the order of those lists is part of what is saved.
 */
#include "player/DVTimeCode.h"

#include "core/FileProperties.h"
#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TextFile.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "player/MediaProperties.h"
#include "script/DialogFields.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

void DVTimeParams::Load()
{
    EqualPath = RegReadBool(kDVTimeKey, QStringLiteral("EqualPath"), false);
    DateType = RegReadInt(kDVTimeKey, QStringLiteral("DateType"), 0);
    TimeType = RegReadInt(kDVTimeKey, QStringLiteral("TimeType"), 0);
    DoubleLine = RegReadBool(kDVTimeKey, QStringLiteral("DoubleLine"), false);
    CoverWrite = RegReadBool(kDVTimeKey, QStringLiteral("CoverWrite"), false);
    ApplyCmd = RegReadBool(kDVTimeKey, QStringLiteral("ApplyCmd"), false);
    ApplyStyle = RegReadBool(kDVTimeKey, QStringLiteral("ApplyStyle"), false);
    SearchExt = RegReadStr(kDVTimeKey, QStringLiteral("SearchExt"), QStringLiteral("*.MP4"));
    Type = RegReadInt(kDVTimeKey, QStringLiteral("Type"), 0);
    // The stored number may not fit the list: with ten date patterns 0 to 9 pass, and -1 or 10
    // falls back to 0. After Load both indexes can be used on their lists without another check.
    if (DateType < 0 || DateType >= DVDatePatterns().size())
        DateType = 0;
    if (TimeType < 0 || TimeType >= DVTimePatterns().size())
        TimeType = 0;
    // Only 1 selects ASS; every other stored number counts as SRT.
    if (Type != 1)
        Type = 0;
}

void DVTimeParams::Save() const
{
    // The value names must stay the same as in Load, or a choice comes back as its default. When
    // the key cannot be opened or created, nothing is written.
    Registry reg;
    if (!reg.OpenKey(kDVTimeKey, true))
        return;
    reg.WriteBool(QStringLiteral("EqualPath"), EqualPath);
    reg.WriteInteger(QStringLiteral("DateType"), DateType);
    reg.WriteInteger(QStringLiteral("TimeType"), TimeType);
    reg.WriteBool(QStringLiteral("DoubleLine"), DoubleLine);
    reg.WriteBool(QStringLiteral("CoverWrite"), CoverWrite);
    reg.WriteBool(QStringLiteral("ApplyCmd"), ApplyCmd);
    reg.WriteBool(QStringLiteral("ApplyStyle"), ApplyStyle);
    reg.WriteString(QStringLiteral("SearchExt"), SearchExt);
    reg.WriteInteger(QStringLiteral("Type"), Type);
}

const QStringList& DVDatePatterns()
{
    // DateType is stored as a position in this list. Add new patterns at the end: one put in
    // between would make saved choices point at another format.
    static const QStringList patterns{
        QStringLiteral("YYYY-M-D"),   QStringLiteral("YYYY-MM-DD"), QStringLiteral("YYYY年M月D日"),
        QStringLiteral("YY-M-D"),     QStringLiteral("YY-MM-DD"),   QStringLiteral("M-D-YYYY"),
        QStringLiteral("MM-DD-YYYY"), QStringLiteral("M/D/YYYY"),   QStringLiteral("MM/DD/YYYY"),
        QStringLiteral("MM/DD/YY")};
    return patterns;
}

const QStringList& DVTimePatterns()
{
    // TimeType is a position here, so the order matters as for the dates. The Chinese characters
    // are no pattern letters and pass through FormatDVClock as written.
    static const QStringList patterns{
        QStringLiteral("hh:mm:ss"),      QStringLiteral("h:m:s"),      QStringLiteral("h时m分s秒"),
        QStringLiteral("h点m分s秒"),     QStringLiteral("ampm hh:mm:ss"), QStringLiteral("ampm h:m:s"),
        QStringLiteral("ampm h时m分s秒"), QStringLiteral("ampm h点m分s秒")};
    return patterns;
}

ClockWords SystemClockWords()
{
    const QLocale locale = QLocale::system();
    ClockWords w;
    w.Am = locale.amText();
    w.Pm = locale.pmText();
    // The first character of the short date format that is no letter.
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter()) {
            // For "yyyy/M/d" this stops at the first "/". A format made of letters alone never
            // gets here and leaves the default "/".
            w.DateSeparator = QString(c);
            break;
        }
    return w;
}

// Cuts Pattern into runs of one letter; the letter picks the field and the run's length its width.
// For 5 March 2024 the date pattern "YYYY-M-D" gives "2024-3-5", and "MM-DD-YYYY" gives
// "03-05-2024".
QString FormatDVClock(const QDateTime& At, const QString& Pattern, bool DatePattern, const ClockWords& Words)
{
    const QDate d = At.date();
    const QTime t = At.time();
    const bool twelve = Pattern.contains(QStringLiteral("ampm"), Qt::CaseInsensitive);
    int hour = t.hour();
    if (twelve) {
        // The twelve-hour clock has no hour 0: 0 and 12 both become 12, and 13 becomes 1. The word
        // for the half of the day is still chosen from the unchanged t.hour().
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    for (int i = 0; i < Pattern.size();) {
        // Tested before the runs are counted. Otherwise the two m's of "ampm" would be taken as
        // minute fields and the a and p copied as text.
        if (Pattern.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? Words.Am : Words.Pm;
            i += 4;
            continue;
        }
        const QChar c = Pattern.at(i).toLower();
        int run = 1;
        while (i + run < Pattern.size() && Pattern.at(i + run).toLower() == c)
            ++run;
        const auto number = [&](int Value) {
            return run >= 2 ? QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0')) : QString::number(Value);
        };
        if (c == u'y') {
            // One to three y's give the last two digits, so 2024 becomes "24" and 2005 becomes
            // "05".
            out += run >= 4 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == u'm') {
            // The same letter means month or minute, which is why a date and a time need separate
            // calls with DatePattern set to match.
            out += number(DatePattern ? d.month() : t.minute());
        } else if (c == u'd' && DatePattern) {
            out += number(d.day());
        } else if (c == u'h' && !DatePattern) {
            out += number(hour);
        } else if (c == u's' && !DatePattern) {
            out += number(t.second());
        } else if (c == u'/') {
            for (int k = 0; k < run; ++k)
                out += Words.DateSeparator;
        } else {
            // Copied from Pattern, not from the lowered c, so the text keeps its case. A field
            // letter of the other kind, such as "h" in a date pattern, also lands here.
            out += Pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QStringList DVTimeCueLines(const QDateTime& Written, int DurationMs, const DVCueOptions& Options)
{
    // The options hold whole seconds; ",000" adds the milliseconds that the time strings carry.
    const int correction = TimeStrDiff(Options.Corrected + QStringLiteral(",000"), Options.Shown + QStringLiteral(",000"));
    const QDateTime end = Written.addMSecs(correction);
    QDateTime stamp = end.addMSecs(-qint64(DurationMs));
    QStringList lines;
    QString t = kBlankTime;
    QDateTime shown; // no cue yet
    int number = 0;
    // The test looks at the cue already written, so there is at least one and the last starts
    // after the end. A length of 2500 ms gives cues at 0, 1000, 2000 and 3000 ms: 2000 is not yet
    // past the end, 3000 is.
    while (!shown.isValid() || shown <= end) {
        // The cues stop at the end of the day, where their times would wrap.
        const QString timeLine = t + kTimeLineArrow + IncTimeStrInDay(t, 1000);
        shown = stamp;
        const QString date = Options.Prefix + FormatDVClock(shown, Options.DatePattern, true, Options.Words);
        const QString time = FormatDVClock(shown, Options.TimePattern, false, Options.Words);
        if (Options.AssMode == 0) {
            lines << QString::number(++number) << timeLine;
            if (Options.DoubleLine)
                lines << date << time;
            else
                lines << date + QLatin1Char(' ') + time;
            lines << QString();
        } else {
            const QString text = date + (Options.DoubleLine ? QStringLiteral("\\N") : QStringLiteral(" ")) + time;
            const QString dotted = QString(timeLine).replace(QLatin1Char(','), QLatin1Char('.'));
            // ASS times have one hour digit and hundredths. From "00:00:01.000" the ten characters
            // after the first are "0:00:01.00". The stop time begins at 17, behind twelve
            // characters of start time and five of arrow, so its cut starts at 18.
            const QString start = dotted.mid(1, 10);
            const QString stop = dotted.mid(18, 10);
            if (Options.AssMode == 1) {
                lines << QStringLiteral("Dialogue: 0,") + start + QLatin1Char(',') + stop
                             + QStringLiteral(",Default,,0,0,0,,") + text;
            } else {
                // The second call works on the result of the first, so both times end up in the
                // same prefix.
                QString prefix = SetScriptDialogFiled(Options.DialogPrefix, start, kSystemDialogFormat.Start);
                prefix = SetScriptDialogFiled(prefix, stop, kSystemDialogFormat.Stop);
                lines << prefix + QLatin1Char(',') + text;
            }
        }
        stamp = stamp.addMSecs(1000);
        // Asked before t moves on, so no cue starts past the day's end. The clock in stamp is a
        // full date and time and may cross midnight freely; t counts from the start of the video.
        if (PassesDayEnd(t, 1000))
            break;
        t = IncTimeStr(t, 1000);
    }
    return lines;
}

namespace {

void Traverse(const QString& Dir, const QString& Ext, const std::function<bool()>& KeepGoing, QStringList& Found,
              bool& Stopped)
{
    // Leaving out "." and ".." is needed: entering either would recurse without end. The order is
    // left open, since MergeFileLists sorts.
    const QFileInfoList entries =
        QDir(Dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& e : entries) {
        if (e.isDir()) {
            // A linked folder may lead back up the tree: not entered.
            if (!e.isSymLink())
                Traverse(e.filePath(), Ext, KeepGoing, Found, Stopped);
            // A stop inside the sub-folder ends this level too, and each level above it, without
            // asking KeepGoing again.
            if (Stopped)
                return;
        } else if (QLatin1Char('.') + e.suffix().toUpper() == Ext) {
            // suffix() is the part after the last dot, so "a.b.mts" matches ".MTS". Ext must
            // already be in capitals, which FindVideoFiles sees to.
            Found << e.filePath();
        }
        if (KeepGoing && !KeepGoing()) {
            Stopped = true;
            return;
        }
    }
}

} // namespace

QStringList FindVideoFiles(const QString& Dir, const QString& Ext, const std::function<bool()>& KeepGoing,
                           bool* Stopped)
{
    QStringList found;
    bool stopped = false;
    Traverse(Dir, Ext.toUpper(), KeepGoing, found, stopped);
    if (Stopped)
        *Stopped = stopped;
    return found;
}

QStringList MergeFileLists(const QStringList& List, const QStringList& Added)
{
    QStringList all = List + Added;
    // The sort is stable and List comes first, so of two paths that differ only in case the
    // spelling from List stays. The sort is also what lets std::unique find them, as it compares
    // neighbours only.
    std::stable_sort(all.begin(), all.end(),
                     [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }),
              all.end());
    return all;
}

QString WriteDVTimeFile(const QString& Video, const DVTimeFileOptions& Options)
{
    if (!QFileInfo(Video).isFile())
        return {};
    QDateTime created, accessed, written;
    if (!GetFileTimes(Video, created, accessed, written))
        return {};
    const TMediaProperties media = GetVideoProperties(Video);
    if (media.MediaType != 2)
        return {};
    const bool ass = Options.Cues.AssMode != 0;
    QStringList lines = DVTimeCueLines(written, TimeStrToMs(media.StopTimeStr), Options.Cues);
    if (ass)
        lines = Options.AssHead + lines;
    const QFileInfo video(Video);
    const QString folder = Options.Folder.isEmpty() ? video.path() : Options.Folder;
    // Only the last suffix is dropped: "trip.day1.mp4" gives "trip.day1.srt".
    QString name = AddBackslash(folder) + video.completeBaseName() + (ass ? QStringLiteral(".ass") : QStringLiteral(".srt"));
    if (!Options.Overwrite)
        name = GetUniqueFileName(name);
    // Keeps the cast within 0 to 4: -1 becomes 0 and 9 becomes 4.
    const TextEncoding encoding = TextEncoding(qBound(0, Options.EncodingIndex, 4));
    QString error;
    if (WriteSubtitleLines(name, lines, encoding, 0, error) != WriteResult::Written)
        return {};
    return name;
}
