// Count-down lines, the tempo tapping, the row swap and the layout cancel.
#include "commands/effects/KaraokeLayoutCommands.h"

#include "commands/effects/KaraokeRecorder.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/RegEx.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimingToolHost.h"
#include "effects/KaraokeCountDown.h"
#include "effects/Stereo3dLine.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "script/KaraokeTags.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/ScriptStyles.h"
#include "script/Style.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kLayoutNo3D = QStringLiteral("不能对3D字幕进行本操作，请先转换成2D字幕。");
const QString kUpLine = QStringLiteral("KalaOkUpLine");
const QString kDownLine = QStringLiteral("KalaOkDownLine");
const QString kNotLaidOut = QStringLiteral("位于上一行且左对齐的、次字幕先于主字幕显示等符合插入演唱提示行条件的卡拉OK字幕。");

QString LayoutStypeKey()
{
    return QString::fromLatin1(KaraokeStypeKey);
}

void Tell(Editor& Ed, const QString& Caption, int Icon, const QString& Text)
{
    MsgBox(Ed.Host().MessageOwner(), InterfaceText(Caption), Icon, InterfaceText(Text));
}

// The style named Name of the head ("Style:" line), or nothing.
bool StyleOf(const QStringList& Head, const QString& Name, TStyle& Style)
{
    // Style is assigned only when the line exists and converts. On false the caller's value is
    // unchanged, which lets callers preset a fallback. A line that cannot be converted counts as a
    // missing style.
    const QString line = GetStyleStr(Head, Name);
    if (line.isEmpty())
        return false;
    try {
        Style = GetScriptStyle(line.mid(line.indexOf(u':') + 1));
    } catch (const StyleConvertError&) {
        return false;
    }
    return true;
}

// The names of the head's style lines, in order.
QStringList StyleNames(const QStringList& Head)
{
    QStringList r;
    for (const QString& line : Head)
        if (line.startsWith(QLatin1String("Style:"), Qt::CaseInsensitive))
            r << line.mid(6).section(u',', 0, 0).trimmed();
    return r;
}

bool HasLeadIn(const QString& Text)
{
    // Two K tags with numbers must follow each other directly, as in \K50\kf120: the first is then
    // a wait before any syllable. The optional character admits a letter such as f or o, and a
    // lone \K50 does not match.
    return RegExIsMatch(TagBlocksOf(Text), QStringLiteral("\\\\K.?\\d+\\\\K.?\\d+"), RegExOption::IgnoreCase);
}

} // namespace

QString GetSymbol(const Editor& Ed)
{
    // The overload gets the texts of the document together with the symbol stored last, or ● when
    // none is stored.
    return GetSymbol(Ed.Doc.Items(), RegReadStr(LayoutStypeKey(), QStringLiteral("Symbol"), QStringLiteral("●")));
}

// ---- count-down lines -------------------------------------------------------------

