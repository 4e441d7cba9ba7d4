/*
 * Follows a left press with window moves until the release, by filtering the window's own events;
 * each event is passed on, so the window still handles its clicks.
 */
#include "ui/common/ClientAreaDrag.h"

#include <QMouseEvent>
#include <QWidget>

ClientAreaDrag::ClientAreaDrag(QWidget* Window)
    : QObject(Window)
    , window_(Window)
{
    Window->installEventFilter(this);
}

bool ClientAreaDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        dragging_ = e->button() == Qt::LeftButton;
        // Measured from the frame's corner because move() places the frame: pressed at 150,90 with
        // the frame at 100,50, the offset is 50,40.
        offset_ = e->globalPosition().toPoint() - window_->frameGeometry().topLeft();
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragging_ && (e->buttons() & Qt::LeftButton))
            window_->move(e->globalPosition().toPoint() - offset_);
        break;
    }
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    return false;
}
