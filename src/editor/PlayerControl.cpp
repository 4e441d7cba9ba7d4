#include "editor/PlayerControl.h"

#include "core/FileRoutines.h"
#include "core/LrcIDtags.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "player/MediaProperties.h"
#include "player/MplsPlaylist.h"
#include "player/PlayerBackend.h"
#include "player/PlayerDefaultStyle.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/ScriptScaling.h"
#include "bilingual/AutoS2T.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "editor/TimeCommands.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSignalBlocker>

#include <climits>
#include <cmath>
#include <utility>

namespace {

// A report further than this from where the clock carried the position while
// playing is a jump (a seek), shown at once rather than at the next frame.
constexpr qint64 kJumpMs = 250;

const QString kOsdBlock = QStringLiteral(
    "{\\fnArial\\bord1\\shad0\\1c&HFFFFFF&\\3c&H000000&\\alpha&H00&\\1a&H80&\\2a&HFF&\\3a&H60&\\4a&HFF&"
    "\\fscx100\\fscy100\\frx0\\fry0\\frz0\\b0\\i0\\u0\\s0\\fe0\\fsp0\\an7}");

} // namespace

PlayerControl::PlayerControl(Editor& Ed) : ed_(Ed)
{
    setObjectName(QStringLiteral("PlayerControl"));
    Clock = [] { return QDeadlineTimer::current().deadline(); };
    // The tracing index is sorted again after a change of the time lines.
    Document* doc = &Ed.Doc;
    const auto drop = [this] { traceIndex_.Drop(); };
    connect(doc, &Document::EntriesInserted, this, drop);
    connect(doc, &Document::EntriesRemoved, this, drop);
    connect(doc, &Document::EntriesRemovedAt, this, drop);
    connect(doc, &Document::EntriesReset, this, drop);
    connect(doc, &Document::EntriesChanged, this, [this](int, int, EntryList List) {
        if (List == EntryList::TimeLine)
            traceIndex_.Drop();
    });
    // A working copy that could not be written is tried again after the
    // user's next change: of the entries, or any step that can be undone
    // (a save puts the head into the copy's form and back, which is none).
    const auto retry = [this] { copyFailed_ = false; };
    connect(doc, &Document::EntriesInserted, this, retry);
    connect(doc, &Document::EntriesRemoved, this, retry);
    connect(doc, &Document::EntriesRemovedAt, this, retry);
    connect(doc, &Document::EntriesReset, this, retry);
    connect(doc, &Document::EntriesChanged, this, retry);
    connect(&Ed.Undo, &UndoEngine::StacksChanged, this, retry);
}

PlayerControl::~PlayerControl()
{
    if (handOver_.valid())
        handOver_.wait();
}

void PlayerControl::SetPlayer(PlayerBackend* Player, bool Loaded)
{
    if (player_)
        player_->disconnect(this);
    player_ = Player;
    Position.Reset();
    Position.LengthMs = TimeStrToMs(ed_.PlayMedia.StopTimeStr);
    TraceTag = -1;
    playThis_ = false;
    ReLoadSubTitles = false;
    SubTitleLoaded = Loaded;
    if (!player_) {
        Q_EMIT PlayerChanged();
        return;
    }
    // The player reports its state as it changes: nothing asks for it.
    connect(player_, &PlayerBackend::PlayStateObserved, this, &PlayerControl::observed);
    connect(player_, &PlayerBackend::MediaInfoReported, this, &PlayerControl::mediaInfo);
    Q_EMIT PlayerChanged();
}

void PlayerControl::observed(quint32 State, qint64 PositionMs)
{
    const quint32 before = Position.State();
    const qint64 expected = Position.PositionMs();
    Position.Observe(State, PositionMs);
    // Playing on is not news: the window carries the position forward.
    const bool jumped = State == kPlayStatePaused ? PositionMs != expected : qAbs(PositionMs - expected) > kJumpMs;
    if (State == before && !jumped)
        return;
    if (Action* pause = ed_.Actions.Find(ActionId::Action_Pause))
        pause->Checked = State == kPlayStatePaused;
    Q_EMIT PlayStateChanged();
}