int InsertCountDownLines(Editor& Ed, const CountDownQuery& Query, int& Skipped)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const QString symbol = CountDownSymbol(Query.Symbol);
    // The count is held to 1 to 9 here as well, so the function does not depend on the dialog
    // having checked it.
    const int n = qBound(1, Query.SymbolCount, 9);
    // A tempo below 10 counts as unset and becomes 60, which also keeps the division below away
    // from zero.
    const int tempo = Query.MusicBeat < 10 ? 60 : Query.MusicBeat;
    // Length of a beat in milliseconds, rounded down: a tempo of 120 gives 500, a tempo of 70
    // gives 857.
    const int beat = 60000 / tempo;
    // Lead is in centiseconds and the times here are in milliseconds, so 80 becomes 800.
    const int lead = Query.Lead * 10;
    const int playResY =
        GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles, Ed.Batch()).PlayResY;
    // The selection is copied before the first insertion, because the loop changes both the rows
    // and the selection itself.
    const QList<int> selected = sel.SelectedIndexes();
    int handled = 0;
    Skipped = 0;
    QList<int> keep; // selected lines that were skipped, by their final index
    {
        EntryListLock lock(sel);
        // Going from the last selected line to the first keeps the indexes still to be handled
        // valid: each insertion moves only the rows below it. This relies on the list being in
        // ascending order.
        for (int s = int(selected.size()) - 1; s >= 0; --s) {
            const int i = selected[s];
            const QString text = doc.Items()[i];
            TStyle style;
            // A line needs a lead-in, a readable style in the head and an alignment from 0 to 2.
            // The order matters: style is filled by StyleOf before its alignment is tested.
            const bool qualifies = GetReadyTime(text) > 0
                                   && StyleOf(doc.ScriptHeadList(), GetScriptDialogFiled(doc.ScriptDialogList()[i], 3), style)
                                   && style.Alignment >= 0 && style.Alignment <= 2;
            if (!qualifies) {
                keep << i;
                continue;
            }
            // Only the first line that qualifies records the snapshot, before anything changes. If
            // none qualifies, the document, its tempo and the undo list stay as they were.
            if (handled == 0) {
                Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_KalaOKCountDown), kUndoSnapshot,
                               UndoItemKind::Snapshot);
                doc.MusicBeat = tempo;
            }
            ++handled;
            // Lines of later entries moved by the insertions below them.
            for (int& k : keep)
                k += n;
            // A single plan gives the new times and text of the sung line as well as the start of
            // the first count-down row, so the two fit together.
            const CountDownLyric plan = PlanCountDown({text, doc.TimeList()[i]}, n, beat, lead);
            const QString block = CountDownBlock(style, playResY, Query.Scale);
            // The inserted rows reuse the prefix of the sung line, and with it the style and the
            // other fields.
            const QString dialog = doc.ScriptDialogList()[i];
            doc.SetTimeLine(i, plan.Line.TimeLine);
            doc.SetItem(i, plan.Line.Text);
            // The rows go in directly below the sung line, and each later one starts where the
            // previous one ends, so there is no gap. With n = 3 they show three symbols, then two,
            // then one.
            for (int k = 1; k <= n; ++k) {
                const QString start = k == 1 ? plan.FirstStart : GetEndTime(doc.TimeList()[i + k - 1]);
                doc.InsertNullRow(i + k, beat, start, false, dialog);
                doc.SetItem(i + k, block + RepeatStr(symbol, n - k + 1));
            }
        }
        // Only the skipped lines end up selected, at their final indexes, so the user can see
        // which ones were refused.
        sel.ClearListBoxSelect();
        for (int k : keep)
            sel.SetSelected(k, true);
        // The first selected line has not moved, as insertions happen only below it or further
        // down. The limit guards the end of the list.
        if (!selected.isEmpty())
            sel.SetItemIndex(qMin(selected.first(), doc.Count() - 1));
    }
    Skipped = int(keep.size());
    if (handled > 0)
        doc.ModifySaved = false;
    return handled;
}

void Action_KalaOKCountDownExecute(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    int ready = 0;
    // At most the first 21 entries are searched, and the search stops at the first lead-in. That
    // value also becomes the lead offered in the dialog. An empty document leaves 0 and gets the
    // message.
    for (int i = 0; i < qMin(21, doc.Count()) && ready <= 0; ++i)
        ready = GetReadyTime(doc.Items()[i]);
    if (ready <= 0) {
        Tell(Ed, QStringLiteral("加入开始演唱提示"), MB_ICONINFORMATION,
             QStringLiteral("当前字幕不是已完成整体布局的卡拉OK字幕，不能进行本操作。"));
        return;
    }
    if (Is3DSubTitle(doc, Ed.Batch())) {
        Tell(Ed, QStringLiteral("加入开始演唱提示"), MB_ICONINFORMATION, kLayoutNo3D);
        return;
    }
    CountDownQuery q;
    q.Symbol = GetSymbol(Ed);
    q.SymbolCount = qBound(1, RegReadInt(LayoutStypeKey(), QStringLiteral("SymbolCount"), 3), 9);
    q.Scale = RegReadInt(LayoutStypeKey(), QStringLiteral("Scale"), 100);
    q.BeatMax = RegReadInt(LayoutStypeKey(), QStringLiteral("BeatMax"), 10);
    // The tempo comes from the document and not from the registry; InsertCountDownLines writes the
    // chosen one back there.
    q.MusicBeat = doc.MusicBeat < 10 ? 60 : doc.MusicBeat;
    q.Lead = ready;
    Editor* ed = &Ed;
    // The callback may run after this function has returned, so it captures the editor pointer and
    // takes everything else from Chosen.
    Ed.TimingTools().CountDownDialog(q, [ed](const CountDownQuery& Chosen, bool Ok) {
        if (!Ok)
            return;
        {
            Registry reg;
            if (reg.OpenKey(LayoutStypeKey(), true)) {
                reg.WriteInteger(QStringLiteral("SymbolCount"), qBound(1, Chosen.SymbolCount, 9));
                reg.WriteInteger(QStringLiteral("BeatMax"), Chosen.BeatMax);
                reg.WriteInteger(QStringLiteral("Scale"), Chosen.Scale);
                reg.WriteString(QStringLiteral("Symbol"), CountDownSymbol(Chosen.Symbol));
            }
        }
        int skipped = 0;
        const int handled = InsertCountDownLines(*ed, Chosen, skipped);
        PlayerControl& pc = ed->Player();
        // After Ok, playback goes on unless the user has paused it, whether or not rows were
        // inserted. The state is changed only when the player accepted the command.
        if (pc.Runs() && !ed->Actions.IsChecked(ActionId::Action_Pause) && pc.Player()->SendCommand(PlayID))
            pc.CommandChangedState(kPlayStatePlaying, pc.Position.PositionMs());
        if (handled > 0) {
            QString text = QStringLiteral("　　已在所选行中 ") + QString::number(handled) +
                           QStringLiteral(" 条符合插入演唱提示条件的字幕处插入了演唱提示行！");
            if (skipped > 0)
                text += QStringLiteral("\r\n　　剩余 ") + QString::number(skipped) + QStringLiteral(" 条所选字幕不是") +
                        kNotLaidOut;
            Tell(*ed, QStringLiteral("插入提示行"), MB_ICONINFORMATION, text);
        } else {
            Tell(*ed, QStringLiteral("插入提示行"), MB_ICONERROR, QStringLiteral("　　所选行中没有") + kNotLaidOut);
        }
    });
}

