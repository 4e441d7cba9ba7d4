// The main window's status bar: five panels (a 2-pixel spacer, the command
// explanation, the progress bar, the modified state, the insert state), the
// last three as wide as a few full-width dots of its font; and the progress
// display that long document work drives, which lets the window repaint a
// few times a second while the work goes on.
#pragma once

#include "core/Progress.h"

#include <QElapsedTimer>
#include <QStatusBar>

class QLabel;
class QProgressBar;

class MainStatusBar : public QStatusBar, public ProgressDisplay {
public:
    explicit MainStatusBar(QWidget* Parent);

    // The panels take their widths from the font.
    void LayOutPanels();
    void SetModifiedText(const QString& Text);
    void SetInsertText(const QString& Text);

    void ShowProgressBar() override;
    void SetPosition(int Percent) override;
    void HideProgressBar() override;

private:
    QLabel* panels_[5] = {};
    QProgressBar* progressBar_ = nullptr;
    bool waitCursor_ = false;
    // When the window last turned for the progress bar (or the bar was shown).
    QElapsedTimer lastTurn_;
};
