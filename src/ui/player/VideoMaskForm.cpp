/*
 * Filters the events of the attached video widget and turns them into calls on the editor's
 * overlay object, which holds the press state and composes the picture. A left press may start the
 * timer; each tick then feeds the cursor position to the overlay, moves the cursor if asked, and
 * stops the timer when the overlay reports the end. Drawing goes one way: redraw fetches the
 * overlay's picture and sends it to the player when it differs from the last one accepted. Attach
 * moves all this to another window and first ends a press begun in the old one.
 */
#include "ui/player/VideoMaskForm.h"

#include "player/FilmShape.h"
#include "player/PlayerBackend.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "ui/player/PlayTab.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

// The main window is the QObject parent and so deletes this object along with itself.
TVideoMaskForm::TVideoMaskForm(Editor& Ed, const PlayerPanes& Panes)
    : QObject(Panes.Window), ed_(Ed), panes_(Panes)
{
    setObjectName(QStringLiteral("VideoMaskForm"));
    moveTimer_ = new QTimer(this);
    moveTimer_->setObjectName(QStringLiteral("MoveTimer"));
    moveTimer_->setInterval(10);
    connect(moveTimer_, &QTimer::timeout, this, &TVideoMaskForm::tick);
    VideoOverlay& o = Overlay();
    o.DoubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QFontMetrics metrics(QApplication::font());
    o.HintHeight = metrics.height() + 4;
    // Text is measured with a font of 4/5 of the hint's height: a font height of 16 gives a hint
    // of 20 and a pixel size of 16. The font is read at each call, while HintHeight stays as set
    // here.
    o.TextWidth = [](const QString& Text) {
        QFont f = QApplication::font();
        f.setPixelSize(qMax(1, (QFontMetrics(f).height() + 4) * 4 / 5));
        return QFontMetrics(f).horizontalAdvance(Text) + 2;
    };
    // Changes made while the timer is stopped reach the player through this signal.
    connect(&o, &VideoOverlay::PictureChanged, this, &TVideoMaskForm::redraw);
}

VideoOverlay& TVideoMaskForm::Overlay() const
{
    return VideoOverlayOf(ed_);
}

void TVideoMaskForm::Attach(QWidget* Video)
{
    if (Video == video_)
        return;
    if (video_)
        video_->removeEventFilter(this);
    // A press under way ends with the window it began in.
    VideoOverlay& o = Overlay();
    // Done while video_ is still the old window, since tick maps the cursor through it and stops
    // the timer if the overlay says so.
    if (o.Pressed()) {
        o.MouseUp(Qt::LeftButton, QPoint());
        tick();
    }
    restoreCursor();
    // The new window has been sent nothing, so an unchanged picture must count as new.
    shown_.clear();
    video_ = Video;
    // An empty shape means no stretching. It is filled only when the display size differs, as for
    // a 720x576 film shown at 1024x576, and must not linger from the film before.
    o.FilmShape = QSize();
    if (video_) {
        video_->installEventFilter(this);
        o.ClientSize = video_->size();
        // The player stretches a film with non-square pixels to its display
        // shape; the picture's rectangle follows it.
        const TMediaProperties& m = ed_.PlayMedia;
        const QSize shown = FilmDisplaySizeOf(m.FullFileName, m.PlayResX, m.PlayResY);
        if (shown != QSize(m.PlayResX, m.PlayResY))
            o.FilmShape = shown;
    }
}

void TVideoMaskForm::SetAlpha()
{
    Overlay().SetAlpha();
}

void TVideoMaskForm::SetColorKey()
{
    Overlay().SetColorKey();
}

void TVideoMaskForm::ShowDropHint(const QString& Text, QPoint TopLeft)
{
    Overlay().ShowDropHint(Text, TopLeft);
}

void TVideoMaskForm::HideDropHint()
{
    Overlay().HideDropHint();
}

