#include "formats/SubtitleReader.h"

#include "core/CodePages.h"
#include "core/TextFile.h"
#include "core/Document.h"
#include "formats/FileDetect.h"
#include "core/LrcIDtags.h"
#include "formats/LrcWriter.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "platform/CodePageConverter.h"
#include "script/DialogFields.h"
#include "script/KaraokeTags.h"
#include "script/OverrideTags.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

int ClampToInt(qint64 V)
{
    return int(std::clamp<qint64>(V, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

bool IsTimeStrForm(const QString& T)
{
    static const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d,\\d\\d\\d$"));
    return form.match(T).hasMatch();
}

// A normalised time string forced into "hh:mm:ss,zzz".
QString ClampTimeStr(const QString& T)
{
    if (IsTimeStrForm(T))
        return T;
    const QStringList parts = T.split(QRegularExpression(QStringLiteral("[:,]")));
    auto field = [&](int i, int max) {
        const QString digits = KeepDigits(parts.value(i));
        // More than two digits is always beyond the limit.
        const int v = digits.size() > 2 ? max : digits.toInt();
        return ZeroPad(QString::number(std::min(v, max)), 2);
    };
    QString ms = KeepDigits(parts.value(3)).left(3);
    while (ms.size() < 3)
        ms += u'0';
    return field(0, 23) + u':' + field(1, 59) + u':' + field(2, 59) + u',' + ms;
}

QString SafeTimeStr(const QString& Raw)
{
    return ClampTimeStr(NormalizeTimeStr(Raw, true));
}

// The leading bracket of S when it is a time tag by itself: "[mm:ss.xx]".
bool StartsWithTimeTag(const QString& S)
{
    static const QRegularExpression tag(QStringLiteral("^\\[\\d+:\\d+\\D?\\d*\\]"));
    return tag.match(S).hasMatch();
}

bool IsWholeNumber(const QString& S, int& N)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+$"));
    if (!number.match(S).hasMatch())
        return false;
    bool ok = false;
    N = S.toInt(&ok);
    return ok;
}

} // namespace

namespace {

// Two digits from At, not above Max (a bound of two digits as well).
bool TwoDigitsUpTo(QStringView S, qsizetype At, char16_t Max0, char16_t Max1)
{
    const char16_t a = S[At].unicode(), b = S[At + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return false;
    return a < Max0 || (a == Max0 && b <= Max1);
}

// A time line already in the form SafeTimeLine gives, "hh:mm:ss,zzz -->
// hh:mm:ss,zzz" with hours up to 23, minutes and seconds up to 59: such a
// line comes back unchanged.
bool IsSafeTimeLine(QStringView S)
{
    if (S.size() != 29 || S.mid(12, 5) != kTimeLineArrow)
        return false;
    for (qsizetype at : {0, 17}) {
        if (S[at + 2] != u':' || S[at + 5] != u':' || S[at + 8] != u',')
            return false;
        if (!TwoDigitsUpTo(S, at, u'2', u'3') || !TwoDigitsUpTo(S, at + 3, u'5', u'9')
            || !TwoDigitsUpTo(S, at + 6, u'5', u'9'))
            return false;
        for (qsizetype i = at + 9; i < at + 12; ++i) {
            if (S[i] < u'0' || S[i] > u'9')
                return false;
        }
    }
    return true;
}

} // namespace

QString SafeTimeLine(const QString& Raw)
{
    if (IsSafeTimeLine(Raw))
        return Raw;
    const QString t = NormalizeTimeLine(Raw);
    const qsizetype arrow = t.indexOf(kTimeLineArrow);
    if (arrow < 0)
        return SafeTimeStr(t) + kTimeLineArrow + SafeTimeStr(t);
    return ClampTimeStr(t.left(arrow)) + kTimeLineArrow + ClampTimeStr(t.mid(arrow + kTimeLineArrow.size()));
}

namespace {

// The encoding LoadSubtitleText reads Bytes in when no code page is given:
// UTF-16 found without a mark is read in the byte order found.
TextEncoding SubtitleEncoding(const QByteArray& Bytes, TextEncoding Encoding)
{
    if (Encoding == TextEncoding::Utf8)
        return Encoding;
    const bool utf16 = Encoding == TextEncoding::Utf16Le || Encoding == TextEncoding::Utf16Be;
    return EncodingOfMark(Bytes, utf16 ? Encoding : TextEncoding::Ansi);
}

// SRT entries from the lines ForEach hands out (QStringView each), each
// handed to Emit when it is complete: see ParseSrtLines. A line waits for the
// next non-blank one, which tells whether it is an index line.
template <class ForEachLine, class EmitEntry>
void ParseSrt(ForEachLine ForEach, EmitEntry Emit)
{
    SubEntry current;
    bool haveCurrent = false;
    QList<QStringView> text;
    auto flush = [&] {
        if (!haveCurrent) {
            text.clear();
            return;
        }
        qsizetype size = 0;
        for (QStringView t : std::as_const(text))
            size += t.size();
        QString joined;
        joined.reserve(size + (text.isEmpty() ? 0 : (text.size() - 1) * kHardBreak.size()));
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (k > 0)
                joined += kHardBreak;
            joined += text[k];
        }
        current.Text = joined;
        text.clear();
        Emit(std::move(current));
        current = SubEntry();
    };
    QStringView pending;
    bool pendingIsTime = false;
    bool havePending = false;
    auto take = [&](QStringView Line, bool NextIsTime) {
        if (pendingIsTime) {
            flush();
            current.TimeLine = SafeTimeLine(Line.toString());
            haveCurrent = true;
            return;
        }
        if (NextIsTime && CheckNumber(Line))
            return;
        if (haveCurrent)
            text.append(Line);
    };
    ForEach([&](QStringView Raw) {
        const QStringView line = TrimCtl(Raw);
        if (line.isEmpty())
            return;
        const bool isTime = CheckTimeLine(line);
        if (havePending)
            take(pending, isTime);
        pending = line;
        pendingIsTime = isTime;
        havePending = true;
    });
    if (havePending)
        take(pending, false);
    flush();
}

} // namespace

int SubtitleCodePage(const QByteArray& Bytes, int CodePage, TextEncoding Encoding)
{
    return CodePage != 0 ? CodePage : EncodingCodePage(SubtitleEncoding(Bytes, Encoding));
}

QString LoadSubtitleText(const QByteArray& Bytes, int CodePage, TextEncoding Encoding)
{
    QString text;
    if (CodePage != 0) {
        if (!CodePageConverter::IsSupported(CodePage))
            throw SubtitleReadError(QStringLiteral("不支持的代码页: %1").arg(CodePage));
        text = CodePageConverter::Decode(Bytes, CodePage);
    } else {
        bool ok = true;
        text = LoadText(Bytes, SubtitleEncoding(Bytes, Encoding), &ok);
        if (!ok)
            throw SubtitleReadError(QStringLiteral("不支持的代码页: %1").arg(GetAnsiCodePage()));
    }
    // A byte-order mark inside the text (joined files) is no character.
    text.remove(QChar(0xFEFF));
    return text;
}

QStringList LoadSubtitleLines(const QByteArray& Bytes, int CodePage, TextEncoding Encoding)
{
    return SplitTextLines(LoadSubtitleText(Bytes, CodePage, Encoding));
}

QList<SubEntry> ParseSrtLines(const QStringList& Lines)
{
    QList<SubEntry> entries;
    ParseSrt(
        [&](auto&& Put) {
            for (const QString& line : Lines)
                Put(QStringView(line));
        },
        [&](SubEntry&& E) { entries.append(std::move(E)); });
    return entries;
}

QList<SubEntry> ParseSrtText(QStringView Text)
{
    QList<SubEntry> entries;
    ParseSrt([&](auto&& Put) { ForEachTextLine(Text, Put); },
             [&](SubEntry&& E) { entries.append(std::move(E)); });
    return entries;
}

void PutSrtText(Document& Doc, QStringView Text, int OpenMode, const QString& Dialog, int Expected)
{
    if (OpenMode == omTimeAxis || OpenMode == omText) {
        PutEntries(Doc, ParseSrtText(Text), OpenMode, Dialog);
        return;
    }
    // As PutEntries appends them, but gathered first and put in as one
    // range: the document and its selection grow once.
    QStringList texts, times;
    texts.reserve(qMax(0, Expected));
    times.reserve(qMax(0, Expected));
    ParseSrt([&](auto&& Put) { ForEachTextLine(Text, Put); },
             [&](SubEntry&& E) {
                 texts.append(std::move(E.Text));
                 times.append(std::move(E.TimeLine));
             });
    if (!Doc.InsertEntries(Doc.Count(), texts, times, QStringList(texts.size(), Dialog)))
        return;
    if (Doc.SubTitleTextList.isEmpty())
        Doc.SubTitleTextList = texts;
    else
        Doc.SubTitleTextList.append(texts);
}

QList<SubEntry> ParseTextLines(const QStringList& Lines)
{
    // Every line is text, also one that looks like a number or a time line.
    QList<SubEntry> entries;
    for (const QString& line : Lines) {
        const QString t = TrimCtl(line);
        if (!t.isEmpty())
            entries.append({kBlankTimeLine, t});
    }
    return entries;
}

QList<SubEntry> ParseLrcLines(const QStringList& Lines, bool LrcBlankLine, QStringList& IDtags)
{
    // 1. Expansion: one line per time tag, each with the text after the last tag.
    QStringList expanded;
    for (const QString& line : Lines) {
        const QString t = TrimCtl(line);
        const TLrcLine r = CheckLrcLine(t, false);
        if (!r.IsLrc)
            continue;
        if (r.IsTag) {
            SetLrcIDtags(IDtags, r.SubTitleText);
            continue;
        }
        // Only brackets that are time tags by themselves are taken off; the
        // first other bracket starts the lyric ("[00:01.00][Chorus] la").
        QStringList tags;
        QString rest = t;
        while (StartsWithTimeTag(rest)) {
            const qsizetype close = rest.indexOf(u']');
            tags.append(rest.left(close + 1));
            rest = rest.mid(close + 1);
        }
        for (const QString& tag : tags)
            expanded.append(tag + rest);
    }
    if (expanded.isEmpty())
        return {{kBlankTimeLine, QString()}};

    // 2. Sorted as text, which orders the lines by their tags.
    QList<int> order(expanded.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(expanded[a], expanded[b], Qt::CaseInsensitive) < 0;
    });

    // 3. End times along the sorted lines.
    const int n = int(order.size());
    QStringList starts, texts;
    for (int k : order) {
        const TLrcLine r = CheckLrcLine(expanded[k], true);
        starts.append(SafeTimeStr(r.TimeStr));
        texts.append(r.SubTitleText);
    }
    int firstNonZero = -1;
    for (int i = 0; i < n && firstNonZero < 0; ++i) {
        if (starts[i] != kBlankTime)
            firstNonZero = i;
    }
    QList<SubEntry> entries(n);
    for (int i = 0; i < n; ++i) {
        const QString& s = starts[i];
        QString end;
        if (s == kBlankTime) {
            end = firstNonZero > i ? IncTimeStr(starts[firstNonZero], -100) : kBlankTime;
        } else {
            // A default end stops at the end of the day, where it would wrap.
            end = IncTimeStrInDay(s, 5000);
            for (int j = i + 1; j < n; ++j) {
                if (starts[j] > s && (LrcBlankLine || !TrimCtl(texts[j]).isEmpty())) {
                    end = IncTimeStr(starts[j], -100);
                    break;
                }
            }
        }
        // 4. Back into the order of the expanded lines.
        entries[order[i]] = {SafeTimeLine(s + kTimeLineArrow + end), texts[i]};
    }
    return entries;
}

