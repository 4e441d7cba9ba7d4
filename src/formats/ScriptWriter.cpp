// Writing SSA and ASS files: the head as the document holds it, the
// attachment sections, the events header, the other events and one
// "Dialogue:" line per entry.
#include "formats/ScriptWriter.h"

#include "core/Document.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "formats/ScriptReader.h"
#include "formats/SubtitleWriter.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/TextPosition.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

const QString kWriteComma = QStringLiteral(",");

// The lines of a list's text with blanks and control characters cut from
// both ends of the whole.
QStringList TrimmedLines(const QStringList& List)
{
    const QString text = TrimCtl(List.join(QStringLiteral("\r\n")));
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

} // namespace

QString DialogTimeStr(const QString& TimeStr)
{
    const QString t = NormalizeTimeStr(TimeStr);
    // One hour digit below ten hours; from ten hours on both digits stay.
    const QStringView clock = QStringView(t).left(8);
    QString s;
    s.reserve(11);
    s.append(clock.startsWith(u'0') ? clock.mid(1) : clock);
    s.append(u'.');
    s.append(QStringView(t).mid(9, 2));
    return s;
}

namespace {

// Appends DialogTimeStr(TimeStr), without building strings on the way for a
// time already in normal form.
void AppendDialogTime(QString& Out, QStringView TimeStr)
{
    if (!IsNormalTimeStr(TimeStr)) {
        Out += DialogTimeStr(TimeStr.toString());
        return;
    }
    Out += TimeStr.front() == u'0' ? TimeStr.sliced(1, 7) : TimeStr.first(8);
    Out += u'.';
    Out += TimeStr.sliced(9, 2);
}

// The fields of a prefix with Name and Effect trimmed and the first field in
// the form of Subtitles (see RestoreDialog).
QStringList PrefixFieldsOf(const QString& Dialog, SubtitleKind Subtitles)
{
    // The prefix is split once and its fields set one after the other, as
    // GetScriptDialogFiled and SetScriptDialogFiled would set them on the
    // prefix each step gives: a step's prefix is read back trimmed, which
    // matters only when a field at either end begins or ends with a blank.
    QStringList fields = GetScriptDialogFileds(Dialog);
    TrimDialogNameAndEffect(fields);
    ReadBackDialogFileds(fields);
    if (Subtitles == SubtitleKind::Ssa) {
        fields[dfLayer] = QStringLiteral("Marked=") + KeepDigits(fields.at(dfLayer).trimmed());
        ReadBackDialogFileds(fields);
    } else if (Subtitles == SubtitleKind::Ass) {
        for (QString& field : fields)
            field.remove(QStringLiteral("Marked="));
        ReadBackDialogFileds(fields);
    }
    return fields;
}

} // namespace

QString RestoreDialog(const Document& Doc, int Index, SubtitleKind Subtitles)
{
    // Entries mostly share one prefix: what comes before and after the two
    // times is worked out once for it.
    struct Parts {
        QString Dialog;
        SubtitleKind Subtitles = SubtitleKind::None;
        QStringList Fields;
        bool Plain = false; // no field at either end begins or ends with a blank
        QString Head;
        QString Tail;
    };
    thread_local Parts parts;
    const QString& dialog = Doc.ScriptDialogList().at(Index);
    if (parts.Subtitles != Subtitles || parts.Dialog.isNull() || parts.Dialog != dialog) {
        parts.Dialog = dialog.isNull() ? QStringLiteral("") : dialog;
        parts.Subtitles = Subtitles;
        parts.Fields = PrefixFieldsOf(dialog, Subtitles);
        const QStringList& f = parts.Fields;
        auto plain = [](const QString& S) { return S.isEmpty() || (!S.front().isSpace() && !S.back().isSpace()); };
        parts.Plain = plain(f.first()) && plain(f.last());
        parts.Head = JoinScriptDialogFileds({f.first()});
        parts.Tail = f.size() > 3 ? u',' + f.mid(3).join(u',') : QString();
    }
    const QString timeLine = Doc.WrittenTimeLine(Index);
    // The start and end times as GetStartTime and GetEndTime cut them.
    const QStringView startTime = QStringView(timeLine).left(12);
    const QStringView endTime = QStringView(timeLine).right(12);
    const qsizetype count = parts.Fields.size();
    if (parts.Plain) {
        if (count == 1)
            return parts.Head;
        QString r;
        r.reserve(parts.Head.size() + parts.Tail.size() + 2 * 11 + 2);
        r += parts.Head;
        r += u',';
        AppendDialogTime(r, startTime);
        if (count > 2) {
            r += u',';
            AppendDialogTime(r, endTime);
        }
        r += parts.Tail;
        return r;
    }
    const QString start = DialogTimeStr(startTime.toString());
    const QString end = DialogTimeStr(endTime.toString());
    QStringList fields = parts.Fields;
    SetDialogFiled(fields, start, dfStart);
    ReadBackDialogFileds(fields);
    SetDialogFiled(fields, end, dfEnd);
    return JoinScriptDialogFileds(fields);
}

