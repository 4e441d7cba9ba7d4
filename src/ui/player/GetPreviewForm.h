// The please-wait panel while a preview video is made: a borderless panel
// centred over the main window with a title and three lines, and a cancel
// button (Escape cancels too). The busy cursor shows while it is shown.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

class TGetPreviewForm : public QFrame {
    Q_OBJECT
public:
    explicit TGetPreviewForm(QWidget* MainWindow);
    ~TGetPreviewForm() override;

    // Shows the panel over its main window, sized to its texts.
    void ShowPanel();

    QLabel* WaitTitlePanel;
    QLabel* WaitLabel2;
    QLabel* WaitLabel3;
    QLabel* WaitLabel4;
    QPushButton* CancelButton;

Q_SIGNALS:
    // The cancel button was pressed.
    void Cancelled();

private:
    bool busy_ = false;
};
