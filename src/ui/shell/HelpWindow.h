// The help pages in a window of our own, for a desktop where no browser can
// be started: the page, its links inside the help followed in place, links
// to elsewhere handed to the desktop.
#pragma once

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* Parent = nullptr);

    // Shows FileName (an HTML page) and brings the window to the front.
    void ShowPage(const QString& FileName);

private:
    QTextBrowser* browser_;
};
