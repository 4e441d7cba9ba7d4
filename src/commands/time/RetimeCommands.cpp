#include "commands/time/RetimeCommands.h"

#include "core/ChineseText.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editing/SyncTimeLine.h"
#include "editing/TimeDialogs.h"
#include "editor/Editor.h"
#include "editor/TimeToolHost.h"
#include "editor/FileCommands.h"
#include "commands/time/TimelineChecks.h"

#include <QHash>

#include <algorithm>
#include <vector>
#include <climits>
#include <cmath>

namespace {

QObject* RetimeOwner(Editor& Ed)
{
    return Ed.Host().MessageOwner();
}

// ---- Lines with override tags ----

// For each character of Line: true when it stands inside a "{...}" block or
// an "<...>" tag.
QList<bool> TagMask(const QString& Line)
{
    QList<bool> mask(Line.size(), false);
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar open = Line[i];
        if (open != u'{' && open != u'<')
            continue;
        const qsizetype close = Line.indexOf(open == u'{' ? u'}' : u'>', i + 1);
        if (close < 0)
            break;
        for (qsizetype k = i; k <= close; ++k)
            mask[k] = true;
        i = close;
    }
    return mask;
}

// Line without the blanks in front of its first and after its last visible
// character; tags stay where they are.
QString TrimVisible(const QString& Line)
{
    const QList<bool> mask = TagMask(Line);
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < Line.size(); ++i)
        if (!mask[i] && !Line[i].isSpace()) {
            if (first < 0)
                first = i;
            last = i;
        }
    QString r;
    for (qsizetype i = 0; i < Line.size(); ++i)
        if (mask[i] || (first >= 0 && i >= first && i <= last))
            r += Line[i];
    return r;
}

// Breaks the stored line Line (its measured form Measured) before the
// measured character at 1-based position Cut; blanks at the break are
// dropped. Returns false when Measured is not Line with its tags and outer
// blanks taken away (soft breaks or drawings inside): the line stays.
bool BreakStoredLine(const QString& Line, const QString& Measured, int Cut, QString& Result)
{
    const QList<bool> mask = TagMask(Line);
    QString visible;
    QList<qsizetype> pos;
    for (qsizetype i = 0; i < Line.size(); ++i)
        if (!mask[i]) {
            visible += Line[i];
            pos.append(i);
        }
    if (visible.trimmed() != Measured)
        return false;
    const QString head = Cut > 1 ? Measured.left(Cut - 1).trimmed() : QString();
    const QString tail = Cut > 0 ? Measured.mid(Cut - 1).trimmed() : Measured;
    if (head.isEmpty() || tail.isEmpty()) {
        Result = TrimVisible(Line);
        return true;
    }
    qsizetype lead = 0;
    while (lead < visible.size() && visible[lead].isSpace())
        ++lead;
    const qsizetype v = lead + Cut - 1;
    const qsizetype p = v < pos.size() ? pos[v] : Line.size();
    Result = TrimVisible(Line.left(p)) + kHardBreak + TrimVisible(Line.mid(p));
    return true;
}

} // namespace

// ---- Overlong lines ----

QString MeasuredText(const Editor& Ed, const QString& Text)
{
    QString t = SetSoftCr(Ed, StripTags(Text), false);
    t.replace(QStringLiteral("\\n"), Ed.Actions.IsChecked(ActionId::Action_HardCr) ? kHardBreak : QStringLiteral(" "));
    return t;
}

TooLongLine MeasureLine(const QString& Line, int LineMax, bool OnlyCn)
{
    TooLongLine r;
    const bool cjk = HasCJKChars(Line);
    if (OnlyCn && !cjk)
        return r;
    if (cjk) {
        r.Over = Line.size() > LineMax;
        // A character outside the basic plane that the limit would halve
        // goes whole to the next line: the head stays within the limit.
        r.Cut = int(WholeCharPos(Line, qsizetype(LineMax), false)) + 1;
    } else {
        r.Over = Line.size() > 2 * qint64(LineMax);
        const qsizetype blank = Line.indexOf(u' ', std::max<qsizetype>(0, 2 * qsizetype(LineMax) - 2));
        r.Cut = blank < 0 ? 0 : int(blank + 1);
    }
    return r;
}