QList<int> PutEntries(Document& Doc, const QList<SubEntry>& Entries, int OpenMode,
                      const QString& Dialog)
{
    QList<int> received;
    if (OpenMode == omTimeAxis || OpenMode == omText) {
        for (int k = 0; k < Entries.size(); ++k) {
            if (k >= Doc.SubTitleTextList.size() &&
                !Doc.InsertNullRow(int(Doc.SubTitleTextList.size()), 0, QString(), true,
                                   DefaultScriptDialog(Doc)))
                break;
            if (OpenMode == omTimeAxis)
                Doc.SetTimeLine(k, Entries[k].TimeLine);
            else
                Doc.SubTitleTextList[k] = Entries[k].Text;
            received.append(k);
        }
        return received;
    }
    for (const SubEntry& e : Entries) {
        const int k = Doc.Count();
        if (!Doc.InsertEntry(k, e.Text, e.TimeLine, Dialog))
            break;
        Doc.SubTitleTextList.append(e.Text);
        received.append(k);
    }
    return received;
}

void FinishLrcEntries(Document& Doc, const QList<int>& Received, const QString& TitleName,
                      int MoveMs)
{
    QStringList texts = Doc.SubTitleTextList;
    QStringList times = Doc.TimeList();
    QStringList dialogs = Doc.ScriptDialogList();
    if (texts.size() == times.size() && times.size() == dialogs.size()) {
        for (int k : Received) {
            if (k < 0 || k >= texts.size())
                continue;
            // Word times count from the file's own times, so they are
            // converted before the entry moves.
            texts[k] = LrcWordTimesToKaraoke(texts[k], GetEndTime(times[k]));
            if (MoveMs != 0) {
                const QString t = SafeTimeLine(times[k]);
                times[k] = IncTimeLine(t, MoveMs);
            }
        }
        if (texts.size() > 1) {
            QStringList t, tl, d;
            for (int i = 0; i < texts.size(); ++i) {
                if (!TrimCtl(texts[i]).isEmpty()) {
                    t.append(texts[i]);
                    tl.append(times[i]);
                    d.append(dialogs[i]);
                }
            }
            // A document never ends up without entries: when every text is
            // blank the first entry stays.
            if (t.isEmpty()) {
                t.append(texts.first());
                tl.append(times.first());
                d.append(dialogs.first());
            }
            texts = t;
            times = tl;
            dialogs = d;
        }
        SortTimeList(times, dialogs, texts, QString());
        Doc.SetEntries(texts, times, dialogs);
        Doc.SubTitleTextList = texts;
    }
    const bool hasTitle = std::any_of(Doc.LrcIDtagsList().cbegin(), Doc.LrcIDtagsList().cend(),
                                      [](const QString& l) { return l.contains(QLatin1String("[ti:")); });
    if (!hasTitle) {
        QStringList tags = Doc.LrcIDtagsList();
        SetLrcIDtags(tags, QStringLiteral("[ti: ") + TitleName + u']');
        Doc.SetLrcIDtagsList(tags);
    }
}

