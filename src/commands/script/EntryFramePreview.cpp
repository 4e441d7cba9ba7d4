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
    // The frame shows once the film is open (PlayerChanged).
    if (OpenPreviewFilm(ed_, opening_, waitingForFilm_))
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

#include "moc_EntryFramePreview.cpp"
