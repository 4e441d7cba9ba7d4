// A tool window's preview on the film: the current entry's first frame. When
// no player runs the preview film opens first, and the frame shows once it
// is open (the film opens while the window keeps running).
#pragma once

#include <QObject>

class Editor;

class EntryFramePreview : public QObject {
    Q_OBJECT
public:
    explicit EntryFramePreview(Editor& Ed, QObject* Parent = nullptr);

    // The preview button.
    void Show();

private:
    void showFrame();
    void playerChanged();

    Editor& ed_;
    bool opening_ = false;
    // The button started the film, which is not open yet.
    bool waitingForFilm_ = false;
};