QString LrcWordTimesToKaraoke(const QString& Text, const QString& EndTime)
{
    static const QRegularExpression wordTime(QStringLiteral("<\\d+:\\d+\\D?\\d*>"));
    static const QRegularExpression wholeWordTime(QRegularExpression::anchoredPattern(wordTime.pattern()));
    if (!wordTime.match(Text).hasMatch())
        return Text;
    QString s = Text;
    s.replace(u'<', QStringLiteral("\n<"));
    s.replace(u'>', QStringLiteral(">\n"));
    QStringList lines = TrimCtl(s).split(u'\n');
    // The time of a word time; minutes past the hour carry into the hours,
    // as in the time tags of the lines.
    auto timeOf = [](const QString& Line) {
        return SafeTimeStr(CheckLrcLine(u'[' + Line.mid(1, Line.size() - 2) + u']', true).TimeStr);
    };

    QString closing;
    while (!lines.isEmpty()) {
        const QString& last = lines.last();
        if (last.isEmpty()) {
            lines.removeLast();
        } else if (wholeWordTime.match(last).hasMatch()) {
            closing = timeOf(last);
            lines.removeLast();
        } else {
            break;
        }
    }
    QString e = closing.isEmpty() ? EndTime : closing;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!wholeWordTime.match(lines[i]).hasMatch())
            continue;
        const QString t = timeOf(lines[i]);
        lines[i] = QStringLiteral("{\\K") + QString::number(TimeStrDiff(e, t) / 10) + u'}';
        e = t;
    }
    return lines.join(QString());
}