// Handled mouse and wheel events end here; a resize is only noted and still reaches the widget.
bool TVideoMaskForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != video_)
        return false;
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(Event);
        press(e->button(), e->position().toPoint(), Event->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(Event);
        release(e->button(), e->position().toPoint());
        return true;
    }
    case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent*>(Event)->angleDelta().y();
        // A purely horizontal turn has a zero y and is swallowed without a step.
        if (dy != 0)
            Overlay().Wheel(dy > 0);
        return true;
    }
    case QEvent::Resize:
        Overlay().ClientSize = video_->size();
        // The press gives the video area the focus, which drops its margin:
        // the picture under a held button moves, and the point follows it.
        if (Overlay().Pressed())
            Overlay().VideoRect = Overlay().GetVideoRect();
        return false;
    default:
        return false;
    }
}

void TVideoMaskForm::press(Qt::MouseButton Button, QPoint At, bool Double)
{
    VideoOverlay& o = Overlay();
    // Side buttons go to the overlay as 1 and 2 and leave focus, cursor and timer alone.
    if (Button == Qt::BackButton || Button == Qt::ForwardButton) {
        o.XButtonDown(Button == Qt::BackButton ? 1 : 2);
        return;
    }
    o.ClientSize = video_->size();
    if (Button == Qt::LeftButton) {
        // The video area takes the focus, and with it the movie shortcuts.
        if (QWidget* panel = panes_.MoviePanel; panel && panel->focusPolicy() != Qt::NoFocus)
            panel->setFocus(Qt::MouseFocusReason);
        // Runs before the overlay sees the press, so MouseDown works on the state this action
        // leaves.
        ed_.Actions.Execute(ActionId::Action_EditApplly);
    }
    switch (o.MouseDown(Button, At, Double)) {
    case VideoOverlay::PressResult::PopupMenu:
        if (QMenu* menu = panes_.MoviePopupMenu)
            menu->popup(QCursor::pos());
        break;
    case VideoOverlay::PressResult::MoveCursorShape:
        // Override cursors stack, so one is pushed at most and a single restore brings the old
        // cursor back.
        if (!cursorSet_)
            QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        cursorSet_ = true;
        break;
    case VideoOverlay::PressResult::VideoWindow:
        ed_.Actions.Execute(ActionId::Action_MovieWindow);
        break;
    case VideoOverlay::PressResult::None:
        break;
    }
    // Asked anew after the switch, because the actions above may have ended the press. Starting a
    // running timer would restart its interval.
    if (o.Pressed() && !moveTimer_->isActive())
        moveTimer_->start();
}

// The timer is left running here; the next tick learns from the overlay whether to stop, and draws
// the final state.
void TVideoMaskForm::release(Qt::MouseButton Button, QPoint At)
{
    if (Button != Qt::LeftButton)
        return;
    restoreCursor();
    Overlay().MouseUp(Button, At);
}

void TVideoMaskForm::tick()
{
    VideoOverlay& o = Overlay();
    const QPoint cursor = video_ ? video_->mapFromGlobal(QCursor::pos()) : QPoint();
    const VideoOverlay::Tick t = o.MoveTimerTimer(cursor);
    // CursorAt is in the video window's pixels, like the point passed in, so it is mapped back to
    // the screen.
    if (t.MoveCursor && video_)
        QCursor::setPos(video_->mapToGlobal(t.CursorAt));
    if (t.Stopped)
        moveTimer_->stop();
    redraw();
}

void TVideoMaskForm::redraw()
{
    const QString picture = Overlay().OsdPicture();
    if (picture == shown_)
        return;
    PlayerBackend* player = PlayerControlOf(ed_).Player();
    if (!player || !video_)
        return;
    // Remembered only once the player has taken it; after a failure, or with no player yet, the
    // next tick or picture change tries again.
    if (player->SetOsdOverlay(kOsdId, picture, video_->width(), video_->height()))
        shown_ = picture;
}

void TVideoMaskForm::restoreCursor()
{
    if (cursorSet_)
        QGuiApplication::restoreOverrideCursor();
    cursorSet_ = false;
}

TVideoMaskForm* InstallVideoMask(Editor& Ed, const PlayerPanes& Panes, PlayTab& Tab)
{
    auto* mask = new TVideoMaskForm(Ed, Panes);
    // The signal brings later windows only, so the present one is attached by hand.
    QObject::connect(&Tab, &PlayTab::VideoWindowChanged, mask, &TVideoMaskForm::Attach);
    mask->Attach(Tab.VideoWindow());
    return mask;
}

#include "moc_VideoMaskForm.cpp"
