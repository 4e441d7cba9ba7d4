/*
 * Builds a waiting panel as a child of the main window, not a window of its own. Its labels start
 * empty and are public, to be filled before ShowPanel sizes, centres and paints it. ShowPanel and
 * the destructor share busy_, which keeps the application-wide busy cursor balanced.
 */
#include "ui/player/GetPreviewForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TGetPreviewForm::TGetPreviewForm(QWidget* MainWindow)
    : QFrame(MainWindow)
{
    setObjectName(QStringLiteral("GetPreviewForm"));
    setFrameShape(QFrame::Box);
    // Drawn over the main window, which stays the active window: its keys
    // (Escape) keep reaching it.
    setAutoFillBackground(true);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    WaitTitlePanel = new QLabel(this);
    WaitTitlePanel->setObjectName(QStringLiteral("WaitTitlePanel"));
    WaitTitlePanel->setFrameShape(QFrame::Panel);
    WaitTitlePanel->setFrameShadow(QFrame::Sunken);
    WaitTitlePanel->setAlignment(Qt::AlignCenter);
    WaitTitlePanel->setMargin(8);
    WaitLabel2 = new QLabel(this);
    WaitLabel2->setObjectName(QStringLiteral("WaitLabel2"));
    WaitLabel3 = new QLabel(this);
    WaitLabel3->setObjectName(QStringLiteral("WaitLabel3"));
    WaitLabel4 = new QLabel(this);
    WaitLabel4->setObjectName(QStringLiteral("WaitLabel4"));
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WaitTitlePanel);
    layout->addWidget(WaitLabel2);
    layout->addWidget(WaitLabel3);
    layout->addWidget(WaitLabel4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Holds the panel at the layout's size hint, so it follows the label texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(CancelButton, &QPushButton::clicked, this, &TGetPreviewForm::Cancelled);
}

TGetPreviewForm::~TGetPreviewForm()
{
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void TGetPreviewForm::ShowPanel()
{
    adjustSize();
    // Coordinates are the main window's own: in one of 800 by 600 the centre is (399, 299), so a
    // 200 by 100 panel goes to (299, 249).
    if (QWidget* main = parentWidget())
        move(main->rect().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    // Paints at once, without waiting for the event loop to run.
    repaint();
    // Override cursors stack: a repeated call must not push a second one, as the destructor pops
    // just one.
    if (!busy_) {
        busy_ = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
}

#include "moc_GetPreviewForm.cpp"
