/*
 * Finds timing problems in the subtitle list and repairs overlaps by trimming or merging entries.
 * The neighbour check selects its hits and then offers ClearOverSubTitle, which works on the
 * selection, so selecting must come first. ClearOverSubTitle and Action_MergeOverExecute get their
 * parameters through RunParameterCommand and hand them to ClearOverlaps and MergeOverlaps, which
 * show no dialog. Those two work on pending moves or list copies, write the document once at the
 * end, and take an undo snapshot only when they found something to change.
 */
#include "commands/time/TimelineChecks.h"

#include "core/MsgBox.h"
#include "core/OverlapIndex.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editing/SyncTimeLine.h"
#include "editing/TimeDialogs.h"
#include "editing/TimelineCheck.h"
#include "editing/WholeListSearch.h"
#include "editor/Editor.h"
#include "editor/TimeToolHost.h"

#include <algorithm>

namespace {

const QString kCheckCaption = QStringLiteral("检查时间轴");


bool FindInSelected(Editor& Ed)
{
    return Ed.Actions.IsChecked(ActionId::Action_FindInSelected);
}

QObject* CheckOwner(Editor& Ed)
{
    return Ed.Host().MessageOwner();
}

bool Meets(int D, int T, ThresholdRule Rule)
{
    switch (Rule) {
    case ThresholdRule::AtMost:
        return D <= T;
    case ThresholdRule::AtLeast:
        return D >= T;
    case ThresholdRule::Equal:
        return D == T;
    }
    // Reached only by a value outside the enum, which then matches no entry.
    return false;
}

// A parameter command that needs two (selected) entries stops silently
// without them, except while it records or sets a step's defaults.
bool TooFew(const Editor& Ed, int Have)
{
    const BatchCommandMode mode = CommandMode(Ed.BatchCtx);
    // Have is the number of selected entries for clearing but of all entries for merging, because
    // merging ignores the selection.
    return Have < 2 && mode != BatchCommandMode::Record && mode != BatchCommandMode::SetDefaults;
}

} // namespace

QString ThresholdRuleCaption(ThresholdRule Rule)
{
    switch (Rule) {
    case ThresholdRule::AtMost:
        return QStringLiteral("小于或等于");
    case ThresholdRule::AtLeast:
        return QStringLiteral("大于或等于");
    case ThresholdRule::Equal:
        return QStringLiteral("等于");
    }
    return QString();
}

QString ShowLongMsg(const ShowLongQuery& Query)
{
    // AtMost with 500 gives "小于或等于 500 ms "; the trailing blank separates the phrase from the
    // words CheckThreshold appends.
    return ThresholdRuleCaption(Query.Rule) + QLatin1Char(' ') + QString::number(Query.SetTime) +
           QStringLiteral(" ms ");
}

MergeOverParams MergeOverParams::Chosen() const
{
    MergeOverParams r;
    // The upper bounds must follow the dialog's choices: a stored 7 becomes 4 and a -1 becomes 0.
    // A further time rule needs a higher bound here and its own case in MergeOverlaps, where 4 is
    // handled by the default branch.
    r.TimerRadio = std::clamp(TimerRadio, 0, 4);
    r.ScriptRadio = std::clamp(ScriptRadio, 0, 1);
    r.TextRadio = std::clamp(TextRadio, 0, 1);
    return r;
}

QString CheckRangeStr(Editor& Ed)
{
    return InterfaceText(FindInSelected(Ed) ? QStringLiteral("所选") : QStringLiteral("全文"));
}

