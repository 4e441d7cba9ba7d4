#include "ui/player/PlayTab.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "player/MediaFileSearch.h"
#include "player/MediaProperties.h"
#include "player/MpvPlayer.h"
#include "player/PlayerArguments.h"
#include "player/PlayerDefaultStyle.h"
#include "player/PreviewVideo.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "editor/ShellCommands.h"
#include "shell/StalePlayer.h"
#include "ui/player/PreviewVideoWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

const QString kProgramCaption = QStringLiteral("Lumetra");

// The time panel keeps a fixed size: each new text then repaints the label
// alone. A label that may change its size hint lays the whole window out
// again and repaints the pages around it, once a second while a film plays.
void ShowTime(QLabel* Panel, const QString& Text, int Width = 0)
{
    Panel->setText(Text);
    const QSize hint = Panel->sizeHint();
    // Unchanged while the film plays: no layout runs.
    Panel->setFixedSize(qMax(Width, hint.width()), hint.height());
}

} // namespace

PlayTab::PlayTab(Editor& Ed, const PlayerPanes& Panes) : QObject(Panes.Window), ed_(Ed), panes_(Panes)
{
    ChooseFile = [this](const QString& Title, const QString& Filter, const QString& Folder) {
        return QFileDialog::getOpenFileName(panes_.Window, Title, Folder, Filter);
    };
    ChooseFolder = [this](const QString& Title, const QString& Folder) {
        return QFileDialog::getExistingDirectory(panes_.Window, Title, Folder);
    };
    session_ = new PlayerSession(*this, Panes.Window, this);
    connect(session_, &PlayerSession::Opened, this, &PlayTab::opened);
    connect(session_, &PlayerSession::StartFailed, this, [this] {
        afterOpen_.clear();
        hideTab();
    });
    connect(session_, &PlayerSession::Closing, this, &PlayTab::closing);
    connect(session_, &PlayerSession::Closed, this, &PlayTab::closed);
    NewBackend = [this](QObject* Parent) -> PlayerBackend* {
        return new MpvPlayer(ed_.Paths.MPlayerCommand, Parent);
    };
    // The player reports its state as it changes; the position is carried
    // forward for the time panel, the track bar and tracing only while the
    // film plays, and looked at again only when what they show changes.
    connect(&PlayerControlOf(ed_), &PlayerControl::PlayStateChanged, this, &PlayTab::playStateChanged);
    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("PlayFrameTimer"));
    frameTimer_->setSingleShot(true);
    // It is aimed at the moment the shown value changes.
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, &PlayTab::showState);
    playThisTimer_ = new QTimer(this);
    playThisTimer_->setObjectName(QStringLiteral("PlayThisTimer"));
    playThisTimer_->setInterval(50);
    connect(playThisTimer_, &QTimer::timeout, this, [this] {
        PlayerControl& pc = PlayerControlOf(ed_);
        pc.PlayThisTimerTimer();
        if (!pc.PlayThisRunning())
            playThisTimer_->stop();
    });
    // The time panel sits at the right of the status bar.
    if (QStatusBar* bar = Panes.StatusBar) {
        timePanel_ = new QLabel(bar);
        timePanel_->setObjectName(QStringLiteral("TimeStringPanel"));
        ShowTime(timePanel_, PlayerControlOf(ed_).ClearPlayTime());
        bar->addPermanentWidget(timePanel_);
    }
    if (QAbstractItemView* list = Panes.EntryList)
        connect(list, &QAbstractItemView::doubleClicked, this,
                [this] { PlayerControlOf(ed_).SubTitleBrowListBoxDblClick(); });
}

void PlayTab::playStateChanged()
{
    PlayerControl& pc = PlayerControlOf(ed_);
    if (!showing_ || !pc.Runs())
        return;
    // The stop of a play-this is watched while the film plays: a paused
    // film, or one held at its end, cannot reach it.
    if (!pc.PlayThisRunning() || pc.Position.Paused())
        playThisTimer_->stop();
    else if (!playThisTimer_->isActive())
        playThisTimer_->start();
    showState();
    if (pc.Position.Paused())
        frameTimer_->stop();
}