void PlayerControl::observeLocal(quint32 State, qint64 PositionMs)
{
    Position.Observe(State, PositionMs);
    if (Action* pause = ed_.Actions.Find(ActionId::Action_Pause))
        pause->Checked = State == kPlayStatePaused;
    Q_EMIT PlayStateChanged();
}

bool PlayerControl::Runs() const
{
    return player_ && player_->Running();
}

QString PlayerControl::TimeString()
{
    if (!Runs())
        return QString();
    // The player's reports correct what the clock carried forward.
    return MsToTimeStr(int(Position.PositionMs()));
}

void PlayerControl::mediaInfo(const QString& Data)
{
    TMediaProperties& m = ed_.PlayMedia;
    const QString stopBefore = m.StopTimeStr;
    const QString lineBefore = GetOSD();
    m.StopTimeStr = MsToTimeStr(StrToIntRoundDef(GetStrItem(Data, QStringLiteral(","), 0), 0));
    bool ok = false;
    const double fps = GetStrItem(Data, QStringLiteral(","), 1).trimmed().toDouble(&ok);
    m.Fps = ok ? float(fps / 1000) : 0;
    m.FullFileName = GetMplsStreamFiles(GetStrItem(Data, QStringLiteral(","), 2));
    m.FileName = QFileInfo(m.FullFileName).fileName();
    m.PlayResX = StrToIntRoundDef(GetStrItem(Data, QStringLiteral(","), 3), 0);
    m.PlayResY = StrToIntRoundDef(GetStrItem(Data, QStringLiteral(","), 4), 0);
    Position.LengthMs = TimeStrToMs(m.StopTimeStr);
    // The information line was written with what was known then (nothing
    // yet for a disc, whose film only the player knows): written again
    // once the player tells otherwise.
    if (Runs() && ed_.Actions.IsChecked(ActionId::Action_ShowOSD) &&
        (m.StopTimeStr != stopBefore || GetOSD() != lineBefore)) {
        rewriteAgain_ = true;
        Q_EMIT HandOverDue();
    }
}

void PlayerControl::MPCGoToTime(const QString& TimeStr, int SkipTime)
{
    if (TimeStr.isEmpty() || !Runs())
        return;
    if (SeekOutOfRange(TimeStr, ed_.PlayMedia.StopTimeStr)) {
        MsgBox(ed_.Host().MessageOwner(), InterfaceText(QStringLiteral("影片跳转")), MB_ICONERROR,
               InterfaceText(QStringLiteral("已超出影片时间范围!")));
        return;
    }
    quint32 state = Position.State();
    if (Position.Paused() && ed_.Actions.IsChecked(ActionId::Action_GotoPlay) && player_->SendCommand(PlayID))
        state = kPlayStatePlaying;
    const qint64 ms = TimeStrToMs(IncTimeStr(TimeStr, SkipTime));
    if (player_->SendCommand(SeekToID, ms))
        observeLocal(state, ms);
}

void PlayerControl::MPCPlayThis(int PlayType)
{
    Document& doc = ed_.Doc;
    const int current = doc.Selection.ItemIndex();
    if (!Runs() || current < 0 || current >= doc.Count())
        return;
    if (PlayType == 0) {
        if (!playThis_)
            MPCGoToTime(GetStartTime(doc.TimeList()[current]), 50);
        // The range message may have been open while the player went away.
        if (Runs() && player_->SendCommand(PauseID))
            observeLocal(kPlayStatePaused, Position.PositionMs());
        return;
    }
    PlayThisSpan span;
    if (!GetPlayThisSpan(PlayType, doc.TimeList(), current, doc.Selection.SelectedIndexes(),
                         ed_.Settings.GoToBeforeDelay, span))
        return;
    PlayThisStopTime = span.Stop;
    MPCGoToTime(span.Seek, -ed_.Settings.GoToBeforeDelay);
    if (!Runs())
        return;
    // Running before the film plays: the window watches the stop from the
    // play state's news.
    playThis_ = true;
    if (player_->SendCommand(PlayID))
        observeLocal(kPlayStatePlaying, Position.PositionMs());
}