void CheckThreshold(Editor& Ed, bool Duration)
{
    Document& doc = Ed.Doc;
    ShowLongQuery q;
    q.SetTime = Duration ? Ed.Thresholds.Duration : Ed.Thresholds.Interval;
    q.GroupCaption = InterfaceText(Duration ? QStringLiteral(" 字幕持续时间 ")
                                            : QStringLiteral(" 相邻两条字幕间隔 "));
    // The proposed rule looks for entries shown too briefly or starting far apart. It is set
    // afresh on every call; only the threshold is remembered.
    q.Rule = Duration ? ThresholdRule::AtMost : ThresholdRule::AtLeast;
    if (!Ed.TimeTools().ShowLongDialog(q)) {
        return;
    }
    const QString msg = ShowLongMsg(q);
    // Stored only after the dialog was accepted, so cancelling keeps the previous threshold. The
    // test below captures this copy by value.
    const int t = q.SetTime;
    (Duration ? Ed.Thresholds.Duration : Ed.Thresholds.Interval) = t;

    SearchScopeInfo scope;
    scope.InSelected = FindInSelected(Ed);
    scope.SearchRangeStr = CheckRangeStr(Ed);
    scope.Owner = CheckOwner(Ed);
    const QString what = Duration ? QStringLiteral("显示持续时间") : QStringLiteral("相邻两条字幕间隔");
    WholeListQuery search;
    search.Caption = kCheckCaption;
    search.Title = what + msg + QStringLiteral("的字幕");
    search.Noun = search.Title + QStringLiteral("！");
    const ThresholdRule rule = q.Rule;
    search.Test = [&doc, Duration, t, rule](int i) {
        const QStringList& times = doc.TimeList();
        if (!Duration && i == times.size() - 1)
            return false; // the last entry has no next one
        // The interval is measured from start to start, not from the end of one entry to the start
        // of the next: starts at 1000 ms and 3500 ms give 2500, however long the first entry is
        // shown.
        const int d = Duration ? TimeStrDiff(GetEndTime(times[i]), GetStartTime(times[i]))
                               : TimeStrDiff(GetStartTime(times[i + 1]), GetStartTime(times[i]));
        return Meets(d, t, rule);
    };
    WholeListSearch(doc, scope, search);
}

int CheckOverSubTitle(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    // Read before the selection is cleared, so that a check without hits can put the list back at
    // the same scroll position and current entry. Other entries that were selected before stay
    // deselected.
    const int top = sel.TopIndex();
    const int current = sel.ItemIndex();
    sel.ClearListBoxSelect();
    sel.BrowBoxBeginUpdate();
    const QList<int> hits = OverlappingEntries(doc.TimeList());
    doc.SearchList.clear();
    if (hits.isEmpty()) {
        sel.SetTopIndex(top);
        sel.SetItemIndex(current);
        sel.SetSelected(current, true);
        doc.SearchTitle.clear();
    } else {
        for (int i : hits) {
            sel.SetSelected(i, true);
            doc.SearchList.append(QString::number(i));
        }
        sel.SetItemIndex(hits.first());
        const QString caption = Ed.Actions.CaptionOf(ActionId::Action_CheckDup);
        // Keeps the caption up to its first bracket. Without a bracket indexOf gives -1, and
        // left(-1) returns the whole caption.
        doc.SearchTitle = caption.left(caption.indexOf(QLatin1Char('(')));
    }
    // Closes the BrowBoxBeginUpdate above; an early return added between the two would leave the
    // update open.
    sel.BrowBoxEndUpdate();
    return int(hits.size());
}

void Action_CheckDupExecute(Editor& Ed)
{
    const int n = CheckOverSubTitle(Ed);
    if (n > 0) {
        const QString text = CheckRangeStr(Ed) + QStringLiteral("中共找到 ") + QString::number(n) +
                             QStringLiteral(" 条与相邻条重叠显示的字幕！\r\n需要消除这些字幕重叠的状况吗?");
        // CheckOverSubTitle has just selected the hits, and ClearOverSubTitle takes its entries
        // from that selection, so nothing may change the selection in between.
        if (MsgBox(CheckOwner(Ed), kCheckCaption, MB_OKCANCEL | MB_ICONINFORMATION, text, IDYES) == IDOK)
            ClearOverSubTitle(Ed, QStringLiteral("消除字幕重叠"));
    } else {
        MsgBox(CheckOwner(Ed), kCheckCaption, MB_OK | MB_ICONINFORMATION,
               CheckRangeStr(Ed) + QStringLiteral("中没有找到与相邻条重叠显示的字幕！"), IDYES);
    }
}

