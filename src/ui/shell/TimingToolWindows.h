// The main window's side of timing with the film: the film opened or closed
// through the play tab, and the karaoke windows (the recorder, the fill
// style, the lead-in) opened over the main window as its tool window.
#pragma once

#include "editor/TimingToolHost.h"

#include <QPointer>
#include <QWidget>

class DialogHost;
class Editor;
class PlayTab;

class TimingToolWindows : public TimingToolHost {
public:
    TimingToolWindows(Editor& Ed, DialogHost& Host, PlayTab& Tab);
    // A karaoke window still open finishes while the editor is whole.
    ~TimingToolWindows() override;

    bool OpenFilm(const QString& MediaFileName, bool PlayHere, std::function<void()> Opened) override;
    void CloseFilm() override;
    void ShowKaraokeRecorder(std::unique_ptr<KaraokeRecorder> Recorder) override;
    void FillStyleDialog(const FillStyleQuery& Query,
                         std::function<void(const FillStyleQuery&, bool Ok)> Done) override;
    void CountDownDialog(const CountDownQuery& Query,
                         std::function<void(const CountDownQuery&, bool Ok)> Done) override;
    void ShowKaraokeLayout(std::unique_ptr<KaraokeLayoutSession> Session) override;
    bool LeadInDialog(int& Value) override;
    void Stereo3dDialog(const Stereo3dDialogState& State,
                        std::function<void(int Ret, int FormatItem, const QString& DepthText)> Done) override;

private:
    Editor& ed_;
    DialogHost& host_;
    PlayTab& tab_;
    QPointer<QWidget> toolWindow_;
};