void Action_DelCountDownExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    const QString symbol = GetSymbol(Ed);
    // A quick test over the joined text. It can succeed because a lyric contains the symbol, so
    // the entries are still examined one by one below.
    if (!doc.Items().join(QString()).contains(symbol)) {
        Tell(Ed, QStringLiteral("编辑提示行"), MB_ICONINFORMATION, QStringLiteral("全文中没有卡拉OK演唱提示行！"));
        return;
    }
    QList<int> doomed;
    QList<int> lyrics; // the sung line in front of each run, as it will be numbered
    for (int i = 0; i < doc.Count(); ++i) {
        if (!IsCountDownLine(doc.Items()[i], symbol))
            continue;
        // The first row of a run notes the line above it, less the rows deleted before it. With
        // lyrics at 4 and 8 and runs at 5 to 7 and 9 to 10, the notes are 5 - 0 - 1 = 4 and 9 - 3
        // - 1 = 5, and old row 8 is indeed row 5 after the deletion. A run at the very top has no
        // line to note.
        if (i > 0 && !IsCountDownLine(doc.Items()[i - 1], symbol))
            lyrics << i - int(doomed.size()) - 1;
        doomed << i;
    }
    if (doomed.isEmpty())
        return;
    EntrySelection& sel = doc.Selection;
    // The step is recorded only once there is a row to delete.
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_DelCountDown), kUndoSnapshot, UndoItemKind::Snapshot);
    {
        EntryListLock lock(sel);
        // All rows go in one call, since doomed holds indexes from before the deletion and
        // removing them singly in this order would shift the rest.
        doc.DeleteEntriesAt(doomed);
        sel.ClearListBoxSelect();
        for (int k : lyrics)
            sel.SetSelected(k, true);
        if (!lyrics.isEmpty())
            sel.SetItemIndex(lyrics.first());
    }
    doc.ModifySaved = false;
}

bool SelectCountDownLines(Editor& Ed)
{
    Document& doc = Ed.Doc;
    const QString symbol = GetSymbol(Ed);
    if (!doc.Items().join(QString()).contains(symbol)) {
        Tell(Ed, QStringLiteral("编辑提示行"), MB_ICONINFORMATION, QStringLiteral("全文中没有卡拉OK演唱提示行！"));
        return false;
    }
    EntrySelection& sel = doc.Selection;
    {
        EntryListLock lock(sel);
        sel.ClearListBoxSelect();
        // The first count-down row becomes the current entry; -1 means none was found, and the
        // current entry then stays as it is.
        int first = -1;
        for (int i = 0; i < doc.Count(); ++i) {
            if (!IsCountDownLine(doc.Items()[i], symbol))
                continue;
            sel.SetSelected(i, true);
            if (first < 0)
                first = i;
        }
        if (first >= 0)
            sel.SetItemIndex(first);
    }
    return true;
}