void Action_CheckOverlapExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    const int current = doc.Selection.ItemIndex();
    // Without a valid current entry there is no line to compare with, and the index below would be
    // out of range.
    if (current < 0 || current >= doc.Count())
        return;
    const QString line = doc.TimeList()[current];
    int m = 0;
    for (int k = 0; k < doc.Count(); ++k) {
        // Only a shared span longer than 0 ms counts, so entries that merely touch are left out.
        // The current entry meets itself and is selected too, but m does not count it. Entries
        // selected earlier stay selected.
        if (TimeLineOverlapMs(doc.TimeList()[k], line) > 0) {
            doc.Selection.SetSelected(k, true);
            if (k != current)
                ++m;
        }
    }
    MsgBox(CheckOwner(Ed), Ed.Actions.HintOf(ActionId::Action_CheckOverlap), MB_OK | MB_ICONINFORMATION,
           QStringLiteral("有 ") + QString::number(m) + QStringLiteral(" 条字幕与本条重叠！"), IDYES);
}

void Action_CheckCrossExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    ShowProgress(Ed.Host().Progress());
    sel.BrowBoxBeginUpdate();
    doc.SearchList.clear();
    const bool inSelected = FindInSelected(Ed);
    QList<bool> scope;
    // A snapshot of the selection, taken before the loop below deselects the entries being
    // checked. Reading the selection afterwards would find it empty. Without the restriction the
    // list stays empty and CrossedEntries gets no scope flags.
    if (inSelected) {
        scope.resize(doc.Count());
        for (int i = 0; i < doc.Count(); ++i)
            scope[i] = sel.Selected(i);
    }
    for (int i = 0; i < doc.Count(); ++i)
        if (!inSelected || scope[i])
            sel.SetSelected(i, false);
    const QList<int> hits = CrossedEntries(doc.TimeList(), scope);
    for (int i : hits) {
        sel.SetSelected(i, true);
        doc.SearchList.append(QString::number(i));
        // Moves with each hit, so the last one found ends up as the current entry.
        sel.SetItemIndex(i);
    }
    SetProgress(Ed.Host().Progress(), 100);
    sel.BrowBoxEndUpdate();

    if (!hits.isEmpty()) {
        doc.SearchTitle = Ed.Actions.CaptionOf(ActionId::Action_CheckCross).chopped(4);
        const QString text = CheckRangeStr(Ed) + QStringLiteral("中共找到 ") + QString::number(hits.size()) +
                             QStringLiteral(" 条显示时间顺序与文本顺序不一致的字幕！要纠正吗？");
        if (MsgBox(CheckOwner(Ed), kCheckCaption, MB_YESNO | MB_ICONQUESTION, text, IDYES) == IDYES)
            Action_SortForTimeExecute(Ed);
    } else {
        doc.SearchTitle.clear();
        MsgBox(CheckOwner(Ed), kCheckCaption, MB_OK | MB_ICONINFORMATION,
               CheckRangeStr(Ed) + QStringLiteral("中没有发现显示时间顺序与文本顺序不一致的字幕！"), IDYES);
    }
    HideProgress(Ed.Host().Progress());
}

void Action_SortForTimeExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    // Sorting works on copies of all three lists, which are written back together only when
    // SortTimeList returns true. Mind the argument order: SetEntries takes the texts first,
    // SortTimeList last, and since all are QStringList the compiler cannot notice a swap.
    QStringList times = doc.TimeList();
    QStringList dialogs = doc.ScriptDialogList();
    QStringList texts = doc.Items();
    if (!SortTimeList(times, dialogs, texts, Ed.Actions.CaptionOf(ActionId::Action_SortForTime), &Ed))
        return;
    doc.SetEntries(texts, times, dialogs);
    doc.Selection.SetSelected(doc.Selection.ItemIndex(), true);
}

