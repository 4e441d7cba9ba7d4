#include "ui/shell/MainStatusBar.h"

#include "core/EventDepth.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

// How often the progress bar lets the window turn while a command works;
// the first turn comes only once the work has gone on that long, so work
// that ends sooner paints the window once, when it is done.
constexpr qint64 kProgressTurnMs = 100;

} // namespace

MainStatusBar::MainStatusBar(QWidget* Parent)
    : QStatusBar(Parent)
{
    setObjectName(QStringLiteral("MainFormStatusBar"));
    setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("MainFormStatusBarPanel%1").arg(i));
        if (i > 0)
            panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i >= 2)
            panels_[i]->setAlignment(Qt::AlignCenter);
        addPermanentWidget(panels_[i], i == 1 ? 1 : 0);
    }
    auto* progressLayout = new QHBoxLayout(panels_[2]);
    progressLayout->setContentsMargins(1, 1, 1, 1);
    progressBar_ = new QProgressBar(panels_[2]);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->hide();
    progressLayout->addWidget(progressBar_);
}

void MainStatusBar::LayOutPanels()
{
    const QFontMetrics fm(font());
    const int dot = fm.horizontalAdvance(QChar(0xFF0E));
    panels_[0]->setFixedWidth(2);
    panels_[2]->setFixedWidth(dot * 10);
    panels_[3]->setFixedWidth(dot * 5);
    panels_[4]->setFixedWidth(dot * 6);
}

void MainStatusBar::SetModifiedText(const QString& Text)
{
    panels_[3]->setText(Text);
}

void MainStatusBar::SetInsertText(const QString& Text)
{
    panels_[4]->setText(Text);
}

void MainStatusBar::ShowProgressBar()
{
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    progressBar_->setValue(0);
    progressBar_->show();
    lastTurn_.start();
}

void MainStatusBar::SetPosition(int Percent)
{
    const int a = qBound(0, Percent, progressBar_->maximum() - 1);
    if (progressBar_->value() == a)
        return;
    progressBar_->setValue(a + 1);
    progressBar_->setValue(a);
    // The window repaints while long work goes on, a few times a second (a
    // turn paints the whole window: one a percent would cost more than the
    // work); input waits, so no command starts in the middle of another.
    if (lastTurn_.isValid() && !lastTurn_.hasExpired(kProgressTurnMs))
        return;
    const HandlingEvents handling;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastTurn_.start();
}

void MainStatusBar::HideProgressBar()
{
    progressBar_->hide();
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}
