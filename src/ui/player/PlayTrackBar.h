// The play track bar under the video (positions 0..1000): the played part
// is shown up to the thumb; a press moves the thumb to the pressed point and
// seeks at the release, a drag seeks as the thumb goes with the time hint
// following the cursor. The hint is a small top-level label, so it shows
// over the player's own window.
#pragma once

#include "commands/player/PlayTrackSeek.h"

#include <QSlider>

class Editor;
class QLabel;

class PlayTrackBar : public QSlider {
    Q_OBJECT
public:
    PlayTrackBar(Editor& Ed, QWidget* Parent);

    // The time hint of a drag ("DropHinTPanel").
    QLabel* DropHinTPanel() const { return hint_; }
    PlayTrackSeek& Seek() { return seek_; }

    // Where the hint stands: the panel it stands over (its bottom edge, less
    // the time panel's height) and the panel that holds the time text.
    QWidget* HintPanel = nullptr;
    QWidget* TimePanel = nullptr;

Q_SIGNALS:
    // A press ended on the bar (the floating window gives the focus back).
    void Released();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    int underCursor(const QMouseEvent* Event) const;
    void changed(int Position);
    void showTime(int Position);

    PlayTrackSeek seek_;
    QLabel* hint_ = nullptr;
    int cursorX_ = 0; // in the bar, at the last mouse message
};
