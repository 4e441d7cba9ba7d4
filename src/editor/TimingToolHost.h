// The windows of timing with the film: opening the film for a timing
// command, the karaoke recorder, the fill-style window and the lead-in
// dialog and the 3D dialog. The main window implements them; the headless answers open no
// film and cancel every dialog.
#pragma once

#include "effects/Stereo3dLine.h"

#include <QString>
#include <QStringList>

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

// What the 3D dialog shows when it opens, and the document's 3D state then.
struct Stereo3dDialogState {
    bool SetDefaults = false; // the defaults of a batch step are set
    bool Editing = false;     // the document is 3D already
    int W = 384;              // script resolution shown and used
    int H = 288;
    QStringList DepthItems;   // the depth choices, scaled to the width
    int FormatItem = 0;       // 0 side-by-side, 1 top-bottom
    int DepthItem = -1;       // chosen depth item, -1: DepthText
    QString DepthText;
    T3dSubtitle Sub3D;        // the document's pairs at opening
    QString Caption;          // the dialog's caption
    QString MsgCaption;       // the report of a conversion
    QString MsgText;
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
    // The 3D dialog, modeless, over the film (modal while a batch step's
    // defaults are set: it returns closed); Done runs when it closes, with
    // its result (1 apply, 2 no work), the format item and the depth text.
    virtual void Stereo3dDialog(const Stereo3dDialogState& State,
                                std::function<void(int Ret, int FormatItem, const QString& DepthText)> Done)
    {
        Done(2, State.FormatItem, State.DepthText);
    }
};