int ClearOverlaps(Editor& Ed, int Gap, bool LastHide, const QString& UndoTitle)
{
    Document& doc = Ed.Doc;
    // The index and the loop variables a and b count positions in this list; i and j are the entry
    // numbers in the document. Mixing them up would move the wrong entries.
    const QList<int> selected = doc.Selection.SelectedIndexes();
    // Each entry meets the later ones in list order; the index skips those
    // that cannot meet it.
    OverlapIndex later(int(selected.size()));
    for (int a = 0; a < selected.size(); ++a)
        later.Set(a, doc.TimeList()[selected[a]]);
    // Unselected partners sharing a moved line follow it.
    TimeLineMoves moves(doc);
    int n = 0;
    for (int a = 0; a < selected.size(); ++a) {
        const int i = selected[a];
        // Lines are read through moves, not from the document, so that shifts made for earlier
        // pairs are seen here. The times are compared as text, which relies on their format
        // sorting in time order.
        QString si = GetStartTime(moves.Line(i));
        QString ei = GetEndTime(moves.Line(i));
        if (!(si < ei))
            continue;
        // The search line is rebuilt from si and ei on every step, so once entry i has been
        // trimmed the remaining candidates are sought with its new times.
        for (int b = a; (b = later.NextCandidate(b, si + kTimeLineArrow + ei)) >= 0;) {
            const int j = selected[b];
            const QString lineJ = moves.Line(j);
            QString sj = GetStartTime(lineJ);
            QString ej = GetEndTime(lineJ);
            // Entries with identical lines are left alone, as neither comes first. The second test
            // repeats the overlap check exactly, because the index only proposes candidates; an
            // end equal to the other's start is no overlap.
            if (moves.Line(i) == lineJ || !(si < ej && sj < ei))
                continue;
            // The snapshot is taken at the first real pair, before moves.Apply changes the
            // document, so a run that finds nothing leaves no undo step.
            if (n == 0)
                Ed.UndoCommand(InterfaceText(UndoTitle), kUndoSnapshot, UndoItemKind::Snapshot);
            n += 2;
            // A moved time never passes the other end of its own entry: a gap
            // wider than the entries leaves the moved one with no length
            // instead of ending before it starts.
            if (LastHide) {
                // The earlier entry ends Gap before the later one starts. For 1000-3000 and
                // 2000-4000 ms a gap of 100 gives 1000-1900; a gap of 1500 would give an end of
                // 500, so the end stops at 1000.
                if (si < sj) {
                    ei = std::max(IncTimeStr(sj, -Gap), si);
                    moves.Move(i, si + kTimeLineArrow + ei);
                } else {
                    ej = std::max(IncTimeStr(si, -Gap), sj);
                    moves.Move(j, sj + kTimeLineArrow + ej);
                }
            } else {
                // (Within the day: past its end a time would wrap to its start.)
                if (si < sj) {
                    sj = std::min(IncTimeStrInDay(ei, Gap), ej);
                    moves.Move(j, sj + kTimeLineArrow + ej);
                } else {
                    si = std::min(IncTimeStrInDay(ej, Gap), ei);
                    moves.Move(i, si + kTimeLineArrow + ei);
                }
            }
            // Keeps the index in step with the moved lines; otherwise later searches would go by
            // outdated times.
            later.Set(a, moves.Line(i));
            later.Set(b, moves.Line(j));
        }
    }
    moves.Apply(doc);
    return n;
}