void PlayTab::showState()
{
    PlayerControl& pc = PlayerControlOf(ed_);
    const qreal ratio = panes_.Window ? panes_.Window->devicePixelRatioF() : 1.0;
    const PlayerControl::VideoState v = pc.GetVideoStateTimerTimer(int(ratio * 100));
    if (timePanel_) {
        if (v.Valid)
            ShowTime(timePanel_, v.PanelText, v.PanelWidth);
    }
    // The track bar is put into the track panel by the video windows.
    if (v.Valid && v.TrackPosition >= 0 && panes_.TrackPanel) {
        if (!trackBar_)
            trackBar_ = panes_.TrackPanel->findChild<QAbstractSlider*>(QStringLiteral("PlayTrackBar"));
        if (trackBar_)
            trackBar_->setValue(v.TrackPosition);
    }
    if (!v.Valid || pc.Position.Paused())
        return;
    // A position that cannot move (the film's end) runs no timer.
    if (const int wait = pc.NextVideoStateChangeMs(); wait > 0)
        frameTimer_->start(wait);
    else
        frameTimer_->stop();
}

void PlayTab::HandOver()
{
    if (!showing_)
        return;
    // The working copy follows the document; not while the end time is
    // being typed, unless a skip from the time field is pending.
    QWidget* endField = panes_.EndTimeField;
    PlayerControlOf(ed_).IdleHandOver(endField && endField->hasFocus() && !ed_.TimeCheck.TimeInputSkip);
}

// The session ends a player still running.
PlayTab::~PlayTab() = default;

bool PlayTab::PlayerWindowOpen() const
{
    return session_->Running();
}

bool PlayTab::Starting() const
{
    return session_->state() == PlayerSession::State::Starting;
}

MpvPlayer* PlayTab::Player() const
{
    return qobject_cast<MpvPlayer*>(session_->Player());
}

void PlayTab::AfterOpen(QObject* Context, std::function<void()> Then)
{
    afterOpen_.push_back({Context, std::move(Then)});
}

bool PlayTab::OpenMediaFile(const QString& MediaFileName, bool PlayHere)
{
    Editor& ed = ed_;
    // A player on its way out is being closed already.
    if (session_->state() == PlayerSession::State::Closing)
        return true;
    if (PlayerWindowOpen() || Starting()) {
        MPCClose(false);
        ed.Actions.SetChecked(ActionId::Action_AutoExecCheck, false);
        return true;
    }
    const MediaChoice choice = ChooseMediaFile(MediaFileName, ed.Doc.SourceFileName, ed.Settings.MediaFileExts);
    QString candidate = choice.FileName;
    const QString folder = QFileInfo(ed.Doc.SourceFileName).absolutePath();
    switch (choice.Step) {
    case MediaStep::Play:
        break;
    case MediaStep::PreviewFilm: {
        // No film of the document: the preview video (made when missing).
        bool cancelled = false;
        candidate = previewFilm(cancelled);
        if (candidate.isEmpty())
            return false;
        break;
    }
    case MediaStep::ChooseDisc: {
        const QString chosen = ChooseFolder(InterfaceText(choice.Title), folder);
        if (chosen.isEmpty())
            return false;
        candidate = DiscFolderName(chosen);
        break;
    }
    case MediaStep::ChooseFile:
        candidate = ChooseFile(InterfaceText(choice.Title), MediaFileFilter(ed.Settings.MediaFileExts), folder);
        if (candidate.isEmpty())
            return false;
        break;
    }
    // The working copy takes the name of a film the user chose, so the player
    // shows a subtitle named like what it plays.
    if (choice.Step == MediaStep::ChooseFile || choice.Step == MediaStep::ChooseDisc) {
        // A copy still being written would land under the old name.
        PlayerControlOf(ed).WaitForWorkingCopy();
        ed.Doc.ModifyFileName = MoveWorkingCopyFor(ed.TempDir(), candidate, ed.Doc.ModifyFileName);
    }
    const bool r = PlayMediaFile(candidate, PlayHere);
    ed.Actions.SetChecked(ActionId::Action_AutoExecCheck, true);
    return r;
}

void PlayTab::CloseAndOpen(const QString& MediaFileName)
{
    MPCClose(false);
    // The player exits first; the choice of the next film waits for that.
    if (session_->state() == PlayerSession::State::Closing)
        afterClose_ = [this, MediaFileName] { OpenMediaFile(MediaFileName, false); };
    else
        OpenMediaFile(MediaFileName, false);
}

