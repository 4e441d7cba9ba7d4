// The film player as the style editor's preview needs it: open the
// document's film, or else the preview video, without playing from the
// current entry. Implemented by the play tab.
#pragma once

class PreviewPlayer {
public:
    // True once a film is open in the player.
    virtual bool OpenPreviewFilm() = 0;

protected:
    ~PreviewPlayer() = default;
};
