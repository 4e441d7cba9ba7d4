// The karaoke timing recorder's logic.
#include "commands/effects/KaraokeRecorder.h"

#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editing/SyncTimeLine.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/ShellCommands.h"
#include "editor/TimeCommands.h"
#include "editor/TimingToolHost.h"
#include "effects/KaraokeText.h"
#include "platform/Registry.h"

#include <QTimer>

#include <algorithm>

// The settings are read before the connections are made, and the document connections keep
// KalaOkIndex on its entry for as long as the recorder lives. They use this as context object, so
// Qt drops them when the recorder is destroyed.
KaraokeRecorder::KaraokeRecorder(Editor& Ed, bool IsKalaOKMode, bool FilmOpened)
    : IsKalaOK(IsKalaOKMode), FilmOpenedHere(FilmOpened), ed_(Ed), onlyThisTimer_(new QTimer(this))
{
    const QString key = QString::fromLatin1(KaraokeStypeKey);
    WordStep = RegReadBool(key, QStringLiteral("WordStep"), false);
    LockTime = RegReadBool(key, QStringLiteral("LockTime"), false);
    OnlyThis = RegReadBool(key, QStringLiteral("OnlyThis"), true);
    // The watch polls every 15 ms, so the pause comes about that long after the line's end at the
    // latest.
    onlyThisTimer_->setInterval(15);
    connect(onlyThisTimer_, &QTimer::timeout, this, &KaraokeRecorder::OnlyThisLineTimerTimer);
    connect(&Ed.Player(), &PlayerControl::PlayStateChanged, this, &KaraokeRecorder::watchLine);
    connect(&Ed.Player(), &PlayerControl::PlayerChanged, this, &KaraokeRecorder::watchLine);
    // A film already playing sends no state change, so this call starts the watch for it.
    SetOnlyThis(OnlyThis);
    // The line is written onto its entry as the entry stands then.
    Document& doc = Ed.Doc;
    // Only a text change matters here: startTime() and endTime() read the document on each call
    // and need no notice of a new time line.
    connect(&doc, &Document::EntriesChanged, this, [this](int First, int Last, EntryList List) {
        if (List == EntryList::Text && KalaOkIndex >= First && KalaOkIndex <= Last)
            followText();
    });
    // An index still inside the document keeps its stamps as far as the text allows; one past the
    // end moves to the last entry and loses them.
    connect(&doc, &Document::EntriesReset, this, [this] {
        if (KalaOkIndex < ed_.Doc.Count())
            followText();
        else
            reloadAt(KalaOkIndex);
    });
    // Entries put in at or before the recorded one push it down: with KalaOkIndex 5, inserting 3
    // to 4 makes it 7.
    connect(&doc, &Document::EntriesInserted, this, [this](int First, int Last) {
        if (First <= KalaOkIndex)
            KalaOkIndex += Last - First + 1;
    });
    // Removing 2 to 3 moves index 5 to 3. When the range covers the recorded entry, the one that
    // slid into First is loaded instead.
    connect(&doc, &Document::EntriesRemoved, this, [this](int First, int Last) {
        if (Last < KalaOkIndex)
            KalaOkIndex -= Last - First + 1;
        else if (First <= KalaOkIndex)
            reloadAt(First);
    });
    connect(&doc, &Document::EntriesRemovedAt, this, [this](const QList<int>& Indexes) {
        // Scattered removals shift the index by the removed ones below it: taking out 1, 4 and 5
        // with index 5 gives before = 2 and loads entry 3.
        const int before =
            int(std::count_if(Indexes.begin(), Indexes.end(), [this](int I) { return I < KalaOkIndex; }));
        if (Indexes.contains(KalaOkIndex))
            reloadAt(KalaOkIndex - before);
        else
            KalaOkIndex -= before;
    });
}

KaraokeRecorder::~KaraokeRecorder()
{
    // Covers a recorder destroyed without an explicit Finish; after one, finished_ makes this call
    // do nothing.
    Finish();
}

QString KaraokeRecorder::startTime() const
{
    return GetStartTime(ed_.Doc.TimeList().value(KalaOkIndex));
}

QString KaraokeRecorder::endTime() const
{
    return GetEndTime(ed_.Doc.TimeList().value(KalaOkIndex));
}

void KaraokeRecorder::SetFrom(int Ms, bool ToFocused)
{
    from_ = Ms;
    // The same shift at both ends keeps the duration. ToFocused holds the lock back so that it
    // does not overwrite the field being typed in.
    if (!ToFocused && LockTime && LockTimeEnabled)
        to_ = Ms;
    ExecEnabled = true;
    Q_EMIT AdjustmentsChanged();
}

