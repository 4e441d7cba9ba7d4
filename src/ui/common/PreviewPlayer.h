// The film player as the style editor's preview needs it: open the
// document's film, or else the preview video, without playing from the
// current entry. Implemented by the play tab.
#pragma once

#include <functional>

class QObject;

class PreviewPlayer {
public:
    // True when the film is open now. A film still opening runs Then (while
    // Context lives) once it is open; a press while it opens starts nothing.
    virtual bool OpenPreviewFilm(QObject* Context, std::function<void()> Then) = 0;

protected:
    ~PreviewPlayer() = default;
};