int ClearOverSubTitle(Editor& Ed, const QString& UndoTitle)
{
    if (TooFew(Ed, Ed.Doc.Selection.SelCount()))
        return 0;
    ClearOverlapParams params;
    const bool work = RunParameterCommand(Ed.BatchCtx, params, [&Ed, &UndoTitle](ClearOverlapParams& p,
                                                                                 bool SetDefaults) {
        SetDelayQuery q;
        q.Caption = InterfaceText(UndoTitle);
        q.Prompt = InterfaceText(QStringLiteral(
            "　　请指定重叠显示的前一条字幕的消隐时间与后一条字幕的开始时间的间隔："));
        q.Number = p.Interval;
        q.RadiosVisible = true;
        q.LastHide = p.LastHide;
        q.SetDefaults = SetDefaults;
        const bool ok = Ed.Host().SetDelayDialog(q);
        p.Interval = q.Number;
        p.LastHide = q.LastHide;
        // While defaults are being set the callback returns false even after OK: the dialog then
        // only fills in the values and no clearing is wanted.
        return ok && !SetDefaults;
    });
    if (!work)
        return 0;
    int gap = 0;
    // The gap is kept as typed text and parsed only here. Text that cannot be read ends the
    // command with a message before any entry is touched.
    if (!ReadDelayNumber(params.Interval, gap)) {
        MsgBox(CheckOwner(Ed), UndoTitle, MB_OK | MB_ICONWARNING, DelayNumberMessage(params.Interval), IDYES);
        return 0;
    }
    const int n = ClearOverlaps(Ed, gap, params.LastHide, UndoTitle);
    MsgBox(CheckOwner(Ed), UndoTitle, MB_OK,
           n == 0 ? QStringLiteral("在所选区域内没有找到重叠显示的字幕！")
                  : QStringLiteral("在所选区域内共有 ") + QString::number(n) +
                        QStringLiteral(" 条重叠显示的字幕被处理！"),
           IDYES);
    return n;
}

int MergeOverlaps(Editor& Ed, const MergeOverParams& Params)
{
    // Clamped here as well as before the dialog, since callers may pass stored values directly.
    const MergeOverParams p = Params.Chosen();
    Document& doc = Ed.Doc;
    QStringList times = doc.TimeList();
    QStringList dialogs = doc.ScriptDialogList();
    QStringList texts = doc.Items();
    const int count = int(times.size());
    // Each entry takes in the later ones it meets, in list order; an entry
    // taken in is out of every later search. The index skips entries that
    // cannot meet the growing one.
    OverlapIndex later(count);
    for (int k = 0; k < count; ++k)
        later.Set(k, times[k]);
    QVector<bool> merged(count, false);
    int merges = 0;
    int shown = 0;
    for (int i = 0; i < count - 1; ++i) {
        if (merged[i] || IsNullTimeLine(times[i]))
            continue;
        // The 64-bit product keeps i * 100 from overflowing in long lists. Progress is reported
        // only when the whole percentage rises: with 200 entries, i = 3 gives 1.
        const int percent = int(qint64(i) * 100 / count);
        if (percent > shown) {
            shown = percent;
            SetProgress(Ed.Host().Progress(), percent);
        }
        for (int j = i; (j = later.NextCandidate(j, times[i])) >= 0;) {
            // The exact test behind the index's candidates: a blank intersection means that the
            // two entries share no time.
            const QString common = IntersectTimeLine(times[i], times[j]);
            if (common == kBlankTimeLine)
                continue;
            QString line;
            // For 1-4 s and 3-6 s, rule 1 keeps 1-4, rule 2 takes 3-6, rule 3 spans 1-6 and rule 4
            // keeps the common 3-4. Rule 0 merges only entries whose lines are identical and
            // passes over this pair.
            switch (p.TimerRadio) {
            case 0:
                if (times[i] != times[j])
                    continue;
                line = times[i];
                break;
            case 1:
                line = times[i];
                break;
            case 2:
                line = times[j];
                break;
            case 3:
                line = UnionTimeLine(times[i], times[j]);
                break;
            default:
                line = common;
                break;
            }
            // The line break tag goes in only when both texts have content left after TrimCtl, so
            // an empty text adds no blank line.
            const QString sep = TrimCtl(texts[i]).isEmpty() || TrimCtl(texts[j]).isEmpty()
                                    ? QString()
                                    : QStringLiteral("\\N");
            texts[i] = p.TextRadio == 0 ? texts[i] + sep + texts[j] : texts[j] + sep + texts[i];
            if (p.ScriptRadio == 1)
                dialogs[i] = dialogs[j];
            // The merged line replaces entry i's own, and the next search uses it. Under rule 3,
            // 1-4, 3-6 and 5-8 s become one entry of 1-8, although the first and third did not
            // overlap.
            times[i] = line;
            // The flag keeps j from starting a merge of its own, and removing it from the index
            // keeps it from being taken in twice. Each merge therefore drops exactly one entry,
            // which makes count - merges the final size.
            merged[j] = true;
            later.Remove(j);
            ++merges;
        }
        later.Remove(i);
    }
    if (merges > 0) {
        QStringList keptTimes, keptDialogs, keptTexts;
        keptTimes.reserve(count - merges);
        keptDialogs.reserve(count - merges);
        keptTexts.reserve(count - merges);
        for (int k = 0; k < count; ++k) {
            if (merged[k])
                continue;
            keptTimes << times[k];
            keptDialogs << dialogs[k];
            keptTexts << texts[k];
        }
        // The snapshot must come before SetEntries to hold the unmerged document.
        Ed.UndoCommand(Ed.Actions.HintOf(ActionId::Action_MergeOver), kUndoSnapshot, UndoItemKind::Snapshot);
        doc.SetEntries(keptTexts, keptTimes, keptDialogs);
    }
    return merges;
}

