// Moving a window by a left-button press on its client area (where no
// control takes the press), for the small dialogs without a useful caption
// bar to grab.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

class ClientAreaDrag : public QObject {
public:
    // Installs itself on Window (and is owned by it).
    explicit ClientAreaDrag(QWidget* Window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPoint offset_;
    bool dragging_ = false;
};