QList<int> SearchTooLong(Editor& Ed, const SearchTooLongParams& Params)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int current = sel.ItemIndex();
    const bool onlySelected = Ed.Actions.IsChecked(ActionId::Action_FindInSelected);
    const QString undoTitle = QStringLiteral("超限自动换行");
    bool undone = false;
    QList<int> hits;
    doc.SearchList.clear();
    // One change of the list for the whole search, not one per entry.
    EntryListLock lock(sel);
    for (int i = 0; i < doc.Count(); ++i) {
        if (onlySelected && !sel.Selected(i))
            continue;
        sel.SetSelected(i, false);
        QString stored = doc.Items()[i];
        QString t = MeasuredText(Ed, stored);
        int c = StrItemCount(t, kHardBreak);
        bool hit = false;
        for (int k = 0; k < c; ++k) {
            const QString line = GetStrItem(t, kHardBreak, k);
            const TooLongLine m = MeasureLine(line, Params.LineMax, Params.OnlyCn);
            if (!m.Over)
                continue;
            hit = true;
            if (!Params.AutoCR)
                continue;
            // The break goes into the stored line that reads as this line;
            // its tags and the other lines stay as they are.
            QStringList lines = stored.split(kHardBreak);
            if (lines.size() != c || MeasuredText(Ed, lines[k]) != line)
                continue;
            QString broken;
            if (!BreakStoredLine(lines[k], line, m.Cut, broken) || broken == lines[k])
                continue;
            lines[k] = broken;
            if (!undone) {
                Ed.UndoCommand(InterfaceText(undoTitle), kUndoSnapshot, UndoItemKind::Snapshot);
                undone = true;
            }
            stored = lines.join(kHardBreak);
            doc.SetItem(i, stored);
            t = MeasuredText(Ed, stored);
            c = StrItemCount(t, kHardBreak);
        }
        if (hit) {
            sel.SetSelected(i, true);
            hits.append(i);
            doc.SearchList.append(QString::number(i));
        }
    }
    sel.SetItemIndex(hits.isEmpty() ? current : hits.first());
    return hits;
}

void Action_SearchTooLongExecute(Editor& Ed)
{
    SearchTooLongParams params;
    const bool work =
        RunParameterCommand(Ed.BatchCtx, params, [&Ed](SearchTooLongParams& p, bool SetDefaults) {
            SetDelayQuery q;
            q.Caption = InterfaceText(QStringLiteral("限定字数"));
            q.Prompt = InterfaceText(QStringLiteral("\r\n每条限定汉字数(外文自动参考其宽度)："));
            q.UnitLabel.clear();
            q.Number = QString::number(p.LineMax);
            q.CnVisible = true;
            q.CnChecked = p.OnlyCn;
            q.CRVisible = true;
            q.CRChecked = p.AutoCR;
            q.SetDefaults = SetDefaults;
            const bool ok = Ed.Host().SetDelayDialog(q);
            p.OnlyCn = q.CnChecked;
            p.AutoCR = q.CRChecked;
            int n = 0;
            p.LineMax = ReadDelayNumber(q.Number, n) ? n : 0;
            return ok && !SetDefaults;
        });
    if (!work)
        return;
    const QList<int> hits = SearchTooLong(Ed, params);
    Document& doc = Ed.Doc;
    QString text;
    if (!hits.isEmpty()) {
        doc.SearchTitle = QStringLiteral("超长字幕行");
        text = CheckRangeStr(Ed) + QStringLiteral("中共找到 ") + QString::number(hits.size()) +
               QStringLiteral(" 条字数超过 ") + QString::number(params.LineMax) + QStringLiteral(" 汉字宽度的字幕！");
        if (params.AutoCR)
            text += QStringLiteral("并已按限定自动换行。");
    } else {
        doc.SearchTitle.clear();
        text = CheckRangeStr(Ed) + QStringLiteral("中没有找到超过 ") + QString::number(params.LineMax) +
               QStringLiteral(" 汉字宽度的字幕行！");
    }
    MsgBox(RetimeOwner(Ed), QStringLiteral("搜索超长行"), MB_OK | MB_ICONINFORMATION, text, IDYES);
}

// ---- Duration change ----