void Action_NoOverExecute(Editor& Ed)
{
    ClearOverSubTitle(Ed, Ed.Actions.CaptionOf(ActionId::Action_NoOver));
}

void Action_MergeOverExecute(Editor& Ed)
{
    if (TooFew(Ed, Ed.Doc.Count()))
        return;
    TimeToolHost& tools = Ed.TimeTools();
    MergeOverParams params;
    const bool work = RunParameterCommand(Ed.BatchCtx, params, [&tools](MergeOverParams& p, bool SetDefaults) {
        // Brings stored choices into range first, so that the dialog opens on existing items.
        p = p.Chosen();
        return tools.MergeOverDialog(p, SetDefaults) && !SetDefaults;
    });
    if (!work)
        return;
    ShowProgress(Ed.Host().Progress());
    const int merges = MergeOverlaps(Ed, params);
    if (merges == 0)
        MsgBox(CheckOwner(Ed), QStringLiteral("合并重叠条"), MB_OK | MB_ICONINFORMATION,
               QStringLiteral("没有找到重叠显示的字幕！"), IDYES);
    HideProgress(Ed.Host().Progress());
}

void RegisterTimelineCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_CheckZero, [&Ed] { CheckThreshold(Ed, true); });
    t.Bind(ActionId::Action_Checkinterval, [&Ed] { CheckThreshold(Ed, false); });
    t.Bind(ActionId::Action_CheckDup, [&Ed] { Action_CheckDupExecute(Ed); });
    t.Bind(ActionId::Action_CheckOverlap, [&Ed] { Action_CheckOverlapExecute(Ed); });
    t.Bind(ActionId::Action_CheckCross, [&Ed] { Action_CheckCrossExecute(Ed); });
    t.Bind(ActionId::Action_SortForTime, [&Ed] { Action_SortForTimeExecute(Ed); });
    // Batch options may be edited with any document, even an empty one, so the entry count does
    // not matter then. For clearing, ClearOverSubTitle still checks the number of selected entries
    // itself.
    const auto twoEntries = [&Ed](Action& A) {
        A.Enabled = Ed.Doc.Count() > 1 || Ed.BatchCtx.ActionSender == BatchSender::Option;
    };
    t.Bind(ActionId::Action_NoOver, [&Ed] { Action_NoOverExecute(Ed); }, twoEntries);
    t.Bind(ActionId::Action_MergeOver, [&Ed] { Action_MergeOverExecute(Ed); }, twoEntries);
}