void KaraokeRecorder::SetTo(int Ms, bool FromFocused)
{
    to_ = Ms;
    if (!FromFocused && LockTime)
        from_ = Ms;
    ExecEnabled = true;
    Q_EMIT AdjustmentsChanged();
}

void KaraokeRecorder::DragFrom()
{
    ed_.Player().MPCGoToTime(IncTimeStr(startTime(), from_), 0);
}

void KaraokeRecorder::DragTo()
{
    // With an end of 10 s and to_ at 500, the film goes to 8.5 s.
    ed_.Player().MPCGoToTime(IncTimeStr(endTime(), to_ - 2000), 0);
}

void KaraokeRecorder::GetKalaOkSubTitle(int ItemIndex)
{
    const Document& doc = ed_.Doc;
    LastIndex = 0;
    Index = 0;
    // An index outside the document gives an empty line with one empty stamp, which keeps the rule
    // of one stamp more than there are characters.
    if (ItemIndex < 0 || ItemIndex >= doc.Count()) {
        plain_.clear();
        TimeMaskList = QStringList{QString()};
    } else {
        plain_ = StripTags(doc.Items()[ItemIndex]);
        TimeMaskList = LoadKaraokeStamps(doc.Items()[ItemIndex], doc.TimeList()[ItemIndex], mTime);
    }
    ExecEnabled = true;
    Q_EMIT Changed();
}

void KaraokeRecorder::followText()
{
    const QString plain = StripTags(ed_.Doc.Items().value(KalaOkIndex));
    // A change of tags alone leaves the plain text equal, so the stamps and the caret stay
    // untouched.
    if (plain == plain_)
        return;
    // The change is built from the old text before plain_ is replaced; the stamps and both caret
    // places are carried over by the same comparison.
    const KaraokeTextChange change(plain_, plain);
    TimeMaskList = change.Stamps(TimeMaskList);
    Index = change.Place(Index);
    LastIndex = change.Place(LastIndex);
    plain_ = plain;
    Q_EMIT Changed();
}

void KaraokeRecorder::reloadAt(int ItemIndex)
{
    // The inner qMax keeps the upper bound from going below 0. In an empty document the index
    // becomes 0, which GetKalaOkSubTitle then treats as outside.
    KalaOkIndex = qBound(0, ItemIndex, qMax(0, ed_.Doc.Count() - 1));
    GetKalaOkSubTitle(KalaOkIndex);
}

void KaraokeRecorder::SetKalaOkSubTitle(int ItemIndex)
{
    // The recorded line is always KalaOkIndex, which follows its entry; the argument has no
    // effect.
    Q_UNUSED(ItemIndex)
    Document& doc = ed_.Doc;
    const int i = KalaOkIndex;
    if (i < 0 || i >= doc.Count())
        return;
    if (from_ != 0 || to_ != 0) {
        const QString old = doc.TimeList()[i];
        // A time past the end of the day would wrap to the day's start:
        // nothing of the line is written.
        if (PassesDayEnd(GetStartTime(old), from_) || PassesDayEnd(GetEndTime(old), to_)) {
            MsgBox(ed_.Host().MessageOwner(), ed_.Actions.HintOf(ActionId::Action_KalaOk), MB_OK | MB_ICONWARNING,
                   QStringLiteral("调整后的时间将超过 24 小时，字幕未作调整。"), IDYES);
            return;
        }
        // Both ends have passed the check by now, so a refused adjustment leaves no undo step
        // behind.
        ed_.UndoCommand(QStringLiteral("调整第") + QString::number(i + 1) + QStringLiteral("行字幕时间"), old,
                        UndoItemKind::TimeLine);
        const QString line = IncTimeStr(GetStartTime(old), from_) + kTimeLineArrow + IncTimeStr(GetEndTime(old), to_);
        doc.SetTimeLine(i, SyncTimeLine(doc, old, line, false));
        // The stamps are loaded again from the new time line and the inner ones cleared, so the
        // karaoke text written below holds none of the inner stamps taken before the adjustment.
        GetKalaOkSubTitle(i);
        Action_ClMask();
    }
    if (!IsKalaOK)
        return;
    // The text is built from plain_ and the stamps, not from the stored entry, whose old text goes
    // into the undo step.
    const QString text = WriteKaraokeText(plain_, TimeMaskList, KalaOKCmd(SecTimeStyle));
    ed_.UndoCommand(ed_.Actions.HintOf(ActionId::Action_KalaOk), doc.Items()[i], UndoItemKind::EntryText);
    doc.SetItem(i, text);
    // The film shows the new line at once.
    onlyThisTimer_->stop();
    Pause();
    // The file is saved before the player is told to reload its subtitles, or it would load the
    // old line.
    SaveModifyFile(ed_, false);
    if (PlayerBackend* p = ed_.Player().Player(); p && ed_.Player().Runs())
        p->SendCommand(ReLoadSubTitlesID);
    // The timer was stopped above; it starts again only if the film still counts as playing.
    watchLine();
}