QString PlayTab::previewFilm(bool& Cancelled)
{
    Editor& ed = ed_;
    ProgramSettings& s = ed.Settings;
    if (!s.PreviewFileName.isEmpty() && QFileInfo(s.PreviewFileName).isFile())
        return s.PreviewFileName;
    const PreviewMade made = MakePreviewVideo(ed, panes_.Window, ed.Paths.DefaultPreviewFileName, s.DefaultPreview);
    if (made == PreviewMade::Cancelled) {
        Cancelled = true;
        return QString();
    }
    if (made == PreviewMade::Made) {
        s.PreviewFileName = ed.Paths.DefaultPreviewFileName;
    } else {
        // The user names a film instead.
        const QString chosen = PickPreviewFile(panes_.Window, s.MediaFileExts, s.PreviewFileName, ChooseFile);
        if (!chosen.isEmpty())
            s.PreviewFileName = chosen;
    }
    return !s.PreviewFileName.isEmpty() && QFileInfo(s.PreviewFileName).isFile() ? s.PreviewFileName : QString();
}

bool PlayTab::PlayMediaFile(const QString& FileName, bool PlayHere)
{
    Editor& ed = ed_;
    if (session_->state() != PlayerSession::State::Idle)
        return false;
    const bool disc = IsDiscFolderName(FileName);
    QString media = FileName;
    if (disc) {
        media = DiscFolder(FileName);
    } else {
        TMediaProperties props;
        const QString refused = MediaRefusal(FileName, &props);
        if (!refused.isEmpty()) {
            MsgBox(panes_.Window, InterfaceText(QStringLiteral("警告")), MB_ICONERROR,
                   QuotedPath(FileName) + InterfaceText(refused));
            return false;
        }
        ed.PlayMedia = props;
        SetLrcLengthTag(ed, props);
        // Sound alone: the player shows a video made for it, whose picture
        // the information line and the overlay then measure.
        if (props.MediaType == 3) {
            media = VideoForAudio(ed, panes_.Window, FileName, props,
                                  [this](bool& Cancelled) { return previewFilm(Cancelled); }, AskAudioSeconds);
            if (media != FileName) {
                const TMediaProperties film = GetVideoProperties(media);
                ed.PlayMedia.PlayResX = film.PlayResX;
                ed.PlayMedia.PlayResY = film.PlayResY;
                ed.PlayMedia.Fps = film.Fps;
            }
        }
    }
    if (ed.Paths.MPlayerCommand.isEmpty()) {
        MsgBox(panes_.Window, kProgramCaption, MB_ICONERROR, InterfaceText(QStringLiteral("运行mpv失败！ ")));
        return false;
    }
    // The player reads the working copy once the film is open.
    PlayerControlOf(ed).WriteWorkingCopyForStart();

    showTab();
    QWidget* panel = panes_.VideoPanel;
    // mpv draws into a native window of its own inside the panel.
    video_ = new QWidget(panel);
    video_->setObjectName(QStringLiteral("MPCVideoWindow"));
    video_->setAttribute(Qt::WA_NativeWindow);
    video_->setAttribute(Qt::WA_DontCreateNativeAncestors);
    video_->setFocusPolicy(Qt::NoFocus);
    if (panel) {
        if (!panel->layout()) {
            auto* l = new QVBoxLayout(panel);
            l->setContentsMargins(0, 0, 0, 0);
        }
        panel->layout()->addWidget(video_);
    }
    video_->show();
    Q_EMIT VideoWindowChanged(video_);

    PlayerStartInfo start;
    start.MediaFile = media;
    start.SubtitleFile = ed.Doc.ModifyFileName;
    start.ChannelDir = ed.TempDir();
    start.WindowId = quint64(video_->winId());
    start.FilmSubtitlesOff = ed.Actions.IsChecked(ActionId::Action_DisableInternalSubtitles);
    start.OpenWaitMs = (disc ? ed.Settings.OpenDVDWait : ed.Settings.OpenVideoWait) * 1000;
    TPlayerSettings settings;
    settings.DefaultStyle = GetSPDefaultStyle();
    settings.Embedded = true;
    start.ExtraArguments = PlayerSettingsArguments(settings);

    playHere_ = PlayHere;
    afterOpen_.clear();
    return session_->Start(start, FileName);
}