bool ChangeShowTimes(Editor& Ed, const ChangeShowTimeParams& Params, QString& Message)
{
    Document& doc = Ed.Doc;
    const bool percent = Params.Method == 1;
    const int D = Params.Duration;
    const int Sh = Params.ShowTime;
    const QList<int> selected = doc.Selection.SelectedIndexes();
    // A time past the end of the day would wrap to the day's start.
    const QString pastDayEnd = QStringLiteral("改变后的时间将超过 24 小时，字幕未作改变。");
    TimeLineMoves moves(doc);
    for (int i : selected) {
        const QString& line = moves.Line(i);
        // Each time is read once and written once: this runs for every
        // selected entry. Moved times stop at zero.
        const qint64 s = TimeStrToMs(GetStartTime(line)) + Sh;
        const qint64 e = TimeStrToMs(GetEndTime(line)) + Sh;
        if (s >= kDayMs || e >= kDayMs) {
            Message = pastDayEnd;
            return false;
        }
        const qint64 s1 = qMax<qint64>(0, s);
        const qint64 e1 = qMax<qint64>(0, e);
        qint64 delta = D;
        if (percent)
            delta = qint64(std::nearbyint(double((e1 - s1) * D) / 100.0));
        delta = std::clamp<qint64>(delta, INT_MIN, INT_MAX);
        if (e1 + delta >= kDayMs) {
            Message = pastDayEnd;
            return false;
        }
        // The duration never becomes negative.
        const qint64 e2 = std::max({qint64(0), e1 + delta, s1});
        moves.Move(i, MsToTimeStr(int(s1)) + kTimeLineArrow + MsToTimeStr(int(e2)));
    }
    // The step is recorded for a change that is made, before it is made.
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_ChangeShowTime), kUndoSnapshot, UndoItemKind::Snapshot);
    moves.Apply(doc);
    QString msg = QStringLiteral("已将所选的 ") + QString::number(selected.size()) + QStringLiteral(" 条字幕每条的");
    if (D > 0)
        msg += QStringLiteral("显示持续时长增加了 ");
    else if (D < 0)
        msg += QStringLiteral("显示持续时长减少了 ");
    msg += QString::number(std::abs(qint64(D))) + (percent ? QStringLiteral("%") : QStringLiteral("ms"));
    if (Sh != 0)
        msg += (Sh < 0 ? QStringLiteral("\r\n显示时间提前了 ") : QStringLiteral("\r\n显示时间延迟了 ")) +
               QString::number(std::abs(qint64(Sh))) + QStringLiteral("ms");
    doc.ModifySaved = false;
    Message = msg;
    return true;
}

void Action_ChangeShowTimeExecute(Editor& Ed)
{
    TimeToolHost& tools = Ed.TimeTools();
    ChangeShowTimeParams params;
    const bool work =
        RunParameterCommand(Ed.BatchCtx, params, [&tools](ChangeShowTimeParams& p, bool SetDefaults) {
            return tools.ChangeShowTimeDialog(p, SetDefaults) && !SetDefaults;
        });
    if (!work) {
        return;
    }
    QString msg;
    const bool done = ChangeShowTimes(Ed, params, msg);
    MsgBox(RetimeOwner(Ed), Ed.Actions.HintOf(ActionId::Action_ChangeShowTime),
           MB_OK | (done ? MB_ICONINFORMATION : MB_ICONWARNING), msg, IDYES);
}

// ---- Time scaling ----

bool TimeListIsSorted(const QStringList& TimeList)
{
    // Repeated time lines pair up in order (first with second, third with
    // fourth...): the first of each pair stays in the list, its partner goes
    // to a second list in the order of the first ones. Both must be sorted.
    const qsizetype n = TimeList.size();
    QHash<QString, qsizetype> open; // time line -> place of an unpaired first
    open.reserve(n);
    QList<qsizetype> partner(n, -1); // first's place -> its partner's
    QStringList firsts;
    firsts.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto it = open.find(TimeList[i]);
        if (it == open.end()) {
            open.insert(TimeList[i], i);
            firsts << TimeList[i];
        } else {
            partner[*it] = i;
            open.erase(it);
        }
    }
    QStringList partners;
    for (qsizetype i = 0; i < n; ++i) {
        if (partner[i] >= 0)
            partners << TimeList[partner[i]];
    }
    return IsListSorted(firsts) && IsListSorted(partners);
}

bool FindScaleRun(const Editor& Ed, int& S, int& T)
{
    const EntrySelection& sel = Ed.Doc.Selection;
    int run = 0;
    int i = 0;
    for (; i < Ed.Doc.Count(); ++i) {
        if (sel.Selected(i))
            ++run;
        else if (run >= 3)
            break;
        else
            run = 0;
    }
    if (run < 3)
        return false;
    T = i - 1;
    S = T - run + 1;
    return true;
}