void PlayerControl::PlayThisTimerTimer()
{
    if (!playThis_)
        return;
    if (!Runs()) {
        playThis_ = false;
        return;
    }
    if (PlayThisReached(TimeString(), PlayThisStopTime)) {
        if (player_->SendCommand(PauseID))
            observeLocal(kPlayStatePaused, Position.PositionMs());
        playThis_ = false;
    }
}

void PlayerControl::SubTitleBrowListBoxDblClick()
{
    Document& doc = ed_.Doc;
    const int current = doc.Selection.ItemIndex();
    if (!Runs() || current < 0 || current >= doc.Count())
        return;
    Action* trace = ed_.Actions.Find(ActionId::Action_TraceTime);
    const bool enabled = trace && trace->Enabled;
    if (trace)
        trace->Enabled = false;
    const QString line = doc.TimeList()[current];
    if (!IsNullTimeLine(line))
        MPCGoToTime(GetStartTime(line), -ed_.Settings.GoToBeforeDelay);
    if (trace)
        trace->Enabled = enabled;
}

void PlayerControl::showEntry(int Index, int Unselect)
{
    EntrySelection& sel = ed_.Doc.Selection;
    if (Unselect >= 0 && Unselect < ed_.Doc.Count())
        sel.SetSelected(Unselect, false);
    sel.SetItemIndex(Index);
    sel.SetSelected(Index, true);
}

void PlayerControl::SkipEntry(int Direction)
{
    Document& doc = ed_.Doc;
    const int current = doc.Selection.ItemIndex();
    const int target = current + Direction;
    if (!Runs() || current < 0 || target < 0 || target >= doc.Count())
        return;
    const QString line = doc.TimeList()[target];
    if (!IsNullTimeLine(line))
        MPCGoToTime(GetStartTime(line), -ed_.Settings.GoToBeforeDelay);
    showEntry(target, current);
}

QString PlayerControl::ClearPlayTime() const
{
    return ed_.Actions.IsChecked(ActionId::Action_ShowTimeString) ? QStringLiteral("00:00:00,000 / 00:00:00,000")
                                                                  : QStringLiteral("00:00:00 / 00:00:00");
}

PlayerControl::VideoState PlayerControl::GetVideoStateTimerTimer(int ScreenScale, int TrackMax)
{
    VideoState v;
    if (!Runs())
        return v;
    v.Valid = true;
    const QString pos = TimeString();
    const QString stop = ed_.PlayMedia.StopTimeStr;
    if (ed_.Actions.IsChecked(ActionId::Action_ShowTimeString)) {
        v.PanelWidth = ScreenScale * 180 / 100;
        v.PanelText = pos + QStringLiteral(" / ") + stop;
    } else {
        v.PanelWidth = ScreenScale * 130 / 100;
        v.PanelText = pos.left(8) + QStringLiteral(" / ") + stop.left(8);
    }
    // The track bar shows where the film stands, also while paused (a seek
    // then moves it); only a playing film is traced.
    if (!PlayTrackBarOnDrop) {
        const double length = TimeStrToMs(stop);
        const float r = float(double(TimeStrToMs(pos)) / (length + 1) * TrackMax);
        v.TrackPosition = std::isfinite(r) ? RoundEven(r) : 0;
    }
    if (Position.Paused())
        return v;
    if (tracing()) {
        if (!traceIndex_.Built())
            traceIndex_.Build(ed_.Doc.TimeList());
        const int index = traceIndex_.Find(ed_.Doc.TimeList(), pos);
        if (index >= 0 && index != TraceTag) {
            TraceTag = index;
            showEntry(index, ed_.Doc.Selection.ItemIndex());
        }
    }
    return v;
}

bool PlayerControl::tracing() const
{
    // Nor from a command's progress step: the current entry and the
    // selection the command works on stay as they are until it ends.
    const Action* trace = ed_.Actions.Find(ActionId::Action_TraceTime);
    return trace && trace->Checked && trace->Enabled && !ModifyShow && !EditorFocused && !ed_.Actions.HeldOff();
}

