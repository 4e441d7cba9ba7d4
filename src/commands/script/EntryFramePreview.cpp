#include "commands/script/EntryFramePreview.h"

#include "editor/Editor.h"
#include "editor/PlayerControl.h"

EntryFramePreview::EntryFramePreview(Editor& Ed, QObject* Parent)
    : QObject(Parent)
    , ed_(Ed)
{
    connect(&PlayerControlOf(Ed), &PlayerControl::PlayerChanged, this, &EntryFramePreview::playerChanged);
}

void EntryFramePreview::Show()
{
    // A second press while the film is on its way starts nothing again.
    if (opening_ || ed_.Host().PlayerStarting())
        return;
    if (!ed_.Host().PlayerWindowOpen()) {
        opening_ = true;
        waitingForFilm_ = ed_.Host().OpenPreviewVideo();
        opening_ = false;
        if (!ed_.Host().PlayerWindowOpen())
            return;
        waitingForFilm_ = false;
    }
    showFrame();
}

void EntryFramePreview::showFrame()
{
    PlayerControl& pc = PlayerControlOf(ed_);
    // What was just applied reaches the player before it seeks.
    pc.IdleHandOver();
    pc.MPCPlayThis(0);
}

void EntryFramePreview::playerChanged()
{
    const bool waiting = waitingForFilm_;
    waitingForFilm_ = false;
    if (waiting && ed_.Host().PlayerWindowOpen())
        showFrame();
}
