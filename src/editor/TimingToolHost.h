// The windows of timing with the film: opening the film for a timing
// command, the karaoke recorder, the fill-style window and the lead-in
// dialog. The main window implements them; the headless answers open no
// film and cancel every dialog.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class KaraokeLayoutSession;
class KaraokeRecorder;

// What the fill-style window shows and gives back.
struct FillStyleQuery {
    int Style = 0;        // 0 "\K", 1 "\k", 2 "\ko"
    bool OnlySel = false; // "仅所选字幕"
};

// What the count-down dialog shows and gives back.
struct CountDownQuery {
    QString Symbol;    // "提示符号字符"
    int SymbolCount = 3; // 1 .. 9
    int Scale = 100;     // percent, 10 .. 255
    int BeatMax = 10;    // taps of a tempo measurement, 2 .. 60
    int MusicBeat = 60;  // beats a minute, 10 .. 255
    int Lead = 0;        // the sung line shows this many 10 ms before its singing
};

class TimingToolHost {
public:
    virtual ~TimingToolHost() = default;

    // Opens a film as the play command does (MediaFileName '' the film of
    // the document, "*.*" always asks); false when none starts. Opened runs
    // once the film is open (at once when one is open already).
    virtual bool OpenFilm(const QString& MediaFileName, bool PlayHere, std::function<void()> Opened) { return false; }
    // Closes the film.
    virtual void CloseFilm() {}
    // Shows the recorder's window, modeless; the window keeps the recorder
    // and finishes it (KaraokeRecorder::Finish) when it closes.
    virtual void ShowKaraokeRecorder(std::unique_ptr<KaraokeRecorder> Recorder) {}
    // The fill-style window, modeless; Done runs when it closes, with the
    // choice and whether it closed by OK.
    virtual void FillStyleDialog(const FillStyleQuery& Query,
                                 std::function<void(const FillStyleQuery&, bool Ok)> Done) {}
    // The count-down dialog, modeless; Done runs when it closes, with the
    // choice and whether it closed by OK.
    virtual void CountDownDialog(const CountDownQuery& Query,
                                 std::function<void(const CountDownQuery&, bool Ok)> Done) {}
    // The two-row layout window, modeless; the window keeps the session and
    // finishes it when it closes.
    virtual void ShowKaraokeLayout(std::unique_ptr<KaraokeLayoutSession> Session) {}
    // The lead-in prompt, in centiseconds; true after OK.
    virtual bool LeadInDialog(int& Value) { return false; }
};
