// A drag from another program over a window of this one, for the window
// tests: its messages reach the window as the desktop delivers them, to the
// window itself and not to a widget, the enter with the first move and a
// move at every step of the hand; each move starts accepted with the action
// of the answer before, as Qt's own handling of a drag does.
#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace testsupport {

class WindowDrag {
public:
    // A drag of File as a file manager drags it (copy).
    static WindowDrag OfFile(QWidget& Window, const QString& File)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(File)});
        return WindowDrag(Window, std::move(data), Qt::CopyAction);
    }
    // A drag of Text as a text editor drags its selection (a copy or a move).
    static WindowDrag OfText(QWidget& Window, const QString& Text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(Text);
        return WindowDrag(Window, std::move(data), Qt::CopyAction | Qt::MoveAction);
    }

    // The pointer over the centre of Over, a widget of the window: whether
    // the window takes the drag there now.
    bool MoveTo(const QWidget& Over)
    {
        QWindow* window = window_.windowHandle();
        if (!window)
            return false;
        at_ = Over.mapTo(&window_, Over.rect().center());
        if (!entered_) {
            entered_ = true;
            QDragEnterEvent enter(at_, offered_, data_.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            last_ = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
        }
        QDragMoveEvent move(at_, offered_, data_.get(), Qt::LeftButton, Qt::NoModifier);
        if (last_ != Qt::IgnoreAction && (offered_ & last_)) {
            move.setDropAction(last_);
            move.accept();
        }
        QCoreApplication::sendEvent(window, &move);
        last_ = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        return move.isAccepted();
    }
    // Released where it was moved last: whether the window took the drop.
    // The drag is over.
    bool Drop()
    {
        entered_ = false;
        QWindow* window = window_.windowHandle();
        if (!window)
            return false;
        QDropEvent drop(at_, offered_, data_.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }
    // Moved over Over and released there: whether both were taken.
    bool DropOn(const QWidget& Over)
    {
        const bool taken = MoveTo(Over);
        return Drop() && taken;
    }

private:
    WindowDrag(QWidget& Window, std::unique_ptr<QMimeData> Data, Qt::DropActions Offered)
        : window_(Window), data_(std::move(Data)), offered_(Offered)
    {
    }

    QWidget& window_;
    std::unique_ptr<QMimeData> data_;
    Qt::DropActions offered_;
    QPoint at_;
    bool entered_ = false;
    Qt::DropAction last_ = Qt::IgnoreAction;
};

} // namespace testsupport