bool ScaleRun(Editor& Ed, int S, int T, const QString& Begin, const QString& End, QString* Error)
{
    Document& doc = Ed.Doc;
    // A time past the end of the day would wrap to the day's start.
    auto pastDayEnd = [Error] {
        if (Error)
            *Error = QStringLiteral("缩放后的时间将超过 24 小时，字幕未作缩放。");
        return false;
    };
    // Each time of the run is read once and written once: this runs for
    // every entry of the run.
    const int n = T - S + 1;
    std::vector<qint64> starts(n), ends(n);
    for (int k = 0; k < n; ++k) {
        const QString& line = doc.TimeList()[S + k];
        starts[k] = TimeStrToMs(GetStartTime(line));
        ends[k] = TimeStrToMs(GetEndTime(line));
    }
    // The shift first moves the run, so the span is what it will be then.
    const QString first = GetStartTime(doc.TimeList()[S]);
    const qint64 shift = Begin != first ? TimeStrDiff(Begin, first) : 0;
    for (int k = 0; k < n; ++k) {
        if (starts[k] + shift >= kDayMs || ends[k] + shift >= kDayMs)
            return pastDayEnd();
        // Moved times stop at zero.
        starts[k] = qMax<qint64>(0, starts[k] + shift);
        ends[k] = qMax<qint64>(0, ends[k] + shift);
    }
    const qint64 L = starts[n - 1] - starts[0];
    const qint64 R = TimeStrDiff(End, Begin);
    // An end at or before the begin would turn the run's time lines inside out.
    if (L <= 0 || R <= 0) {
        if (Error)
            *Error = QStringLiteral("所选区域的开始条与结束条显示时间相同，无法缩放。");
        return false;
    }
    auto line = [](qint64 Start, qint64 End) {
        return MsToTimeStr(int(Start)) + kTimeLineArrow + MsToTimeStr(int(End));
    };
    TimeLineMoves moves(doc);
    if (shift != 0)
        for (int k = 0; k < n; ++k)
            moves.Move(S + k, line(starts[k], ends[k]));
    const qint64 A = TimeStrToMs(End) - starts[n - 1];
    for (int k = 0; k < n; ++k) {
        const qint64 off = starts[k] - starts[0];
        const qint64 dur = ends[k] - starts[k];
        const qint64 s = starts[k] + off * A / L;
        const qint64 e = s + dur * R / L;
        if (s >= kDayMs || e >= kDayMs)
            return pastDayEnd();
        moves.Move(S + k, line(qMax<qint64>(0, s), qMax<qint64>(0, e)));
    }
    // The step is recorded for a change that is made, before it is made.
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_SelScaleChange), kUndoSnapshot, UndoItemKind::Snapshot);
    moves.Apply(doc);
    doc.ModifySaved = false;
    return true;
}

void Action_SelScaleChangeExecute(Editor& Ed)
{
    const QString hint = Ed.Actions.HintOf(ActionId::Action_SelScaleChange);
    Document& doc = Ed.Doc;
    if (doc.Selection.SelCount() < 3) {
        MsgBox(RetimeOwner(Ed), QStringLiteral("提示"), MB_OK | MB_ICONINFORMATION,
               QStringLiteral("请选择缩放区域！缩放区域应包括连续三条以上的所选字幕。"), IDYES);
        return;
    }
    int S = -1, T = -1;
    if (!FindScaleRun(Ed, S, T)) {
        MsgBox(RetimeOwner(Ed), QStringLiteral("提示"), MB_OK | MB_ICONINFORMATION,
               QStringLiteral("所选区域应包括连续三条以上的所选字幕。"), IDYES);
        return;
    }
    if (!TimeListIsSorted(doc.TimeList())) {
        const QString text =
            QStringLiteral("　　当前字幕时间轴未排序或者有交叉重叠，需时间轴排序后才能继续进行。\r\n"
                           "　　按 \u201c确定\u201d 将执行时间轴排序后退出，重新选择缩放区域后再执行本操作；\r\n"
                           "　　按 \u201c取消\u201d 直接退出。");
        if (MsgBox(RetimeOwner(Ed), hint, MB_OKCANCEL | MB_ICONINFORMATION, text, IDCANCEL) == IDOK)
            Ed.Actions.Execute(ActionId::Action_SortForTime);
        return;
    }
    Action* trace = Ed.Actions.Find(ActionId::Action_TraceTime);
    const bool traceWas = trace && trace->Enabled;
    if (trace)
        trace->Enabled = false;
    TwoTimeQuery q;
    q.S = S;
    q.T = T;
    q.BeginLabel = InterfaceText(QStringLiteral("请校正所选区域开始条(第") + QString::number(S + 1) +
                                 QStringLiteral("条)显示时间:"));
    q.BeginHint = InterfaceText(QStringLiteral("点击此处可跳至第") + QString::number(S + 1) + QStringLiteral("条"));
    q.EndLabel = InterfaceText(QStringLiteral("请校正所选区域结束条(第") + QString::number(T + 1) +
                               QStringLiteral("条)显示时间:"));
    q.EndHint = InterfaceText(QStringLiteral("点击此处可跳至第") + QString::number(T + 1) + QStringLiteral("条"));
    q.BeginTime = GetStartTime(doc.TimeList()[S]);
    q.EndTime = GetStartTime(doc.TimeList()[T]);
    bool ok = Ed.Host().InputTimeDialog(q);
    while (ok && TimeStrDiff(q.EndTime, q.BeginTime) <= 0) {
        MsgBox(RetimeOwner(Ed), hint, MB_OK | MB_ICONWARNING,
               QStringLiteral("所选区域结束条的显示时间必须晚于开始条的显示时间，无法缩放。"), IDYES);
        // The dialog comes back with the times as typed, to be corrected.
        ok = Ed.Host().InputTimeDialog(q);
    }
    if (trace)
        trace->Enabled = traceWas;
    QString error;
    if (ok && !ScaleRun(Ed, S, T, q.BeginTime, q.EndTime, &error))
        MsgBox(RetimeOwner(Ed), hint, MB_OK | MB_ICONINFORMATION, error, IDYES);
}

