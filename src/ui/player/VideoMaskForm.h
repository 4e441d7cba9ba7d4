// The video overlay's window side: it catches the mouse on the native window
// the film is drawn into (the player leaves the mouse alone there), feeds the
// overlay logic (VideoOverlay), runs its 10 ms long-press timer, moves the
// cursor when a pick starts on the tool's point, and shows the frame,
// crosshair, point marker and coordinate hint on the player's on-screen
// display, which needs no compositor. It follows whatever window the play
// tab draws the film into.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "ui/player/PlayerPanes.h"

class Editor;
class PlayTab;
class QTimer;
class QWidget;
class VideoOverlay;

class TVideoMaskForm : public QObject {
    Q_OBJECT
public:
    // Ed's overlay; Panes give the movie panel and its menu.
    TVideoMaskForm(Editor& Ed, const PlayerPanes& Panes);

    // Lies over Video from now on (nullptr: over nothing).
    void Attach(QWidget* Video);
    QWidget* Attached() const { return video_; }
    VideoOverlay& Overlay() const;

    // Nothing drawn over the film / the drawing shows (a long press, a
    // track-bar drag).
    void SetAlpha();
    void SetColorKey();
    // The track bar's time hint over the film, top left at TopLeft in the
    // video window's pixels; it shows while the overlay is color-keyed.
    void ShowDropHint(const QString& Text, QPoint TopLeft);
    void HideDropHint();

    // The on-screen display overlay id of the drawing.
    static constexpr int kOsdId = 36;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void press(Qt::MouseButton Button, QPoint At, bool Double);
    void release(Qt::MouseButton Button, QPoint At);
    void tick();
    void redraw();
    void restoreCursor();

    Editor& ed_;
    const PlayerPanes panes_;
    QPointer<QWidget> video_;
    QTimer* moveTimer_ = nullptr;
    QString shown_;
    bool cursorSet_ = false;
};

// Makes Ed's video overlay and keeps it over Tab's video window.
TVideoMaskForm* InstallVideoMask(Editor& Ed, const PlayerPanes& Panes, PlayTab& Tab);