void KaraokeRecorder::Play()
{
    PlayerControl& c = ed_.Player();
    // The new state is reported only when the player accepted the command.
    if (c.Runs() && c.Player()->SendCommand(PlayID))
        c.CommandChangedState(kPlayStatePlaying, c.Position.PositionMs());
}

void KaraokeRecorder::Pause()
{
    PlayerControl& c = ed_.Player();
    if (c.Runs() && c.Player()->SendCommand(PauseID))
        c.CommandChangedState(kPlayStatePaused, c.Position.PositionMs());
}

void KaraokeRecorder::Action_Start()
{
    // Calibration only seeks, to the stored start without the adjustment, and leaves playing to
    // the caller.
    if (!IsKalaOK) {
        ed_.Player().MPCGoToTime(startTime(), 0);
        return;
    }
    ed_.Player().MPCGoToTime(IncTimeStr(startTime(), from_), 0);
    if (!TimeMaskList.isEmpty()) {
        // Stamps stop at the end of the day, where they would wrap.
        TimeMaskList.first() = IncTimeStrInDay(startTime(), mTime);
        TimeMaskList.last() = IncTimeStrInDay(endTime(), mTime);
    }
    Index = 0;
    LastIndex = 0;
    Q_EMIT Changed();
    Q_EMIT SelectionRequested(0);
    Play();
}

void KaraokeRecorder::Action_Last()
{
    // The qMin guards against a LastIndex beyond the list. With stamps at 0, 3 and 7 and LastIndex
    // 7, the first press goes to 3 and the next to 0; with none left the film just plays on.
    for (int i = qMin(LastIndex, int(TimeMaskList.size())) - 1; i >= 0; --i) {
        if (!TimeMaskList[i].isEmpty()) {
            LastIndex = i;
            ed_.Player().MPCGoToTime(TimeMaskList[i], 0);
            Q_EMIT SelectionRequested(i);
            break;
        }
    }
    Play();
}

void KaraokeRecorder::Action_Next()
{
    const int n = int(plain_.size());
    // The bound includes n, so the stamp after the last character can be reached too.
    for (int i = LastIndex + 1; i <= n && i < TimeMaskList.size(); ++i) {
        if (!TimeMaskList[i].isEmpty()) {
            LastIndex = i;
            ed_.Player().MPCGoToTime(TimeMaskList[i], 0);
            Q_EMIT SelectionRequested(i);
            break;
        }
    }
    Play();
}

void KaraokeRecorder::stepLine(int Step)
{
    Document& doc = ed_.Doc;
    // At the first or last entry the index stays put, and the same line is loaded and started
    // again.
    KalaOkIndex = qBound(0, KalaOkIndex + Step, qMax(0, doc.Count() - 1));
    doc.Selection.ClearListBoxSelect();
    doc.Selection.SetItemIndex(KalaOkIndex);
    doc.Selection.SetSelected(KalaOkIndex, true);
    GetKalaOkSubTitle(KalaOkIndex);
    ed_.Player().SubTitleBrowListBoxDblClick();
    // Zeroed before Action_Start, which would add the old line's from_ to the new line's start.
    from_ = to_ = 0;
    Q_EMIT AdjustmentsChanged();
    Action_Start();
    // Needed in calibration mode, where Action_Start returns without playing.
    Play();
}

void KaraokeRecorder::Action_LastLine()
{
    stepLine(-1);
}

void KaraokeRecorder::Action_NextLine()
{
    stepLine(1);
}

void KaraokeRecorder::Action_Mask()
{
    const int n = int(plain_.size());
    // The place before the step is kept, as Action_Last and Action_Next search from LastIndex.
    LastIndex = Index;
    Index = NextStampIndex(plain_, Index, WordStep);
    Q_EMIT SelectionRequested(qMin(Index, n));
    if (Index <= 0)
        return;
    // A step beyond the end only brings the caret back to n; the end stamp is not taken again.
    if (Index > n) {
        Index = n;
        return;
    }
    const QString now = ed_.Player().TimeString();
    // Without a time from the player the caret has moved, but the stamp keeps its old value.
    if (now.isEmpty())
        return;
    TimeMaskList[Index] = now;
    Q_EMIT Changed();
}

