/*
 * Shows a local HTML page in a separate window around one text browser, whose sourceChanged signal
 * keeps the window title in step with the page, whether ShowPage or a link brought it.
 */
#include "ui/shell/HelpWindow.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* Parent)
    : QWidget(Parent, Qt::Window)
    , browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing only hides the window, so the same object can show a page again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    // The pages are written for a light page, whatever the window style.
    QPalette page = browser_->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    browser_->setPalette(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : title);
    });
    // A page of text is easiest to read at about half the screen's width.
    const QRect screen = (Parent ? Parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // On an available area of 1920 by 1080 the width is min(900, 1152) = 900 and the height 864;
    // at 1280 wide the width is 768.
    resize(qMin(900, screen.width() * 3 / 5), screen.height() * 4 / 5);
}

void HelpWindow::ShowPage(const QString& FileName)
{
    browser_->setSource(QUrl::fromLocalFile(FileName));
    show();
    raise();
    activateWindow();
}

#include "moc_HelpWindow.cpp"
