// Small helpers for the window tests (they need a QApplication).
#pragma once

#include "ui/shell/Program.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The window tests answer message boxes by script and stay off the network.
inline OutsideWorld TestWorld()
{
    OutsideWorld w;
    w.MessageBoxes = false;
    w.Network = false;
    w.Browser = false;
    return w;
}

// Lets queued work (idle passes, posted events) run.
inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Hands the modal window to Act as soon as the event loop turns, i.e. once
// the dialog about to be run is showing.
inline void WhenModal(std::function<void(QWidget*)> Act)
{
    QTimer::singleShot(0, [Act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        Act(modal);
    });
}

// Hands the dialog of type Form to Act once it is the modal window (the
// event loop may turn several times before it shows, e.g. while a file is
// read first).
template <class Form>
void WhenShown(std::function<void(Form*)> Act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, Act] {
        if (auto* form = qobject_cast<Form*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            Act(form);
        }
    });
    timer->start(10);
}

} // namespace testsupport