void CheckScriptHead(const Document& Doc, QStringList& List)
{
    QSet<QString> used;
    for (const QString& d : Doc.ScriptDialogList())
        used.insert(GetScriptDialogFiled(d, dfStyle));
    auto isUsed = [&](const QString& Name) {
        if (used.contains(Name))
            return true;
        const QString reset = QStringLiteral("\\r") + Name;
        for (const QString& text : Doc.Items()) {
            if (IndexOfInBlocks(text, reset + u'}') >= 0 || IndexOfInBlocks(text, reset + u'\\') >= 0)
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < List.size();) {
        const QString name = GetStyleNameOfLine(List.at(i));
        if (!name.isEmpty() && !isUsed(name))
            List.removeAt(i);
        else
            ++i;
    }
}

namespace {

// The header line of a script's styles section.
bool IsStylesHeader(const QString& Line)
{
    const QString s = Line.trimmed().toLower();
    return s.startsWith(u'[') && s.endsWith(QLatin1String("styles]"));
}

// Sections of other tools, each after the section it followed in the file.
template <class PutLine>
void PutOtherSections(const Document& Doc, int Place, PutLine& Put)
{
    const QStringList& lines = Doc.OtherSectionsList();
    const QList<int>& places = Doc.OtherSectionsPlaces();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (places.value(k) == Place)
            Put(QStringView(lines.at(k)), -1);
    }
}

// Everything before the first event: the head, the styles, the attachments
// and the events section's header and Format line.
template <class PutLine>
void EmitHeadSections(const Document& Doc, const ScriptWriterOptions& Options, PutLine& Put)
{
    QStringList copy = Options.HeadLines;
    if (Options.SaveCheckStyle)
        CheckScriptHead(Doc, copy);
    const QString eventsFormat = copy.takeLast();
    const QString eventsHeader = copy.takeLast();
    auto putAll = [&Put](const QStringList& Lines) {
        for (const QString& line : Lines)
            Put(QStringView(line), -1);
    };
    qsizetype stylesAt = 0;
    while (stylesAt < copy.size() && !IsStylesHeader(copy.at(stylesAt)))
        ++stylesAt;
    PutOtherSections(Doc, spFirst, Put);
    putAll(copy.mid(0, stylesAt));
    PutOtherSections(Doc, spInfo, Put);
    putAll(copy.mid(stylesAt));
    PutOtherSections(Doc, spStyles, Put);
    if (Options.Attachments) {
        putAll(*Options.Attachments);
    } else {
        if (Options.Fonts)
            putAll(Doc.FontsList());
        PutOtherSections(Doc, spFonts, Put);
        if (Options.Graphics)
            putAll(Doc.GraphicsList());
    }
    PutOtherSections(Doc, spGraphics, Put);
    Put(QStringView(eventsHeader), -1);
    Put(QStringView(eventsFormat), -1);
}

// The other events, trimmed as a whole, each put before the entry it came
// before in the file.
class OtherEventsInPlace {
public:
    explicit OtherEventsInPlace(const Document& Doc)
        : others_(Doc.OtherEventsList()), trimmed_(TrimmedLines(others_)), places_(Doc.OtherEventsPlaces())
    {
        while (!trimmed_.isEmpty() && TrimCtl(QStringView(others_.at(firstKept_))).isEmpty())
            ++firstKept_;
        for (qsizetype k = 0; k < trimmed_.size(); ++k)
            order_ << firstKept_ + k;
        std::stable_sort(order_.begin(), order_.end(),
                         [this](qsizetype A, qsizetype B) { return places_.value(A) < places_.value(B); });
    }
    template <class PutLine>
    void PutBefore(int Index, PutLine& Put)
    {
        for (; next_ < order_.size() && places_.value(order_.at(next_)) <= Index; ++next_)
            Put(QStringView(trimmed_.at(order_.at(next_) - firstKept_)), -1);
    }

private:
    const QStringList& others_;
    const QStringList trimmed_;
    const QList<int>& places_;
    qsizetype firstKept_ = 0;
    QList<qsizetype> order_;
    qsizetype next_ = 0;
};

// The "Dialogue:" lines, the other events between them. True when
// bilingual pairs are to share their left margin afterwards.
template <class PutLine>
bool EmitDialogues(const Document& Doc, const ScriptWriterOptions& Options, OtherEventsInPlace& Others, PutLine& Put)
{
    const DocumentServices& services = Options.Services;
    // A left-aligned bilingual pair is laid out together or not at all: both
    // must be dash lines.
    const bool pairs = Options.LeftAlign && services.IsDoubleLanguageLineD;
    auto partnerOf = [&](int Index) {
        int p = Index;
        return services.IsDoubleLanguageLineD(Doc, p) && p != Index && p >= 0 && p < Doc.Count() ? p : -1;
    };
    auto pairIsDialog = [&](int Index) {
        const int p = partnerOf(Index);
        return p < 0 || IsDialog(SetSoftCr(Doc.Items().at(p), Options.MergeDialog, Doc.CRType));
    };
    // One buffer for every "Dialogue:" line: it keeps its room from line to line.
    QString line;
    for (int i = 0; i < Doc.Count(); ++i) {
        Others.PutBefore(i, Put);
        if (Options.SelectOnly && !Doc.Selection.Selected(i))
            continue;
        QString prefix = RestoreDialog(Doc, i, Options.Subtitles);
        QString text = SetSoftCr(Doc.Items().at(i), Options.MergeDialog, Doc.CRType);
        if (!Options.LeadingCodes.isEmpty()
            && (Options.LeadingCodesExempt.isEmpty() || !text.contains(Options.LeadingCodesExempt)))
            text.prepend(Options.LeadingCodes);
        int marginL = 0;
        if (services.CheckDialog && (!pairs || pairIsDialog(i)) &&
            services.CheckDialog(Doc, text, marginL, Options.Head, i))
            prefix = SetScriptDialogFiled(prefix, ZeroPad(QString::number(marginL), 4), dfMarginL);
        line.resize(0);
        line += prefix;
        line += kWriteComma;
        line += text;
        Put(QStringView(line), i);
    }
    return pairs;
}

// Hands the lines of the file of Doc to Put(QStringView Line, int Entry) in
// order, Entry the entry of a "Dialogue:" line and -1 for the others. The
// view lasts only for the call. True when bilingual pairs are to share their
// left margin afterwards (see BuildScriptLines).
template <class PutLine>
bool EmitScriptLines(const Document& Doc, const ScriptWriterOptions& Options, PutLine&& Put)
{
    EmitHeadSections(Doc, Options, Put);
    OtherEventsInPlace others(Doc);
    const bool pairs = EmitDialogues(Doc, Options, others, Put);
    others.PutBefore(std::numeric_limits<int>::max(), Put);
    PutOtherSections(Doc, spEvents, Put);
    return pairs;
}

} // namespace

