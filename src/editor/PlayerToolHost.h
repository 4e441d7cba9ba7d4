// The windows of the player commands: opening a film in the play tab, the
// film's properties, the video export window, the DV time-code dialog and
// the SUP export dialog. The main window implements them; the headless
// answers open nothing and cancel every dialog.
#pragma once

#include <QString>

struct TMediaProperties;

class PlayerToolHost {
public:
    virtual ~PlayerToolHost() = default;

    // Opens MediaFileName in the play tab ('' the document's film, "*.*"
    // always asks, "PREVIEW" the blank preview film); PlayHere: playing
    // starts at the current entry.
    virtual void OpenMediaFile(const QString& MediaFileName, bool PlayHere) {}
    // Closes the running player, then (once it has gone) opens MediaFileName.
    virtual void CloseAndOpen(const QString& MediaFileName) {}
    // The properties of the playing film, modal.
    virtual void ShowMediaProperties(const TMediaProperties& Media) {}
    // The video export window, modeless (SubtitleVideo: a picture-subtitle
    // film, else subtitles burnt into the film).
    virtual void FfmpegWindow(bool SubtitleVideo) {}
    // The DV time-code dialog, modal.
    virtual void DVTimeDialog() {}
    // The SUP export dialog, modal (SetDefaults: it sets a batch step's
    // defaults). 0 cancelled, 1 closed after an export that failed, 2 after
    // one that succeeded.
    virtual int SupExportDialog(bool SetDefaults) { return 0; }
};
