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
#include <QEventLoop>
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

void SetChecked(Editor& Ed, const char* Name, bool Checked)
{
    if (Action* a = Ed.Actions.Find(QString::fromLatin1(Name)))
        a->Checked = Checked;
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
    watchdog_ = new QTimer(this);
    watchdog_->setInterval(1000);
    connect(watchdog_, &QTimer::timeout, this, &PlayTab::watchdog);
    stateTimer_ = new QTimer(this);
    stateTimer_->setInterval(50);
    connect(stateTimer_, &QTimer::timeout, this, &PlayTab::stateTick);
    playThisTimer_ = new QTimer(this);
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
        timePanel_->setText(PlayerControlOf(ed_).ClearPlayTime());
        bar->addPermanentWidget(timePanel_);
    }
    if (QAbstractItemView* list = Panes.EntryList)
        connect(list, &QAbstractItemView::doubleClicked, this,
                [this] { PlayerControlOf(ed_).SubTitleBrowListBoxDblClick(); });
}

void PlayTab::stateTick()
{
    PlayerControl& pc = PlayerControlOf(ed_);
    if (pc.PlayThisRunning() && !playThisTimer_->isActive())
        playThisTimer_->start();
    const qreal ratio = panes_.Window ? panes_.Window->devicePixelRatioF() : 1.0;
    const PlayerControl::VideoState v = pc.GetVideoStateTimerTimer(int(ratio * 100));
    if (timePanel_) {
        if (v.Valid) {
            timePanel_->setText(v.PanelText);
            timePanel_->setMinimumWidth(v.PanelWidth);
        }
    }
    // The track bar is put into the track panel by the video windows.
    if (v.Valid && v.TrackPosition >= 0 && panes_.TrackPanel)
        if (auto* bar = panes_.TrackPanel->findChild<QAbstractSlider*>(QStringLiteral("PlayTrackBar")))
            bar->setValue(v.TrackPosition);
    // The working copy follows the document; not while the end time is
    // being typed, unless a skip from the time field is pending.
    QWidget* endField = panes_.EndTimeField;
    pc.IdleHandOver(endField && endField->hasFocus() && !ed_.TimeCheck.TimeInputSkip);
}

PlayTab::~PlayTab()
{
    // A player still running ends with the window.
    if (player_)
        player_->Terminate();
}

bool PlayTab::PlayerWindowOpen() const
{
    return player_ && player_->Running();
}