QStringList BuildScriptLines(const Document& Doc, const ScriptWriterOptions& Options)
{
    QStringList lines;
    QList<int> written;
    QList<qsizetype> lineOf(Doc.Count(), -1);
    lines.reserve(Options.HeadLines.size() + Doc.Count());
    const bool pairs = EmitScriptLines(Doc, Options, [&](QStringView Line, int Entry) {
        if (Entry >= 0) {
            written << Entry;
            lineOf[Entry] = lines.size();
        }
        lines << Line.toString();
    });
    const DocumentServices& services = Options.Services;
    auto partnerOf = [&](int Index) {
        int p = Index;
        return services.IsDoubleLanguageLineD(Doc, p) && p != Index && p >= 0 && p < Doc.Count() ? p : -1;
    };

    if (pairs) {
        auto marginOf = [&](qsizetype Line) {
            return StrToIntRoundDef(GetScriptDialogFiled(LeftStrItems(lines.at(Line), kWriteComma, 8), dfMarginL), 0);
        };
        auto setMargin = [&](qsizetype Line, int Value) {
            const QString& line = lines.at(Line);
            lines[Line] = SetScriptDialogFiled(LeftStrItems(line, kWriteComma, 8), ZeroPad(QString::number(Value), 4),
                                               dfMarginL)
                          + kWriteComma + RightStrItems(line, kWriteComma, 9);
        };
        for (int k : std::as_const(written)) {
            if (!IsDialog(RightStrItems(lines.at(lineOf[k]), kWriteComma, 9)))
                continue;
            const int p = partnerOf(k);
            if (p <= k || lineOf[p] < 0 || !IsDialog(RightStrItems(lines.at(lineOf[p]), kWriteComma, 9)))
                continue;
            const int m = qMin(marginOf(lineOf[k]), marginOf(lineOf[p]));
            setMargin(lineOf[k], m);
            setMargin(lineOf[p], m);
        }
    }
    return lines;
}

void ForEachScriptLine(const Document& Doc, const ScriptWriterOptions& Options,
                       const std::function<void(QStringView)>& Put)
{
    // Pairs sharing a margin change lines already built: those files are
    // built whole first.
    if (Options.LeftAlign && Options.Services.IsDoubleLanguageLineD) {
        for (const QString& line : BuildScriptLines(Doc, Options))
            Put(QStringView(line));
        return;
    }
    EmitScriptLines(Doc, Options, [&Put](QStringView Line, int) { Put(Line); });
}