// ---- Frame-rate change ----

int FpsFromText(const QString& Text, float Default)
{
    bool ok = false;
    float v = Text.trimmed().toFloat(&ok);
    if (!ok)
        v = Default;
    const double r = std::nearbyint(double(v) * 1000.0);
    return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : int(r);
}

QString FpsText(int Fps)
{
    return QString::asprintf("%.3f", Fps / 1000.0);
}

bool ChangeFps(Editor& Ed, int FromFps, int ToFps, const QString& UndoTitle, QString* Error)
{
    Document& doc = Ed.Doc;
    if (FromFps <= 0 || ToFps <= 0) {
        if (Error)
            *Error = QStringLiteral("帧率必须大于 0，字幕未作转换。");
        return false;
    }
    const qint64 day = 24LL * 3600 * 1000;
    QStringList times = doc.TimeList();
    for (QString& line : times) {
        const qint64 s = qint64(TimeStrToMs(GetStartTime(line))) * FromFps / ToFps;
        const qint64 e = qint64(TimeStrToMs(GetEndTime(line))) * FromFps / ToFps;
        if (s >= day || e >= day) {
            if (Error)
                *Error = QStringLiteral("转换后的时间将超过 24 小时，字幕未作转换。");
            return false;
        }
        line = MsToTimeStr(int(s)) + kTimeLineArrow + MsToTimeStr(int(e));
    }
    Ed.UndoCommand(UndoTitle, kUndoSnapshot, UndoItemKind::Snapshot);
    // Lines changed in place: the selection and the list's place stay.
    doc.ChangeLines(EntryList::TimeLine, times);
    doc.ModifySaved = false;
    return true;
}

void Action_ChangeFpsExecute(Editor& Ed)
{
    TimeToolHost& tools = Ed.TimeTools();
    const QString hint = Ed.Actions.HintOf(ActionId::Action_ChangeFps);
    ChangeFpsParams params;
    const bool batch = CommandMode(Ed.BatchCtx) == BatchCommandMode::Batch;
    const bool work = RunParameterCommand(Ed.BatchCtx, params, [&tools](ChangeFpsParams& p, bool SetDefaults) {
        return tools.FpsDialog(p, SetDefaults) && !SetDefaults;
    });
    if (!work || (!batch && params.FromFps == params.ToFps))
        return;
    QString error;
    if (!ChangeFps(Ed, params.FromFps, params.ToFps, InterfaceText(QStringLiteral("帧率转换")), &error)) {
        MsgBox(RetimeOwner(Ed), hint, MB_OK | MB_ICONWARNING, error, IDYES);
        return;
    }
    MsgBox(RetimeOwner(Ed), hint, MB_OK | MB_ICONINFORMATION,
           QStringLiteral("当前字幕的帧率已从 ") + FpsText(params.FromFps) + QStringLiteral(" 转换到 ") +
               FpsText(params.ToFps),
           IDYES);
}

void RegisterRetimeCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_SearchTooLong, [&Ed] { Action_SearchTooLongExecute(Ed); });
    t.Bind(ActionId::Action_ChangeShowTime, [&Ed] { Action_ChangeShowTimeExecute(Ed); },
           [&Ed](Action& A) {
               A.Enabled = Ed.Doc.Selection.SelCount() > 0 || Ed.BatchCtx.ActionSender == BatchSender::Option;
           });
    t.Bind(ActionId::Action_SelScaleChange, [&Ed] { Action_SelScaleChangeExecute(Ed); },
           [&Ed](Action& A) { A.Enabled = Ed.DoNotClose == 0; });
    t.Bind(ActionId::Action_ChangeFps, [&Ed] { Action_ChangeFpsExecute(Ed); });
}