void KaraokeRecorder::TextEditClick(int Caret)
{
    const int n = int(plain_.size());
    LastIndex = Index;
    // A click inside a character outside the basic plane stamps after it.
    Index = int(WholeCharPos(plain_, qBound(0, Caret, n), true));
    Q_EMIT SelectionRequested(Index);
    // Places 0 and n are left out, as their stamps belong to the line's start and end; a click
    // while paused only moves the caret.
    if (Index > 0 && Index < n && !ed_.Actions.IsChecked(ActionId::Action_Pause)) {
        const QString now = ed_.Player().TimeString();
        if (!now.isEmpty()) {
            TimeMaskList[Index] = now;
            Q_EMIT Changed();
        }
    }
}

void KaraokeRecorder::TextEditDblClick()
{
    if (Index > 0 && Index < plain_.size()) {
        TimeMaskList[Index].clear();
        Q_EMIT Changed();
    }
}

void KaraokeRecorder::Action_ClMask()
{
    // The first and last stamps stay. The size is signed, so an empty list gives no pass.
    for (int i = 1; i < TimeMaskList.size() - 1; ++i)
        TimeMaskList[i].clear();
    Q_EMIT Changed();
}

void KaraokeRecorder::Action_Save()
{
    SetKalaOkSubTitle(KalaOkIndex);
    Action_Start();
    from_ = to_ = 0;
    Q_EMIT AdjustmentsChanged();
}

void KaraokeRecorder::ExecButtonClick()
{
    TimeCalibration& t = ed_.TimeCheck;
    t.FromMaskEdit = IncTimeStrInDay(t.FromMaskEdit, from_);
    t.ToMaskEdit = IncTimeStrInDay(t.ToMaskEdit, to_);
    // The form calibrates its own entry: the list stays on it.
    Action_ExecCheckExecute(ed_, false);
    // The adjustments are now in the calibration; left standing, to_ would be added again to the
    // end that the timer checks.
    from_ = to_ = 0;
    ExecEnabled = false;
    Q_EMIT AdjustmentsChanged();
    Action_Start();
}

void KaraokeRecorder::SetOnlyThis(bool On)
{
    OnlyThis = On;
    watchLine();
}

void KaraokeRecorder::watchLine()
{
    // Only a playing film can run past the line: a paused one, or one at
    // its end, is not watched.
    const PlayerControl& c = ed_.Player();
    const bool watch = OnlyThis && !finished_ && c.Runs() && !c.Position.Paused();
    // Calling start() on a running QTimer would begin its interval afresh, so an active one is
    // left alone.
    if (watch && !onlyThisTimer_->isActive())
        onlyThisTimer_->start();
    else if (!watch)
        onlyThisTimer_->stop();
}

void KaraokeRecorder::OnlyThisLineTimerTimer()
{
    PlayerControl& c = ed_.Player();
    if (!c.Runs() || KalaOkIndex >= ed_.Doc.Count())
        return;
    const QString now = c.TimeString();
    // The times are compared as text, which gives time order while both have the same fixed-width
    // form. An empty time sorts first and so does not pause.
    if (now >= IncTimeStr(endTime(), to_) && !c.Position.Paused())
        Pause();
}

void KaraokeRecorder::Finish()
{
    if (finished_)
        return;
    // Set before the closing Play, whose state change calls watchLine; the flag keeps the timer
    // from starting again.
    finished_ = true;
    onlyThisTimer_->stop();
    Registry reg;
    if (reg.OpenKey(QString::fromLatin1(KaraokeStypeKey), true)) {
        reg.WriteBool(QStringLiteral("WordStep"), WordStep);
        reg.WriteBool(QStringLiteral("LockTime"), LockTime);
        reg.WriteBool(QStringLiteral("OnlyThis"), OnlyThis);
        // The constructor does not read this value, so calibration mode leaves the stored one
        // alone.
        if (IsKalaOK)
            reg.WriteInteger(QStringLiteral("SecTimeStyle"), SecTimeStyle);
        reg.CloseKey();
    }
    if (Action* trace = ed_.Actions.Find(ActionId::Action_TraceTime))
        trace->Enabled = true;
    if (!IsKalaOK) {
        ed_.Undo.UndoEOF = -1;
        ed_.Undo.CanRedo = true;
    }
    if (FilmOpenedHere)
        ed_.TimingTools().CloseFilm();
    else
        Play();
}

#include "moc_KaraokeRecorder.cpp"
