/*
 * Moves the film between its four places and keeps the state number, the check marks and the
 * host's windows in step. VideoWindow picks the next step from FullScreen; the show, maximize and
 * close methods drive the host and finish with SetFullScreen, which signals a real change only.
 * Without a host the commands do nothing. The editor mark saved on opening has to last until
 * closing puts it back.
 */
#include "editor/VideoWindows.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"

VideoWindows::VideoWindows(Editor& Ed) : ed_(Ed)
{
    setObjectName(QStringLiteral("VideoWindows"));
}

void VideoWindows::SetFullScreen(int State)
{
    if (FullScreen == State)
        return;
    FullScreen = State;
    Q_EMIT StateChanged(State);
}

void VideoWindows::VideoWindow()
{
    if (!host_)
        return;
    switch (FullScreen) {
    case 0:
        ShowVideoPlayForm();
        break;
    case 1:
        MaxVideoPlayForm(true);
        break;
    case 2:
        ShowPlayTrackPanel(false);
        ed_.Actions.SetChecked(ActionId::Action_ShowPlayTrack, false);
        SetFullScreen(3);
        break;
    default:
        CloseVideoPlayForm();
        break;
    }
}

void VideoWindows::ShowVideoPlayForm()
{
    if (!host_ || host_->FloatingShown())
        return;
    ed_.Actions.SetChecked(ActionId::Action_ShowPlayTrack, true);
    // Saved before the next line clears the mark. The guard above keeps a second call, made while
    // the window shows, from overwriting it with the cleared mark.
    MovieEditor = ed_.Actions.IsChecked(ActionId::Action_MovieEditor);
    ed_.Actions.SetChecked(ActionId::Action_MovieEditor, false);
    host_->ShowFloating();
    // The state follows the window that shows, whichever command opened it.
    SetFullScreen(1);
}

void VideoWindows::MaxVideoPlayForm(bool MaxWindow)
{
    if (!host_)
        return;
    ShowVideoPlayForm();
    if (MaxWindow) {
        // Read after ShowVideoPlayForm, which sets the mark when it opens the window: from the
        // embedded state the signals are 1 and then 2.
        const bool track = ed_.Actions.IsChecked(ActionId::Action_ShowPlayTrack);
        host_->MaximizeFloating(true, ed_.Settings.VideoFormRect);
        // Without the track panel the full screen shows the picture only.
        if (!track)
            ShowPlayTrackPanel(false);
        SetFullScreen(track ? 2 : 3);
    } else {
        host_->MaximizeFloating(false, ed_.Settings.VideoFormRect);
        ShowPlayTrackPanel(true);
        ed_.Actions.SetChecked(ActionId::Action_ShowPlayTrack, true);
        SetFullScreen(1);
    }
}

void VideoWindows::ShowPlayTrackPanel(bool ShowPlayTrack)
{
    if (host_)
        host_->SetTrackPanelShown(ShowPlayTrack);
}

void VideoWindows::CloseVideoPlayForm()
{
    if (!host_ || !host_->FloatingShown())
        return;
    host_->SetTrackPanelShown(true);
    ed_.Actions.SetChecked(ActionId::Action_MovieEditor, MovieEditor);
    host_->EmbedVideo(MovieEditor);
    SetFullScreen(0);
}

void VideoWindows::FloatingHidden(const QRect& NormalRect, bool Normal)
{
    // A rectangle that is not the normal one is dropped, since MaximizeFloating gets this setting
    // as the place to return to.
    if (Normal && NormalRect.isValid())
        ed_.Settings.VideoFormRect = NormalRect;
}

QString VideoWindows::MovieWindowCaption() const
{
    static const char* const captions[] = {"切换到悬浮窗", "切换到全屏窗口", "切换到全屏画面", "嵌入到主窗口"};
    return InterfaceText(QString::fromUtf8(captions[qBound(0, FullScreen, 3)]));
}

#include "moc_VideoWindows.cpp"
