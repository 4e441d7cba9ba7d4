// A group box whose title can be shown in bold as a cue (the main window's
// focus cue), drawn by the box itself: its children keep their fonts and
// their style objects, whatever the cue does while one of them is busy (a
// combo box opening its list moves the focus).
#pragma once

#include <QGroupBox>

class CueGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CueGroupBox(QWidget* parent = nullptr);
    CueGroupBox(const QString& Title, QWidget* parent = nullptr);

    bool TitleBold() const { return titleBold_; }
    // Repaints the box when the cue changes.
    void SetTitleBold(bool Bold);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool titleBold_ = false;
};