int PlayerControl::NextVideoStateChangeMs(int TrackMax)
{
    constexpr qint64 kLongest = 1000;
    const qint64 pos = Position.PositionMs();
    // Held at the film's length: only a report of the player moves it.
    if (Position.LengthMs > 0 && pos >= Position.LengthMs)
        return 0;
    if (ed_.Actions.IsChecked(ActionId::Action_ShowTimeString))
        return kFrameMs;
    // The panel shows whole seconds.
    qint64 wait = 1000 - pos % 1000;
    const qint64 length = TimeStrToMs(ed_.PlayMedia.StopTimeStr);
    if (!PlayTrackBarOnDrop && TrackMax > 0 && length > 0) {
        // The bar's position is rounded: it steps once the position passes
        // the next half step.
        const double step = double(length + 1) / TrackMax;
        const float r = float(double(pos) / (length + 1) * TrackMax);
        if (std::isfinite(r)) {
            const qint64 next = qint64(std::ceil((double(RoundEven(r)) + 0.5) * step));
            if (next > pos)
                wait = qMin(wait, next - pos);
        }
    }
    if (tracing()) {
        if (!traceIndex_.Built())
            traceIndex_.Build(ed_.Doc.TimeList());
        if (traceIndex_.HasOtherStarts()) {
            wait = qMin<qint64>(wait, kFrameMs);
        } else if (const int start = traceIndex_.NextStart(int(qMin<qint64>(pos, INT_MAX))); start >= 0) {
            wait = qMin<qint64>(wait, start - pos);
        }
    }
    return int(qBound<qint64>(1, wait, kLongest));
}

QString PlayerControl::GetOSD() const
{
    const TScriptHead head =
        GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles, ed_.Batch());
    const int resX = qMax(head.PlayResX, 384);
    const int resY = qMax(head.PlayResY, 288);
    const float xScale = float(resX) / 384;
    const float yScale = float(resY) / 288;
    const TMediaProperties& m = ed_.PlayMedia;
    QString s = ScriptCmdScaleSubTitle(ed_.Doc, kOsdBlock, xScale, yScale, true);
    s += QStringLiteral("{\\fs") + QString::number(RoundEven(yScale * 11.0)) + QStringLiteral("\\pos(") +
         QString::number(RoundEven(xScale * 20.0)) + u',' + QString::number(RoundEven(yScale * 20.0)) +
         QStringLiteral(")}");
    s += InterfaceText(QStringLiteral("视频文件名称：")) + ShortenPath(m.FullFileName);
    s += QStringLiteral("\\N\\N") + InterfaceText(QStringLiteral("视频文件像素：")) + QString::number(m.PlayResX) +
         u'x' + QString::number(m.PlayResY);
    s += InterfaceText(QStringLiteral("　帧率：")) + QString::number(double(m.Fps), 'f', 3);
    s += QStringLiteral("\\N\\N") + InterfaceText(QStringLiteral("字幕参考像素：")) + QString::number(resX) + u'x' +
         QString::number(resY);
    return s;
}

bool PlayerControl::ReSaveModifiedFile(bool ShowOSD)
{
    // The film's properties for the information line: the answer arrives
    // later and serves the next write.
    if (Runs())
        player_->SendCommand(MediaInfoID);
    if (!ShowOSD)
        return SaveModifyFile(ed_, false);
    Document& doc = ed_.Doc;
    bool saved = false;
    {
        // The information line exists only while the file is written: the
        // views are never told of it.
        const QSignalBlocker quiet(&doc);
        const QSignalBlocker quietSelection(&doc.Selection);
        const int count = doc.Count();
        const QString stop = ed_.PlayMedia.StopTimeStr.isEmpty() ? kBlankTime : ed_.PlayMedia.StopTimeStr;
        const bool ssa = doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa;
        doc.InsertEntry(count, GetOSD(), kBlankTime + kTimeLineArrow + stop,
                        GetDefaultScriptDialog(doc.ScriptHeadList(), ssa));
        saved = SaveModifyFile(ed_, false);
        doc.DeleteEntry(count);
    }
    // A failed write stays pending, so the idle pass tries again.
    doc.ModifySaved = saved;
    return saved;
}