PlayerBackend* PlayTab::NewPlayer(QObject* Parent)
{
    return NewBackend(Parent);
}

void PlayTab::opened(PlayerBackend* Player)
{
    Editor& ed = ed_;
    // A later start ends this player when this copy ends abnormally: only
    // while its id, start time and channel still match.
    if (auto* mpv = qobject_cast<MpvPlayer*>(Player))
        StorePlayerRecord(quint32(mpv->ProcessId()), mpv->ChannelPath());
    // The idle pass hid the tab while no film was open yet: show it again.
    showTab();
    // The lower pages grow to a usable size.
    if (QTabWidget* pages = panes_.Pages) {
        if (pages->height() < 200)
            pages->setMinimumHeight(260);
        if (pages->width() < 300)
            pages->setMinimumWidth(384);
    }
    PlayerControl& pc = PlayerControlOf(ed);
    pc.SetPlayer(Player, true);
    showing_ = true;
    // The working copy takes the information line when it is asked for; the
    // idle pass hands the reload over.
    if (const Action* osd = ed.Actions.Find(ActionId::Action_ShowOSD); osd && osd->Checked)
        pc.LoadOSD(true);
    // What the player reported before it was attached.
    playStateChanged();
    Q_EMIT PlayerOpened();
    if (playHere_)
        pc.SubTitleBrowListBoxDblClick();
    std::vector<Then> pending;
    pending.swap(afterOpen_);
    for (const Then& t : pending)
        if (t.Context)
            t.Run();
}

bool PlayTab::AskRestart()
{
    return MsgBox(panes_.Window, InterfaceText(QStringLiteral("错误")), MB_ICONERROR | MB_YESNO,
                  InterfaceText(QStringLiteral("mpv 意外终止！要重新播放吗?")), IDNO) == IDYES;
}

void PlayTab::PlayAgain()
{
    PlayMediaFile(ed_.PlayMedia.FullFileName, true);
}

void PlayTab::WhenFree(QObject* Context, std::function<void()> Work)
{
    ed_.Actions.WhenFree(Context, std::move(Work));
}

void PlayTab::stopShowing()
{
    showing_ = false;
    frameTimer_->stop();
    playThisTimer_->stop();
    PlayerControl& pc = PlayerControlOf(ed_);
    pc.SetPlayer(nullptr);
    if (timePanel_)
        ShowTime(timePanel_, pc.ClearPlayTime(), timePanel_->width());
}

void PlayTab::MPCClose(bool Terminate)
{
    stopShowing();
    session_->Close(Terminate);
}

void PlayTab::closing()
{
    // Also when the session closes by itself (the player went away or hung).
    stopShowing();
    afterOpen_.clear();
    Q_EMIT PlayerClosing();
    if (Action* play = ed_.Actions.Find(ActionId::Action_Play))
        play->Enabled = false;
}

void PlayTab::closed()
{
    hideTab();
    if (Action* play = ed_.Actions.Find(ActionId::Action_Play))
        play->Enabled = true;
    if (afterClose_) {
        const std::function<void()> open = std::move(afterClose_);
        afterClose_ = nullptr;
        open();
    }
}

void PlayTab::showTab()
{
    QTabWidget* pages = panes_.Pages;
    QWidget* tab = panes_.PlayPage;
    if (pages && tab) {
        pages->setTabVisible(pages->indexOf(tab), true);
        pages->setCurrentWidget(tab);
    }
}

void PlayTab::hideTab()
{
    if (video_) {
        video_->deleteLater();
        video_ = nullptr;
        Q_EMIT VideoWindowChanged(nullptr);
    }
    QTabWidget* pages = panes_.Pages;
    QWidget* tab = panes_.PlayPage;
    if (pages && tab) {
        if (pages->currentWidget() == tab)
            pages->setCurrentIndex(0);
        pages->setTabVisible(pages->indexOf(tab), false);
    }
}

PlayTab* InstallPlayTab(Editor& ed, const PlayerPanes& Panes)
{
    return new PlayTab(ed, Panes);
}

#include "moc_PlayTab.cpp"
