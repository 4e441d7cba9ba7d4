// "关于": the program's name, version and build date, the player's version,
// and the project's addresses as links. Stays on top; dragged by any free
// spot of its client area.
#pragma once

#include "ui/common/DialogFrame.h"

class QLabel;
class QPushButton;
struct AboutTexts;

class TAbouTForm : public DialogForm {
    Q_OBJECT
public:
    explicit TAbouTForm(QWidget* Parent = nullptr);

    void Fill(const AboutTexts& Texts);
    // Builds, fills (the player's version read from PlayerFile) and shows the
    // box modally.
    static void Execute(QWidget* Parent, const QString& PlayerFile);

    QLabel* VirtualImage1;
    QLabel* ProductLabel;
    QLabel* CopyRightLabel;
    QLabel* UpdateUrl1Label;
    QLabel* UpdateUrl2Label;
    QLabel* Label4;
    QLabel* BlogUrlLabel;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* VersionLabel;
    QLabel* Label2;
    QLabel* DateLabel;
    QLabel* MPCVerLabel;
    QLabel* MPCExtLabel;
    QPushButton* OKButton;
    int Res = 0;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void layOut();
};
