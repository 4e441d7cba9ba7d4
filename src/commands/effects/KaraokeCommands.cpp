// The karaoke commands.
#include "commands/effects/KaraokeCommands.h"

#include "commands/effects/KaraokeRecorder.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCommands.h"
#include "editor/TimingToolHost.h"
#include "effects/KaraokeText.h"
#include "effects/Stereo3dLine.h"
#include "platform/Registry.h"

namespace {

const QString kNo3D = QStringLiteral("不能对3D字幕进行本操作，请先转换成2D字幕。");

QString StypeKey()
{
    return QString::fromLatin1(KaraokeStypeKey);
}

// A 3D document refuses the command titled Caption.
bool Refuse3D(Editor& Ed, const QString& Caption)
{
    // The result reads as "refused": true means the message has been shown and the caller must
    // return without touching the document.
    if (!Is3DSubTitle(Ed.Doc, Ed.Batch()))
        return false;
    MsgBox(Ed.Host().MessageOwner(), InterfaceText(Caption), MB_ICONINFORMATION, InterfaceText(kNo3D));
    return true;
}

// Runs Start once a film plays (starting the document's film first when
// none does; Start learns whether it was started here). False, after the
// message, when no film can be opened.
bool WithFilm(Editor& Ed, const QString& Caption, const QString& Message,
              const std::function<void(bool OpenedHere)>& Start)
{
    // An open player window is enough; whether the film is running is not tested. Start then runs
    // before this function returns.
    if (Ed.Host().PlayerWindowOpen()) {
        Start(false);
        return true;
    }
    // Start is captured by copy, so the callback owns its function and stays valid even when it
    // runs after WithFilm has returned.
    if (Ed.TimingTools().OpenFilm(QString(), true, [Start] { Start(true); }))
        return true;
    MsgBox(Ed.Host().MessageOwner(), InterfaceText(Caption), MB_ICONERROR, InterfaceText(Message));
    return false;
}

void DisableTrace(Editor& Ed)
{
    // The action may be absent from the table, hence the test before it is disabled.
    if (Action* trace = Ed.Actions.Find(ActionId::Action_TraceTime))
        trace->Enabled = false;
}

} // namespace

int GetKalaOKSecStyle(const Editor& Ed, bool OnlySel)
{
    // Only the texts are gathered here; the overload taking a list does the counting. It also
    // receives the stored SecTimeStyle, with 0 as the default, to use when the texts give no clear
    // answer.
    QStringList texts;
    const Document& doc = Ed.Doc;
    for (int i = 0; i < doc.Count(); ++i)
        if (!OnlySel || doc.Selection.Selected(i))
            texts << doc.Items()[i];
    return GetKalaOKSecStyle(texts, RegReadInt(StypeKey(), QStringLiteral("SecTimeStyle"), 0));
}

void Action_KalaOkExecute(Editor& Ed)
{
    if (Refuse3D(Ed, QStringLiteral("录入演唱进度")))
        return;
    // The callback keeps this pointer instead of a reference to the parameter. The editor must
    // therefore still exist when the film has been opened.
    Editor* ed = &Ed;
    WithFilm(Ed, QStringLiteral("录入演唱进度"), QStringLiteral("必须在播放字幕对应的影片时才能录入卡拉OK字幕演唱进度!"),
             [ed](bool OpenedHere) {
                 // The recorder is built inside the callback, so a film that cannot be opened
                 // leaves no recorder behind and the trace action untouched.
                 auto r = std::make_unique<KaraokeRecorder>(*ed, true, OpenedHere);
                 DisableTrace(*ed);
                 // Without a current entry the index is negative; -1 becomes 0 and recording
                 // begins at the first entry.
                 r->KalaOkIndex = qMax(0, ed->Doc.Selection.ItemIndex());
                 r->GetKalaOkSubTitle(r->KalaOkIndex);
                 // The whole document is asked, not just the selection, so the recorder goes on
                 // with the style its entries already use.
                 r->SecTimeStyle = GetKalaOKSecStyle(*ed, false);
                 // Ownership passes to the host here and r is empty afterwards, so every field has
                 // to be set before this line.
                 ed->TimingTools().ShowKaraokeRecorder(std::move(r));
             });
}

void Action_KalaOkUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = Ed.Doc.Selection.SelCount() > 0 && Ed.Host().VideoAdvMenuEnabled() && Ed.DoNotClose == 0;
}

void Action_PlayLineExecute(Editor& Ed)
{
    Editor* ed = &Ed;
    WithFilm(Ed, QStringLiteral("播放音视频校准时间"), QStringLiteral("必须在播放字幕对应的音视频时才能用本操作进行时间校准"),
             [ed](bool OpenedHere) {
                 ed->Undo.CanRedo = false;
                 // This comes before UndoEOF is read below. A step pushed here or by the
                 // recorder's constructor lies under that mark and stays out of reach of undo.
                 Action_ThisSubtextExecute(*ed);
                 auto r = std::make_unique<KaraokeRecorder>(*ed, false, OpenedHere);
                 // Undo stops at the steps made from here on.
                 ed->Undo.UndoEOF = int(ed->Undo.UndoStackList.size());
                 r->KalaOkIndex = qMax(0, ed->Doc.Selection.ItemIndex());
                 r->GetKalaOkSubTitle(r->KalaOkIndex);
                 DisableTrace(*ed);
                 r->ExecEnabled = false;
                 ed->TimingTools().ShowKaraokeRecorder(std::move(r));
             });
}

