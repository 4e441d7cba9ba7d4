// The floating video window "影片播放" and the places the video panel moves
// between: the main window's play tab, the floating window and full screen
// (with or without the track panel). The panel keeps its native player
// window when it moves, so the film plays on at the same position. The
// state machine is VideoWindows (logic); this file is its windows.
#pragma once

#include "editor/Editor.h"
#include "editor/VideoWindows.h"
#include "ui/player/PlayerPanes.h"

#include <QPointer>
#include <QWidget>

class PlayTab;
class PlayTrackBar;
class WindowCommands;

class TVideoPlayForm : public QWidget {
    Q_OBJECT
public:
    // A window of Owner's; closing it ends Tab's film.
    TVideoPlayForm(QWidget* Owner, Editor& Ed, PlayTab& Tab);

    // Shown; the first paint after showing is still to come.
    bool ShowState = false;
    // The next showing is full screen: the saved rectangle is not restored.
    bool MaxState = false;

    // The panel laid over the client area, its margin outside the window.
    void SetMoviePanel(QWidget* Panel) { panel_ = Panel; }
    void LayOutPanel();

protected:
    void showEvent(QShowEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    PlayTab& tab_;
    QPointer<Editor> ed_; // gone before the window at shutdown
    QPointer<QWidget> panel_;
};

// The windows of the video window states, for the state machine.
class VideoWindowsUi : public QObject, public VideoWindowHost {
    Q_OBJECT
public:
    VideoWindowsUi(Editor& Ed, const PlayerPanes& Panes, PlayTab& Tab);

    bool FloatingShown() const override;
    void ShowFloating() override;
    void MaximizeFloating(bool Max, const QRect& Rect) override;
    void SetTrackPanelShown(bool Shown) override;
    bool TrackPanelShown() const override;
    void EmbedVideo(bool EditorPage) override;

    TVideoPlayForm* Floating() const { return floating_; }
    PlayTrackBar* TrackBar() const { return bar_; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The play page's layout: the editor pane under the video by
    // Action_MovieEditor (the text editor moves into it) or not.
    void playTabSheetShow();
    void playTabSheetHide();
    // The player's native window under the top-level its widget is in now.
    void followVideoWindow();

    const PlayerPanes panes_;
    PlayTab& tab_;
    Editor& ed_;
    TVideoPlayForm* floating_ = nullptr;
    PlayTrackBar* bar_ = nullptr;
    QWidget* movie_ = nullptr;
    QWidget* track_ = nullptr;
};

// Builds the floating window (which takes the film commands of Commands),
// the track panel's bar and time text, and connects the states to the play
// tab. Call once, after InstallPlayTab.
VideoWindowsUi* InstallVideoWindows(Editor& Ed, const PlayerPanes& Panes, PlayTab& Tab, WindowCommands& Commands);
