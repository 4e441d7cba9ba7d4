/*
 * Brings a window back from the minimised or hidden state before activating it, as activation
 * alone would not show it.
 */
#include "ui/common/WindowFocus.h"

#include <QApplication>
#include <QWidget>

namespace {

void restore(QWidget* Wnd)
{
    // Only the minimised flag is cleared, so a maximised window comes back maximised.
    if (Wnd->isMinimized())
        Wnd->setWindowState((Wnd->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (!Wnd->isVisible())
        Wnd->show();
}

} // namespace

void ForceForegroundWindow(QWidget* Wnd)
{
    if (!Wnd)
        return;
    restore(Wnd);
    Wnd->raise();
    Wnd->activateWindow();
}

bool FlashWindowAndFocus(QWidget* Wnd)
{
    if (!Wnd)
        return false;
    restore(Wnd);
    QApplication::beep();
    QApplication::alert(Wnd);
    Wnd->activateWindow();
    Wnd->setFocus(Qt::OtherFocusReason);
    return true;
}