void Action_PlayLineUpdate(const Editor& Ed, Action& A)
{
    Action_KalaOkUpdate(Ed, A);
}

void ApplyKalaOKSecStyle(Editor& Ed, const FillStyleQuery& Query)
{
    Document& doc = Ed.Doc;
    const QString cmd = KalaOKCmd(Query.Style);
    // The snapshot waits for the first entry that has karaoke tags, and it must precede the first
    // SetItem to hold the old texts. A document without such tags gets no undo step.
    bool recorded = false;
    {
        EntryListLock lock(doc.Selection);
        for (int i = 0; i < doc.Count(); ++i) {
            if (Query.OnlySel && !doc.Selection.Selected(i))
                continue;
            const QString t = doc.Items()[i];
            if (!HasKaraokeTags(t))
                continue;
            if (!recorded) {
                Ed.UndoCommand(QStringLiteral("改变所选字幕条文字填充方式"), kUndoSnapshot, UndoItemKind::Snapshot);
                recorded = true;
            }
            doc.SetItem(i, ChangeKalaOKSecStyle(t, cmd));
        }
    }
    // The style is stored even when no entry had tags, because GetKalaOKSecStyle falls back on
    // this value the next time.
    Registry reg;
    if (reg.OpenKey(StypeKey(), true))
        reg.WriteInteger(QStringLiteral("SecTimeStyle"), Query.Style);
}

void Action_KalaOKSecStyleExecute(Editor& Ed)
{
    if (Refuse3D(Ed, QStringLiteral("演唱进度填充方式")))
        return;
    FillStyleQuery q;
    // The scope is read first because the style offered in the dialog is counted over that same
    // scope.
    q.OnlySel = RegReadBool(StypeKey(), QStringLiteral("SetGradStyleInSel"), false);
    q.Style = GetKalaOKSecStyle(Ed, q.OnlySel);
    Editor* ed = &Ed;
    // The scope choice is remembered even when the dialog is cancelled; the style is applied and
    // stored only after Ok.
    Ed.TimingTools().FillStyleDialog(q, [ed](const FillStyleQuery& Chosen, bool Ok) {
        Registry reg;
        if (reg.OpenKey(StypeKey(), true))
            reg.WriteBool(QStringLiteral("SetGradStyleInSel"), Chosen.OnlySel);
        if (Ok)
            ApplyKalaOKSecStyle(*ed, Chosen);
    });
}

void ApplyKalaOKSecTime(Editor& Ed, int Value)
{
    Document& doc = Ed.Doc;
    bool recorded = false;
    {
        EntryListLock lock(doc.Selection);
        for (int i : doc.Selection.SelectedIndexes()) {
            const QString t = doc.Items()[i];
            if (!HasKaraokeNumber(t))
                continue;
            if (!recorded) {
                Ed.UndoCommand(Ed.Actions.HintOf(ActionId::Action_KalaOKSecTime), kUndoSnapshot,
                               UndoItemKind::Snapshot);
                recorded = true;
            }
            // Text and time line come from one call on the unchanged pair, since a lead-in
            // concerns both the tags and the times. Writing only one of them would leave the
            // highlighting out of step with the entry.
            const KaraokeLine line = SetKaraokeLeadIn({t, doc.TimeList()[i]}, Value);
            doc.SetTimeLine(i, line.TimeLine);
            doc.SetItem(i, line.Text);
        }
    }
}

void Action_KalaOKSecTimeExecute(Editor& Ed)
{
    if (Refuse3D(Ed, QStringLiteral("背景字幕提前时间")))
        return;
    const Document& doc = Ed.Doc;
    const int current = doc.Selection.ItemIndex();
    // The dialog starts from the lead-in of the current entry, although the value is then applied
    // to the whole selection. An index outside the document gives 0.
    int value = current >= 0 && current < doc.Count() ? GetReadyTime(doc.Items()[current]) : 0;
    if (!Ed.TimingTools().LeadInDialog(value))
        return;
    ApplyKalaOKSecTime(Ed, value);
}

void KaraokeToolUpdate(const Editor& Ed, Action& A)
{
    // Unlike Action_KalaOkUpdate this does not ask for the film menu, because both commands using
    // it change only texts and times.
    A.Enabled = Ed.Doc.Selection.SelCount() > 0 && Ed.DoNotClose == 0;
}

void RegisterKaraokeCommands(Editor& Ed)
{
    // The handlers bound below hold Ed by reference, so the editor must outlive every use of them.
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_KalaOk, [&Ed] { Action_KalaOkExecute(Ed); },
           [&Ed](Action& A) { Action_KalaOkUpdate(Ed, A); });
    t.Bind(ActionId::Action_PlayLine, [&Ed] { Action_PlayLineExecute(Ed); },
           [&Ed](Action& A) { Action_PlayLineUpdate(Ed, A); });
    t.Bind(ActionId::Action_KalaOKSecStyle, [&Ed] { Action_KalaOKSecStyleExecute(Ed); },
           [&Ed](Action& A) { KaraokeToolUpdate(Ed, A); });
    t.Bind(ActionId::Action_KalaOKSecTime, [&Ed] { Action_KalaOKSecTimeExecute(Ed); },
           [&Ed](Action& A) { KaraokeToolUpdate(Ed, A); });
}