// ---- rows -------------------------------------------------------------------------

void Action_KalaOKSwitchUpDownExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    // This command is bound without an update handler, so an empty selection has to be caught
    // here.
    if (doc.Selection.SelCount() == 0)
        return;
    if (Is3DSubTitle(doc, Ed.Batch())) {
        Tell(Ed, QStringLiteral("反转上下行"), MB_ICONINFORMATION, kLayoutNo3D);
        return;
    }
    if (MsgBox(Ed.Host().MessageOwner(), InterfaceText(QStringLiteral("反转上下行")), MB_OKCANCEL | MB_ICONINFORMATION,
               InterfaceText(QStringLiteral("确定要反转所选 Karaoke 字幕行的上下位置吗?")), IDOK) != IDOK)
        return;
    bool recorded = false;
    {
        EntryListLock lock(doc.Selection);
        for (int i : doc.Selection.SelectedIndexes()) {
            const QString prefix = doc.ScriptDialogList()[i];
            // Only the Style field names the row; a name in another field
            // is the user's text.
            const QString style = GetScriptDialogFiled(prefix, 3);
            QString to;
            QString layer;
            // The layer changes along with the row: the lower row gets 2 and the upper row 1.
            // Entries in other styles are passed over and do not cause a snapshot.
            if (style.compare(kUpLine, Qt::CaseInsensitive) == 0) {
                to = kDownLine;
                layer = QStringLiteral("2");
            } else if (style.compare(kDownLine, Qt::CaseInsensitive) == 0) {
                to = kUpLine;
                layer = QStringLiteral("1");
            } else {
                continue;
            }
            if (!recorded) {
                Ed.UndoCommand(QStringLiteral("反转上下行"), kUndoSnapshot, UndoItemKind::Snapshot);
                recorded = true;
            }
            // The inner call sets the style in field 3 and the outer one the layer in field 0 of
            // the same prefix. Text and times are not touched, so the lines swap places without
            // changing when they are sung.
            doc.SetScriptDialog(i, SetScriptDialogFiled(SetScriptDialogFiled(prefix, to, 3), layer, 0));
        }
    }
    if (recorded)
        doc.ModifySaved = false;
}

void KalaOkCancel(Editor& Ed, bool Interactive)
{
    // Used in two ways. From the menu (Interactive) it records its own undo step and turns the
    // entries back into ordinary ones. From KaraokeLayoutSession::Apply it is silent, records
    // nothing because Apply already has, and takes back only what the next layout will set again.
    Document& doc = Ed.Doc;
    if (Is3DSubTitle(doc, Ed.Batch())) {
        if (Interactive)
            Tell(Ed, QStringLiteral("还原为普通字幕"), MB_ICONINFORMATION, kLayoutNo3D);
        return;
    }
    // This is a copy; the indexes found in it stay meaningful while the shortened head is built
    // and set.
    const QStringList head = doc.ScriptHeadList();
    const int up = GetScriptStyleRecordIndex(head, kUpLine);
    const int down = GetScriptStyleRecordIndex(head, kDownLine);
    // Both row styles must exist; with one of them missing the document does not count as laid out
    // and stays unchanged.
    if (up < 0 || down < 0) {
        if (Interactive)
            Tell(Ed, QStringLiteral("提示"), MB_ICONINFORMATION,
                 QStringLiteral("当前字幕文件不是已编辑过整体布局方式的卡拉OK字幕！"));
        return;
    }
    if (Interactive)
        Ed.UndoCommand(Ed.Actions.HintOf(ActionId::Action_KalaOkCancel), kUndoSnapshot, UndoItemKind::Snapshot);
    EntrySelection& sel = doc.Selection;
    const int current = sel.ItemIndex();
    {
        EntryListLock lock(sel);
        QString base;
        // The entries return to Default if it exists, otherwise to the first style that is not one
        // of the rows. If the head has only the row styles, the upper one is kept and used, so
        // that no entry loses its style.
        if (GetScriptStyleRecordIndex(head, QStringLiteral("Default")) >= 0) {
            base = QStringLiteral("Default");
        } else {
            for (const QString& name : StyleNames(head))
                if (name != kUpLine && name != kDownLine) {
                    base = name;
                    break;
                }
            if (base.isEmpty())
                base = kUpLine;
        }
        // The higher index first, so that the other stays valid.
        QList<int> drop = {down};
        if (base != kUpLine)
            drop << up;
        std::sort(drop.begin(), drop.end(), std::greater<int>());
        QStringList h = head;
        for (int k : drop)
            DeleteScriptStyleRecord(h, k);
        doc.SetScriptHeadList(h);
        sel.ClearListBoxSelect();
        for (int i = 0; i < doc.Count(); ++i) {
            const QString text = doc.Items()[i];
            const bool leadIn = HasLeadIn(text);
            // Without Interactive, entries that have no lead-in are left alone, style included.
            if (!Interactive && !leadIn)
                continue;
            const QString prefix = doc.ScriptDialogList()[i];
            const QString style = GetScriptDialogFiled(prefix, 3);
            if (style == kUpLine || style == kDownLine)
                doc.SetScriptDialog(i, SetScriptDialogFiled(SetScriptDialogFiled(prefix, base, 3), QStringLiteral("0"), 0));
            if (!leadIn)
                continue;
            // The lead-in had moved the start forward in time, so it is given back: with 80
            // centiseconds a start of 10.000 seconds becomes 10.800. The end stays.
            const QString line = doc.TimeList()[i];
            // The start stops at the end of the day, where it would wrap.
            doc.SetTimeLine(i, IncTimeStrInDay(GetStartTime(line), GetReadyTime(text) * 10) + kTimeLineArrow +
                                   GetEndTime(line));
            // From the menu the lead-in also leaves the text. For Apply the tag stays in the text
            // and the entry is selected instead, which marks the ones whose start was moved.
            if (Interactive)
                doc.SetItem(i, SetReadyTime(text, 0));
            else
                sel.SetSelected(i, true);
        }
        // The selection was cleared above. Apply restores the current entry itself, so this is
        // needed only for the menu.
        if (Interactive && current >= 0 && current < doc.Count()) {
            sel.SetItemIndex(current);
            sel.SetSelected(current, true);
        }
    }
    doc.ModifySaved = false;
}