bool PlayTab::OpenMediaFile(const QString& MediaFileName, bool PlayHere)
{
    Editor& ed = ed_;
    if (PlayerWindowOpen() || starting_) {
        MPCClose(false);
        SetChecked(ed, "Action_AutoExecCheck", false);
        return true;
    }
    const MediaChoice choice = ChooseMediaFile(MediaFileName, ed.Doc.SourceFileName, ed.Settings.MediaFileExts);
    QString candidate = choice.FileName;
    const QString folder = QFileInfo(ed.Doc.SourceFileName).absolutePath();
    switch (choice.Step) {
    case MediaStep::Play:
        break;
    case MediaStep::PreviewFilm:
        // No film of the document: the preview video (made when missing).
        candidate = PreviewFilm();
        if (candidate.isEmpty())
            return false;
        break;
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
    if (choice.Step == MediaStep::ChooseFile || choice.Step == MediaStep::ChooseDisc)
        ed.Doc.ModifyFileName = MoveWorkingCopyFor(ed.TempDir(), candidate, ed.Doc.ModifyFileName);
    const bool r = PlayMediaFile(candidate, PlayHere);
    SetChecked(ed, "Action_AutoExecCheck", true);
    return r;
}

QString PlayTab::PreviewFilm()
{
    Editor& ed = ed_;
    ProgramSettings& s = ed.Settings;
    if (!s.PreviewFileName.isEmpty() && QFileInfo(s.PreviewFileName).isFile())
        return s.PreviewFileName;
    if (MakePreviewVideo(ed, panes_.Window, ed.Paths.DefaultPreviewFileName, s.DefaultPreview)) {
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
    if (starting_ || player_)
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
    }
    if (ed.Paths.MPlayerCommand.isEmpty()) {
        MsgBox(panes_.Window, kProgramCaption, MB_ICONERROR, InterfaceText(QStringLiteral("运行MPC失败！ ")));
        return false;
    }
    // The player reads the working copy from its start.
    if (!ed.Doc.ModifyFileName.isEmpty())
        SaveModifyFile(ed, false);

    QTabWidget* pages = panes_.Pages;
    QWidget* tab = panes_.PlayPage;
    QWidget* panel = panes_.VideoPanel;
    if (pages && tab) {
        pages->setTabVisible(pages->indexOf(tab), true);
        pages->setCurrentWidget(tab);
    }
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
    start.OpenWaitMs = (disc ? ed.Settings.OpenDVDWait : ed.Settings.OpenVideoWait) * 1000;
    TPlayerSettings settings;
    settings.DefaultStyle = GetSPDefaultStyle();
    settings.Embedded = true;
    start.ExtraArguments = PlayerSettingsArguments(settings);

    player_ = new MpvPlayer(ed.Paths.MPlayerCommand, this);
    connect(player_, &PlayerBackend::Finished, this, &PlayTab::playerEnded);
    if (!player_->Start(start)) {
        player_->deleteLater();
        player_ = nullptr;
        hideTab();
        MsgBox(panes_.Window, kProgramCaption, MB_ICONERROR, InterfaceText(QStringLiteral("运行MPC失败！ ")));
        return false;
    }
    // Wait for the film to open; the window keeps running meanwhile.
    starting_ = true;
    bool opened = false;
    {
        QEventLoop wait;
        connect(player_, &PlayerBackend::Opened, &wait, [&] { opened = true; wait.quit(); });
        connect(player_, &PlayerBackend::OpenFailed, &wait, [&] { wait.quit(); });
        connect(player_, &PlayerBackend::Finished, &wait, [&] { wait.quit(); });
        QTimer::singleShot(start.OpenWaitMs + 1000, &wait, &QEventLoop::quit);
        wait.exec();
    }
    starting_ = false;
    if (!opened || !player_) {
        if (player_) {
            player_->disconnect(this);
            player_->Terminate();
            player_->deleteLater();
            player_ = nullptr;
        }
        hideTab();
        MsgBox(panes_.Window, kProgramCaption, MB_ICONERROR,
               ShortenPath(FileName) + InterfaceText(QStringLiteral(" 播放失败！ ")));
        return false;
    }
    // A later start ends this player when this copy ends abnormally: only
    // while its id, start time and channel still match.
    StorePlayerRecord(quint32(player_->ProcessId()), player_->ChannelPath());
    player_->SendCommand(DoNothing);
    // The idle pass hid the tab while no film was open yet: show it again.
    if (pages && tab) {
        pages->setTabVisible(pages->indexOf(tab), true);
        pages->setCurrentWidget(tab);
    }
    // The lower pages grow to a usable size.
    if (pages) {
        if (pages->height() < 200)
            pages->setMinimumHeight(260);
        if (pages->width() < 300)
            pages->setMinimumWidth(384);
    }
    pingPending_ = false;
    watchdog_->start();
    PlayerControl& pc = PlayerControlOf(ed);
    pc.SetPlayer(player_, true);
    // The working copy takes the information line when it is asked for; the
    // state tick hands the reload over.
    if (const Action* osd = ed.Actions.Find(QStringLiteral("Action_ShowOSD")); osd && osd->Checked)
        pc.LoadOSD(true);
    stateTimer_->start();
    Q_EMIT PlayerOpened();
    if (PlayHere)
        pc.SubTitleBrowListBoxDblClick();
    return true;
}

void PlayTab::watchdog()
{
    if (!player_ || closing_ || pingPending_)
        return;
    pingPending_ = true;
    // One answer per ping; a ping that fails while the player is being
    // closed on request is no hang.
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = connect(player_, &PlayerBackend::AliveChecked, this, [this, conn](bool Alive) {
        disconnect(*conn);
        pingPending_ = false;
        if (Alive || closing_ || !player_)
            return;
        player_->Terminate();
        MPCClose(true);
        Editor& ed = ed_;
        if (MsgBox(panes_.Window, InterfaceText(QStringLiteral("错误")), MB_ICONERROR | MB_YESNO,
                   InterfaceText(QStringLiteral("MPC-HC 意外终止！要重新播放吗?")), IDNO) == IDYES)
            PlayMediaFile(ed.PlayMedia.FullFileName, true);
    });
    player_->CheckAlive(3000);
}

void PlayTab::playerEnded()
{
    // The player went away by itself (not while closing on request).
    if (!closing_ && !starting_)
        MPCClose(true);
}

void PlayTab::MPCClose(bool Terminate)
{
    watchdog_->stop();
    stateTimer_->stop();
    playThisTimer_->stop();
    {
        PlayerControl& pc = PlayerControlOf(ed_);
        pc.SetPlayer(nullptr);
        if (timePanel_)
            timePanel_->setText(pc.ClearPlayTime());
    }
    if (!player_ || closing_)
        return;
    Q_EMIT PlayerClosing();
    closing_ = true;
    Editor& ed = ed_;
    if (Action* play = ed.Actions.Find(QStringLiteral("Action_Play")))
        play->Enabled = false;
    if (!Terminate && player_->ProcessId() != 0) {
        bool ended = false;
        QEventLoop wait;
        connect(player_, &PlayerBackend::Finished, &wait, [&] { ended = true; wait.quit(); });
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        if (player_->SendCommand(ExitID))
            wait.exec();
        if (!ended && player_->ProcessId() != 0)
            player_->Terminate();
    } else if (player_->ProcessId() != 0) {
        player_->Terminate();
    }
    player_->disconnect(this);
    player_->deleteLater();
    player_ = nullptr;
    hideTab();
    if (Action* play = ed.Actions.Find(QStringLiteral("Action_Play")))
        play->Enabled = true;
    closing_ = false;
}

bool PlayTab::OpenPreviewFilm()
{
    return OpenMediaFile(QStringLiteral("PREVIEW"), false) && PlayerWindowOpen();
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
    auto* tab = new PlayTab(ed, Panes);
    Editor* e = &ed;
    const auto rule = [e](Action& A) { MediaOpenActionUpdate(*e, A); };
    ed.Actions.Bind(QStringLiteral("Action_Play"), [tab] { tab->OpenMediaFile(QString(), false); }, rule);
    ed.Actions.Bind(QStringLiteral("Action_PlayHere"), [tab] { tab->OpenMediaFile(QString(), true); }, rule);
    ed.Actions.Bind(QStringLiteral("Action_LoadVideo"), [tab] {
        tab->MPCClose(false);
        tab->OpenMediaFile(QStringLiteral("*.*"), false);
    }, rule);
    ed.Actions.Bind(QStringLiteral("Action_LoadDVDBD"), [tab] {
        tab->MPCClose(false);
        tab->OpenMediaFile(kDiscMarker, false);
    }, rule);
    ed.Actions.Bind(QStringLiteral("Action_Preview"), [tab] {
        if (!tab->PlayerWindowOpen())
            tab->OpenMediaFile(QStringLiteral("PREVIEW"), true);
    }, rule);
    return tab;
}
