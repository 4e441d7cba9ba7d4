// The windows the player commands ask for (PlayerToolHost): the play tab's
// film, the film's properties, the video export window, the DV time-code
// and SUP export dialogs, over the main window.
#pragma once

#include "editor/PlayerToolHost.h"

class DialogHost;
class Editor;
class PlayTab;

class PlayerToolWindows : public PlayerToolHost {
public:
    PlayerToolWindows(Editor& Ed, DialogHost& Host, PlayTab& Tab)
        : ed_(Ed), host_(Host), tab_(Tab)
    {
    }
    void OpenMediaFile(const QString& MediaFileName, bool PlayHere) override;
    void CloseAndOpen(const QString& MediaFileName) override;
    void ShowMediaProperties(const TMediaProperties& Media) override;
    void FfmpegWindow(bool SubtitleVideo) override;
    void DVTimeDialog() override;
    int SupExportDialog(bool SetDefaults) override;

private:
    Editor& ed_;
    DialogHost& host_;
    PlayTab& tab_;
};