void PlayerControl::LoadOSD(bool ShowOSD)
{
    Document& doc = ed_.Doc;
    const bool sourceSaved = doc.SourceSaved;
    const bool modifySaved = doc.ModifySaved;
    // A write under way is followed by another.
    if (Runs() && handOver_.valid()) {
        rewriteAgain_ = true;
        return;
    }
    const bool later = Runs() && startHandOver(ShowOSD);
    if (!later)
        ReSaveModifiedFile(ShowOSD);
    doc.SourceSaved = sourceSaved;
    doc.ModifySaved = modifySaved;
    if (!later) {
        ReLoadSubTitles = true;
        Q_EMIT HandOverDue();
    }
}

bool PlayerControl::startHandOver(bool ShowOSD)
{
    auto job = std::make_shared<WorkingCopyJob>();
    if (!TakeWorkingCopy(ed_, *job))
        return false;
    // The film's properties for the information line: the answer arrives
    // later and serves the next write.
    if (Runs())
        player_->SendCommand(MediaInfoID);
    if (ShowOSD) {
        // The information line goes into the copy only.
        Document& copy = *job->Doc;
        const QString stop = ed_.PlayMedia.StopTimeStr.isEmpty() ? kBlankTime : ed_.PlayMedia.StopTimeStr;
        const bool ssa = ed_.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa;
        copy.InsertEntry(copy.Count(), GetOSD(), kBlankTime + kTimeLineArrow + stop,
                         GetDefaultScriptDialog(ed_.Doc.ScriptHeadList(), ssa));
        copy.SecTimeList = copy.TimeList();
    }
    handOverJob_ = job;
    const WorkingCopyJob* taken = job.get();
    handOver_ = std::async(std::launch::async, [this, taken] {
        QString error;
        WriteTakenWorkingCopy(*taken, error);
        // Taken up on the window's thread (the destructor waits for this).
        QMetaObject::invokeMethod(this, &PlayerControl::collectHandOver, Qt::QueuedConnection);
        return error;
    });
    return true;
}

void PlayerControl::collectHandOver()
{
    if (!handOver_.valid())
        return;
    const QString error = handOver_.get();
    const QString file = handOverJob_ ? handOverJob_->FileName : QString();
    handOverJob_.reset();
    if (error.isEmpty()) {
        ReLoadSubTitles = true;
        Q_EMIT HandOverDue();
        return;
    }
    // Pending again: the idle pass tries once more after the next change.
    ed_.Doc.ModifySaved = false;
    // A failure told already, with nothing changed since, is the same one
    // (a start writes the copy before the film opens and again after).
    if (copyFailed_)
        return;
    WorkingCopyFailed();
    const CopyWriting telling(*this);
    MsgBox(ed_.Host().MessageOwner(), InterfaceText(QStringLiteral("文件保存错误")), MB_ICONERROR,
           ShortenPath(file) + QLatin1Char(':') + WriteFailureReason(ed_, file, error), IDYES);
}

void PlayerControl::WriteWorkingCopyForStart()
{
    const QString& file = ed_.Doc.ModifyFileName;
    if (file.isEmpty())
        return;
    WaitForWorkingCopy();
    if (!QFileInfo::exists(file) || !startHandOver(false))
        SaveModifyFile(ed_, false);
}

void PlayerControl::WriteWorkingCopyLater()
{
    Document& doc = ed_.Doc;
    const bool modifySaved = doc.ModifySaved;
    const bool sourceSaved = doc.SourceSaved;
    WaitForWorkingCopy();
    if (!startHandOver(false)) {
        WorkingCopyJob job;
        QString error;
        if (TakeWorkingCopy(ed_, job, false))
            WriteTakenWorkingCopy(job, error);
    }
    doc.ModifySaved = modifySaved;
    doc.SourceSaved = sourceSaved;
}

void PlayerControl::WaitForWorkingCopy()
{
    if (!handOver_.valid())
        return;
    handOver_.wait();
    collectHandOver();
}

bool PlayerControl::LoadSubTitle()
{
    const qint64 now = Clock();
    if (loadedOnce_ && now - loadSubTitleTime_ < 5000)
        return false;
    loadedOnce_ = true;
    loadSubTitleTime_ = now;
    return Runs() && player_->SendSubtitleFile(ed_.Doc.ModifyFileName);
}