// ---- two-row layout ---------------------------------------------------------------

namespace {

QStringList SavedStyleFields(const Document& Doc)
{
    QStringList r;
    for (const QString& d : Doc.ScriptDialogList())
        r << GetScriptDialogFiled(d, 3);
    return r;
}

} // namespace

KaraokeLayoutSession::KaraokeLayoutSession(Editor& Ed) : ed_(Ed)
{
    Document& doc = Ed.Doc;
    // Remembered for the whole session, because Apply clears the selection and has to bring this
    // entry back.
    current_ = doc.Selection.ItemIndex();
    Symbol = GetSymbol(Ed);
    const TScriptHead head = GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles, Ed.Batch());
    PlayResX = head.PlayResX;
    PlayResY = head.PlayResY;
    const QStringList& h = doc.ScriptHeadList();
    // One missing row style is enough to start a new layout instead of editing the present one.
    NewLayout = GetScriptStyleRecordIndex(h, kUpLine) < 0 || GetScriptStyleRecordIndex(h, kDownLine) < 0;
    if (NewLayout) {
        // The rows look like the current entry's style.
        const QString style = current_ >= 0 && current_ < doc.Count()
                                  ? GetScriptDialogFiled(doc.ScriptDialogList()[current_], 3)
                                  : QString();
        // With no current entry the name is empty. When no style can be read under the name, the
        // style that came with the head record is used.
        if (!StyleOf(h, style, UpLineStyle))
            UpLineStyle = head.Style;
        DownLineStyle = UpLineStyle;
        Layout = NewKalaOKSubtitleStyle(PlayResX, PlayResY, UpLineStyle.FontSize,
                                        RegReadInt(LayoutStypeKey(), QStringLiteral("BeforTime"), 1500),
                                        RegReadInt(LayoutStypeKey(), QStringLiteral("FirstTime"), 3000),
                                        RegReadInt(LayoutStypeKey(), QStringLiteral("MaxBeforTime"), 0),
                                        RegReadInt(LayoutStypeKey(), QStringLiteral("BeforType"), 2));
        ChangeID = 1;
    } else {
        GetKalaOKSubtitleStyle();
    }
    // Undo cannot go below the present depth of the stack while the session lives, so it reaches
    // only the steps made by Apply. Finish lifts this limit.
    Ed.Undo.UndoEOF = int(Ed.Undo.UndoStackList.size());
    Ed.Undo.CanRedo = false;
}