QString KaraokeToLrcWordTimes(QString& StartTime, const QString& EndTime, const QString& Text)
{
    Q_UNUSED(EndTime);
    QString s = Text;
    s.replace(kHardBreak, QStringLiteral(" "));
    s.replace(QLatin1String("\\n"), QStringLiteral(" "));
    if (IndexOfInBlocks(s, u"\\k", 0, Qt::CaseInsensitive) < 0)
        return StripTags(s);

    // Moved times stop at the end of the day, where they would wrap.
    StartTime = IncTimeStrInDay(StartTime, ClampToInt(qint64(GetKtValue(s)) * 10));
    s = MarkKtTag(s);
    s = SetTag(s, QStringLiteral("\\kt"), QString());
    // \kf and \ko become \K before the other tags go, so their times count.
    static const QRegularExpression fillTag(QStringLiteral("\\\\k[fo]"),
                                            QRegularExpression::CaseInsensitiveOption);
    s = MapTagBlocks(s, [](QString Block) { return Block.replace(fillTag, QStringLiteral("\\K")); });
    s = KeepTags(s, QStringLiteral("\\K,\\k"), false);

    // Durations are told from syllables by where they stand (right after
    // "{\K"), not by their form: a syllable "2024" stays text.
    QChar marker(0xE000);
    while (s.contains(marker) && marker.unicode() < 0xF8FF)
        marker = QChar(marker.unicode() + 1);
    static const QRegularExpression karaokeOpen(QStringLiteral("\\{\\\\K"),
                                                QRegularExpression::CaseInsensitiveOption);
    s.replace(karaokeOpen, QStringLiteral("\n") + marker);
    s.replace(u'}', u'\n');
    QStringList lines = TrimCtl(s).split(u'\n');
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == QString(marker)))
        lines.removeLast();

    const QString start = StartTime;
    // Written like a time tag, so minutes go on counting past the hour.
    auto wordTime = [&](qint64 Centis) {
        const QString tag = TimeStrToLrcTag(IncTimeStrInDay(start, ClampToInt(Centis * 10)));
        return u'<' + tag.mid(1, tag.size() - 2) + u'>';
    };
    qint64 a = 0;
    QString out;
    for (const QString& line : lines) {
        if (line.startsWith(marker)) {
            const QString rest = line.mid(1);
            int n = 0;
            if (IsWholeNumber(rest, n)) {
                out += wordTime(a);
                a += n;
            } else {
                out += rest;
            }
        } else {
            out += line;
        }
    }
    out += wordTime(a) + u' ';
    return out;
}