void PlayerControl::IdleHandOver(bool EndFieldEditing)
{
    if (!Runs() || handingOver_)
        return;
    if (!SubTitleLoaded)
        SubTitleLoaded = LoadSubTitle();
    if (EndFieldEditing || handOver_.valid())
        return;
    if ((!ed_.Doc.ModifySaved && !copyFailed_) || rewriteAgain_) {
        rewriteAgain_ = false;
        const bool osd = ed_.Actions.IsChecked(ActionId::Action_ShowOSD);
        if (startHandOver(osd))
            return;
        // Written here (SaveModifyFile holds the guard over the write and
        // its message).
        const bool written = ReSaveModifiedFile(osd);
        if (!written) {
            WorkingCopyFailed();
            return;
        }
        ReLoadSubTitles = true;
    }
    if (!Runs())
        return;
    if (ReLoadSubTitles) {
        ReLoadSubTitles = false;
        player_->SendCommand(ReLoadSubTitlesID);
    }
}

void PlayerControl::ReWriteWorkingCopy()
{
    if (!Runs())
        return;
    // A write under way would leave this one for later, when the selection
    // it is to show may be another.
    WaitForWorkingCopy();
    rewriteAgain_ = true;
    IdleHandOver();
}

void PlayerControl::DefaultStyleChanged()
{
    Document& doc = ed_.Doc;
    const SubtitleKind kind = doc.SubTitleFileProperties.Subtitles;
    // A script's styles are its own.
    const QStringList head = IsScriptKind(kind) ? doc.ScriptHeadList()
                                                : HeadWithDefaultStyle(doc.ScriptHeadList(), kind, ed_.Batch(),
                                                                       HeadComments{doc.MusicBeat, doc.ManualBilingual});
    if (head != doc.ScriptHeadList()) {
        // The player's style is no change of the user's file, which holds no
        // head: the copy is written again below.
        const bool copyCurrent = doc.ModifySaved;
        doc.SetScriptHeadList(head);
        doc.ModifySaved = copyCurrent;
    }
    if (!Runs())
        return;
    rewriteAgain_ = true;
    Q_EMIT HandOverDue();
}

bool SetPlayerDefaultStyle(Editor& Ed, const TStyle& Style)
{
    const bool stored = SetSPDefaultStyle(Style);
    if (stored)
        PlayerControlOf(Ed).DefaultStyleChanged();
    return stored;
}

bool WritePlayerDefaultStyle(Editor& Ed, const QString& StyleStr)
{
    const bool stored = WriteDefaultStyle(StyleStr);
    if (stored)
        PlayerControlOf(Ed).DefaultStyleChanged();
    return stored;
}

bool OpenPreviewFilm(Editor& Ed, bool& Opening, bool& Waiting)
{
    if (Opening || Ed.Host().PlayerStarting())
        return false;
    if (Ed.Host().PlayerWindowOpen())
        return true;
    // Choosing the film may show a dialog.
    Opening = true;
    Waiting = Ed.Host().OpenPreviewVideo();
    Opening = false;
    if (!Ed.Host().PlayerWindowOpen())
        return false;
    Waiting = false;
    return true;
}

bool SetLrcLengthTag(Editor& Ed, const TMediaProperties& Media)
{
    Document& doc = Ed.Doc;
    if (Media.MediaType != 3 || doc.SubTitleFileProperties.Subtitles != SubtitleKind::Lrc)
        return false;
    QStringList tags = doc.LrcIDtagsList();
    SetLrcIDtags(tags, QStringLiteral("[length: ") + QString::number(TimeStrToMs(Media.StopTimeStr) / 1000) +
                           u']');
    if (tags == doc.LrcIDtagsList())
        return false;
    doc.SetLrcIDtagsList(tags);
    doc.ModifySaved = false;
    return true;
}

QString PlayerTimeString(Editor& Ed, int DelayMs)
{
    const QString t = PlayerControlOf(Ed).TimeString();
    return t.isEmpty() ? t : IncTimeStr(t, -DelayMs);
}

#include "moc_PlayerControl.cpp"