KaraokeLayoutSession::~KaraokeLayoutSession()
{
    // Closing the window by destroying the session is enough to save the settings and release
    // undo; finished_ makes a second call harmless.
    Finish();
}

QString KaraokeLayoutSession::Caption() const
{
    return InterfaceText(NewLayout ? QStringLiteral("设置") : QStringLiteral("编辑")) +
           InterfaceText(QStringLiteral("Karaoke字幕整体布局方式"));
}

void KaraokeLayoutSession::GetKalaOKSubtitleStyle()
{
    const Document& doc = ed_.Doc;
    // Layout is rebuilt from the entries as they stand, so settings changed but not yet applied
    // are replaced.
    Layout = ReadKaraokeLayout({doc.Items(), doc.TimeList(), doc.ScriptDialogList()}, Symbol,
                               RegReadInt(LayoutStypeKey(), QStringLiteral("MaxBeforTime"), 15));
    const QStringList& h = doc.ScriptHeadList();
    StyleOf(h, kUpLine, UpLineStyle);
    if (!StyleOf(h, kDownLine, DownLineStyle))
        DownLineStyle = UpLineStyle;
    // The margins belong to the styles and not to the entries, so they are filled in after the
    // layout has been read. Styles hold them as fractions and the layout as whole numbers: 12.5
    // becomes 13.
    auto margin = [](const TStyle& S) {
        return TKalaOKMargin{int(std::lround(S.MarginL)), int(std::lround(S.MarginR)), int(std::lround(S.MarginV)),
                             S.Alignment};
    };
    Layout.UpMargin = margin(UpLineStyle);
    Layout.DownMargin = margin(DownLineStyle);
}

void KaraokeLayoutSession::Apply()
{
    Document& doc = ed_.Doc;
    // The snapshot is taken before the old layout is removed, so one undo takes back the removal
    // and the new layout together.
    ed_.UndoCommand(ed_.Actions.HintOf(ActionId::Action_KalaOkStyle), kUndoSnapshot, UndoItemKind::Snapshot);
    ed_.Undo.CanRedo = true;
    {
        EntryListLock lock(doc.Selection);
        // The style names must be saved before KalaOkCancel renames rows; ApplyKaraokeLayout needs
        // them to know how each entry was placed before.
        const QStringList saved = SavedStyleFields(doc);
        KalaOkCancel(ed_, false);
        // A copy gets the row name and the margins, so the session's own style stays as the user
        // set it.
        TStyle up = UpLineStyle;
        up.Name = kUpLine;
        up.MarginL = Layout.UpMargin.MarginL;
        up.MarginR = Layout.UpMargin.MarginR;
        up.MarginV = Layout.UpMargin.MarginV;
        up.Alignment = Layout.UpMargin.Alignment;
        TStyle down = DownLineStyle;
        down.Name = kDownLine;
        down.MarginL = Layout.DownMargin.MarginL;
        down.MarginR = Layout.DownMargin.MarginR;
        down.MarginV = Layout.DownMargin.MarginV;
        down.Alignment = Layout.DownMargin.Alignment;
        // The row styles are inserted after KalaOkCancel has dropped the old ones and before the
        // entries refer to them.
        InsertScriptStyleRecord(doc, up, false, false);
        InsertScriptStyleRecord(doc, down, false, false);
        // The layout is worked out on these copies, and the document is written only where a value
        // differs. The lists must keep one item per entry, as the loop below reads them by the
        // document's index.
        KaraokeEntries e{doc.Items(), doc.TimeList(), doc.ScriptDialogList()};
        ApplyKaraokeLayout(e, saved, Layout, NewLayout, Symbol);
        for (int i = 0; i < doc.Count(); ++i) {
            if (doc.Items()[i] != e.Texts[i])
                doc.SetItem(i, e.Texts[i]);
            if (doc.TimeList()[i] != e.Times[i])
                doc.SetTimeLine(i, e.Times[i]);
            if (doc.ScriptDialogList()[i] != e.Dialogs[i])
                doc.SetScriptDialog(i, e.Dialogs[i]);
        }
        doc.Selection.ClearListBoxSelect();
        if (current_ >= 0 && current_ < doc.Count()) {
            doc.Selection.SetItemIndex(current_);
            doc.Selection.SetSelected(current_, true);
        }
    }
    // From now on the rows are the document's own.
    NewLayout = false;
    ChangeID = 0;
    doc.ModifySaved = false;
}

