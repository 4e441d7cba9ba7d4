// Where the film is shown: embedded in the main window's play tab (state 0),
// in the floating window "影片播放" (1), full screen with the track panel (2)
// and full screen without it (3). The state machine, the check marks and
// captions of the window commands and the floating window's remembered
// rectangle are logic; the windows themselves are reached through
// VideoWindowHost, which the play window implements and tests fake.
#pragma once

#include <QObject>
#include <QRect>

class Editor;

class VideoWindowHost {
public:
    virtual ~VideoWindowHost() = default;
    // The floating window shows.
    virtual bool FloatingShown() const = 0;
    // Moves the video panel into the floating window, hides the play tab and
    // shows the window sizeable and normal.
    virtual void ShowFloating() = 0;
    // The floating window full screen, or back to normal at Rect.
    virtual void MaximizeFloating(bool Max, const QRect& Rect) = 0;
    // The track panel at its designed height, or at none.
    virtual void SetTrackPanelShown(bool Shown) = 0;
    virtual bool TrackPanelShown() const = 0;
    // Moves the video panel back into the play tab (made visible and
    // current, the video focused) and hides the floating window. EditorPage:
    // the text editor's page comes to the front, which is the play tab with
    // the editor under the video (Action_MovieEditor is checked again).
    virtual void EmbedVideo(bool EditorPage) = 0;
};

class VideoWindows : public QObject {
    Q_OBJECT
public:
    explicit VideoWindows(Editor& Ed);

    // The windows (nullptr: none, every command does nothing); handed over
    // with the editor's hosts (Editor::SetHosts).
    VideoWindowHost* Host() const { return host_; }

    // 0 embedded, 1 floating, 2 full screen with the track panel, 3 full
    // screen without it.
    int FullScreen = 0;
    // Action_MovieEditor was checked when the floating window opened.
    bool MovieEditor = false;
    // Sets FullScreen, reporting a change.
    void SetFullScreen(int State);

    // The next state: 0 -> 1 -> 2 (3 when the track panel is off) -> 3 -> 0.
    void VideoWindow();
    // Shows the floating window (nothing when it shows already).
    void ShowVideoPlayForm();
    // Full screen (opening the floating window first), or back to the
    // floating window at its remembered rectangle with the track panel.
    void MaxVideoPlayForm(bool MaxWindow);
    void ShowPlayTrackPanel(bool ShowPlayTrack);
    // Back into the play tab (nothing while the floating window is hidden).
    void CloseVideoPlayForm();
    // The floating window hid in its normal state at Rect: remembered.
    void FloatingHidden(const QRect& NormalRect, bool Normal);

    // Caption of the "next window" command for the current state.
    QString MovieWindowCaption() const;

Q_SIGNALS:
    // FullScreen changed.
    void StateChanged(int FullScreen);

private:
    friend class Editor;
    void SetHost(VideoWindowHost* Host) { host_ = Host; }

    Editor& ed_;
    VideoWindowHost* host_ = nullptr;
};
