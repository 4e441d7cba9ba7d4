// The video overlay without its window: what the mouse over the film does.
// A short left click toggles play and pause; a long left press picks a point
// of the picture in script pixels (PlayResX x PlayResY) for the tool windows,
// with a frame, a crosshair, a point marker and a coordinate hint; the wheel,
// the middle, right and side buttons give player commands.
//
// The window side feeds it the mouse events, runs MoveTimerTimer every 10 ms
// while Pressed(), moves the cursor when a tick asks for it, and shows
// OsdPicture() over the film. Client pixels are those of the video window
// the overlay lies over; the picked point goes to PlayerControl::Pick.
#pragma once

#include "core/VideoPick.h"
#include "script/ScriptHead.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class Editor;
class PlayerControl;

class VideoOverlay : public QObject {
    Q_OBJECT
public:
    explicit VideoOverlay(Editor& Ed);

    // The picture's rectangle inside a Client-sized overlay: for SSA and ASS
    // documents (SubType 2, 3) with a film of FilmW x FilmH the film's shape,
    // centred (integer maths); for other kinds, or without a film size, the
    // whole client area.
    static QRect VideoRectFor(QSize Client, SubtitleKind SubType, int FilmW, int FilmH);
    // Client point P to script pixels over R for a W x H script:
    // (x - R.Left + 1) * W div R.Width, likewise y; an empty side counts 1.
    static QPoint ClientToPlayRes(QPoint P, QRect R, int W, int H);
    // Script pixels back to client pixels: x' * R.Width div W + R.Left.
    static QPoint PlayResToClient(QPoint P, QRect R, int W, int H);

    // The picture's rectangle now (SubType := the document kind).
    QRect GetVideoRect();
    // The mappings over VideoRect and the script size of MyScriptHead.
    QPoint ClientToPlayRes(QPoint P) const;
    QPoint PlayResToClient(QPoint P) const;
    // The overlay was activated: the script head is read again.
    void FormActivate();

    // What a press asks of the window.
    enum class PressResult { None, MoveCursorShape, PopupMenu, VideoWindow };
    // A press of Button at client point P (Double: the second press of a
    // double click, which also switches the video window).
    PressResult MouseDown(Qt::MouseButton Button, QPoint P, bool Double = false);
    // The release of Button at client point P.
    void MouseUp(Qt::MouseButton Button, QPoint P);
    // One tick of the long-press timer with the cursor at client point
    // Cursor. MoveCursor: put the mouse cursor on CursorAt (client pixels).
    struct Tick {
        bool Stopped = false;    // the press is over: stop the timer
        bool MoveCursor = false;
        QPoint CursorAt;
    };
    Tick MoveTimerTimer(QPoint Cursor);
    // The mouse wheel turned up or down.
    void Wheel(bool Up);
    // Side button 1 or 2.
    void XButtonDown(int Which);

    // Nothing drawn over the film (the overlay only catches the mouse).
    void SetAlpha();
    // What is drawn shows over the film (a long press, a track-bar drag).
    void SetColorKey();
    bool ColorKeyed() const { return colorKey_; }
    // The long-press timer runs (a left press lasts).
    bool Pressed() const { return timer_; }

    // The track bar's time hint ("DropHinTPanel") with its top left corner
    // at TopLeft (client pixels); it shows while the overlay is colour-keyed.
    void ShowDropHint(const QString& Text, QPoint TopLeft);
    void HideDropHint();

    // What shows over the film, as ASS event lines in client pixels: while
    // the long press shows, the picture's frame, the crosshair, the point
    // marker and the coordinate hint; the time hint while it shows; '' when
    // nothing shows.
    QString OsdPicture() const;

    // Set by the window.
    QSize ClientSize;             // the overlay's size in client pixels
    int DoubleClickTime = 400;    // the long-press threshold, ms
    std::function<qint64()> Clock; // milliseconds, never going back
    // Width of Text on the overlay in client pixels, and the hint's height.
    std::function<int(const QString&)> TextWidth;
    int HintHeight = 18;
    // The film's shape on the screen when it differs from the stored size
    // of PlayMedia (films with non-square pixels); empty: PlayMedia's size.
    QSize FilmShape;

    // State of the overlay.
    qint64 DownTime = 0;
    SubtitleKind SubType = SubtitleKind::None;
    bool SignX = true;
    bool SignY = true;
    bool Pause = false;
    QPoint MovePos;            // first point of the long press, script pixels; (0, 0) none
    QPoint FCrossPos{-1, -1};  // crosshair in client pixels; (-1, -1) none
    QRect VideoRect;           // the picture at the last press
    TScriptHead MyScriptHead;
    // The coordinate hint ("CoordinatePanel").
    QString HintText = QStringLiteral("0000, 0000");
    QRect HintRect;
    bool HintVisible = false;
    // The time hint.
    QString DropHintText = QStringLiteral("00:00:00");
    QRect DropHintRect;
    bool DropHintVisible = false;

Q_SIGNALS:
    // A release set VideoCoor.Enabled: a picked point waits for the tool.
    void PointPicked();
    // What OsdPicture gives may have changed.
    void PictureChanged();

private:
    PlayerControl& pc() const;
    TVideoPick& pick() const;
    int textWidth(const QString& Text) const;
    void placeHint(QPoint P);

    Editor& ed_;
    bool timer_ = false;
    bool leftDown_ = false;
    bool colorKey_ = false;
};

// The coordinate hint of script point P for a W x H script: " x, y" and,
// in the right half, "; 右边距" with the right margin, in the lower half
// "; 底边距" with the bottom margin, with a space at each end.
QString CoordinateHintText(QPoint P, int W, int H);