void KaraokeLayoutSession::Undo()
{
    ed_.Actions.Execute(ActionId::Action_Undo);
    // Undo may have removed the row styles or brought back earlier ones, so the mode is taken from
    // the head again. When no layout is left, Layout keeps its values and can be applied anew.
    NewLayout = GetScriptStyleRecordIndex(ed_.Doc.ScriptHeadList(), kUpLine) < 0;
    if (!NewLayout)
        GetKalaOKSubtitleStyle();
}

void KaraokeLayoutSession::Redo()
{
    ed_.Actions.Execute(ActionId::Action_Redo);
    NewLayout = GetScriptStyleRecordIndex(ed_.Doc.ScriptHeadList(), kUpLine) < 0;
    if (!NewLayout)
        GetKalaOKSubtitleStyle();
}

void KaraokeLayoutSession::Finish()
{
    if (finished_)
        return;
    // Set before the work, so the call from the destructor after an explicit Finish does nothing.
    finished_ = true;
    Registry reg;
    if (reg.OpenKey(LayoutStypeKey(), true)) {
        // The four timings are stored whether or not Apply was used; they become the defaults of
        // the next new layout.
        reg.WriteInteger(QStringLiteral("BeforTime"), Layout.BeforTime);
        reg.WriteInteger(QStringLiteral("FirstTime"), Layout.FirstTime);
        reg.WriteInteger(QStringLiteral("MaxBeforTime"), Layout.MaxBeforTime);
        reg.WriteInteger(QStringLiteral("BeforType"), Layout.BeforType);
    }
    ed_.Undo.CanRedo = true;
    // -1 removes the lower limit set by the constructor, so the steps from before the session can
    // be undone again.
    ed_.Undo.UndoEOF = -1;
}

void Action_KalaOkStyleExecute(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    if (Is3DSubTitle(doc, Ed.Batch())) {
        Tell(Ed, QStringLiteral("整体布局编辑"), MB_ICONINFORMATION,
             QStringLiteral("不能对3D字幕进行本操作，请先转换成2D字幕执行本操作后再重新生成3D字幕。"));
        return;
    }
    const SubtitleKind kind = doc.SubTitleFileProperties.Subtitles;
    // The layout lives in named styles and in the layer and style fields of the entries, so other
    // formats are refused.
    if (kind != SubtitleKind::Ssa && kind != SubtitleKind::Ass) {
        Tell(Ed, QStringLiteral("提示"), MB_ICONINFORMATION, QStringLiteral("本操作需将字幕文件另存为 SSA 或 ASS 格式！"));
        return;
    }
    int karaoke = 0;
    // Each match adds 1 and the loop stops at two, so a long document is not searched to its end.
    // An entry counts when a tag block holds a K tag with a number, such as {\k25}.
    for (int i = 0; i < doc.Count() && karaoke < 2; ++i)
        karaoke += RegExIsMatch(TagBlocksOf(doc.Items()[i]), QStringLiteral("{.*?\\\\K.?\\d+.*?}"),
                                RegExOption::IgnoreCase);
    if (karaoke < 2) {
        Tell(Ed, QStringLiteral("提示"), MB_ICONINFORMATION,
             QStringLiteral("需要有两条以上已编辑演唱进度的字幕才能进行本操作！"));
        return;
    }
    Ed.Player().MPCPlayThis(1);
    // Constructing the session already limits undo, so this comes after all the refusals. The host
    // then owns it, and destroying it restores undo.
    Ed.TimingTools().ShowKaraokeLayout(std::make_unique<KaraokeLayoutSession>(Ed));
}

void RegisterKaraokeLayoutCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_KalaOkStyle, [&Ed] { Action_KalaOkStyleExecute(Ed); }, [&Ed](Action& A) {
        A.Enabled = Ed.Doc.Count() >= 2 && Ed.DoNotClose == 0;
        // The menu tells whether a layout is there to edit.
        const QStringList& h = Ed.Doc.ScriptHeadList();
        A.Caption = InterfaceText(GetScriptStyleRecordIndex(h, kUpLine) >= 0 && GetScriptStyleRecordIndex(h, kDownLine) >= 0
                                      ? QStringLiteral("编辑整体布局...")
                                      : QStringLiteral("设置整体布局..."));
    });
    t.Bind(ActionId::Action_KalaOKCountDown, [&Ed] { Action_KalaOKCountDownExecute(Ed); },
           [&Ed](Action& A) { A.Enabled = Ed.Doc.Selection.SelCount() > 0 && Ed.DoNotClose == 0; });
    // This command and the row swap have no update handler and do their own checks when run.
    t.Bind(ActionId::Action_DelCountDown, [&Ed] { Action_DelCountDownExecute(Ed); });
    t.Bind(ActionId::Action_KalaOKSwitchUpDown, [&Ed] { Action_KalaOKSwitchUpDownExecute(Ed); });
    // Only the number of entries is tested here; KalaOkCancel itself reports a document without a
    // layout.
    t.Bind(ActionId::Action_KalaOkCancel, [&Ed] { KalaOkCancel(Ed, true); },
           [&Ed](Action& A) { A.Enabled = Ed.Doc.Count() > 1; });
}

// ---- tempo ------------------------------------------------------------------------

BeatTapper::BeatTapper(Editor& Ed, QObject* Parent) : QObject(Parent), ed_(Ed)
{
    // The caption depends on whether a player window is open, so a change of the player is passed
    // on as a change of the tapper.
    connect(&Ed.Player(), &PlayerControl::PlayerChanged, this, &BeatTapper::Changed);
}

bool BeatTapper::Tap(bool RightButton, qint64 NowMs)
{
    // Any click discards the last result, otherwise Caption would go on showing it.
    result_.clear();
    // The right button drops the count and leaves the player as it is; the next left click
    // prepares a new measurement.
    if (RightButton) {
        BeatCount = -1;
        Testing = false;
        Q_EMIT Changed();
        return false;
    }
    PlayerControl& pc = ed_.Player();
    if (!ed_.Host().PlayerWindowOpen()) {
        ed_.TimingTools().OpenFilm(QString(), true, {});
        Testing = true;
        Q_EMIT Changed();
        return false;
    }
    // The click that opens the film or starts the measurement is not counted, so the user can
    // listen first and then tap along. Only later clicks reach the counter.
    if (!Testing) {
        pc.SubTitleBrowListBoxDblClick();
        Testing = true;
        Q_EMIT Changed();
        return false;
    }
    // The count goes from -1 to 0 on the first tap, which only sets the start time. From then on
    // it equals the number of intervals, not of taps.
    ++BeatCount;
    if (BeatCount == 0)
        start_ = NowMs;
    // The measurement ends with the first count above BeatMax. If that is 10, the twelfth tap ends
    // it with 11 intervals.
    if (BeatCount <= BeatMax) {
        Q_EMIT Changed();
        return false;
    }
    // At least 1, so that taps carrying the same time do not divide by zero.
    const qint64 elapsed = qMax<qint64>(1, NowMs - start_);
    // Intervals times 60000 over the elapsed milliseconds: 11 in 5500 ms give 120. The result is
    // held to 10 to 255, so 11 in 1000 ms, which would be 660, gives 255. The product is 64-bit to
    // avoid overflow.
    Bpm = qBound(10, int(qint64(BeatCount) * 60000 / elapsed), 255);
    result_ = InterfaceText(QStringLiteral("当前歌曲每分钟节拍数为：")) + QString::number(Bpm);
    BeatCount = -1;
    Testing = false;
    // The film is paused once the tempo is known, and the state follows only if the player took
    // the command.
    if (pc.Runs() && pc.Player()->SendCommand(PauseID))
        pc.CommandChangedState(kPlayStatePaused, pc.Position.PositionMs());
    Q_EMIT Changed();
    return true;
}

QString BeatTapper::Caption() const
{
    // The order decides: a finished result hides everything else, then comes the missing player,
    // then the wait for the first tap, and last the running count.
    if (!result_.isEmpty())
        return result_;
    if (!ed_.Host().PlayerWindowOpen())
        return InterfaceText(QStringLiteral("点此按钮打开频或音乐测试其节拍数"));
    if (BeatCount < 0)
        return InterfaceText(Testing ? QStringLiteral("请跟随音乐节拍点击此按钮开始测量")
                                     : QStringLiteral("请跟随音乐节拍点击此方块开始测量"));
    return InterfaceText(QStringLiteral("已测量节拍数(按鼠标右键取消测量)：") + QString::number(BeatCount));
}

#include "moc_KaraokeLayoutCommands.cpp"
