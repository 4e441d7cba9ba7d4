// The questions and dialogs of the bilingual commands. The main window
// implements them; headless, every dialog is cancelled and every prompt
// answered with its way out.
#pragma once

#include <QString>

class ManualBilingualSession;

// One question of the calibration of unmatched bilingual entries, and the
// state the prompt keeps for the length of one run.
struct CalibrationPrompt {
    QString Caption;
    QString Text;         // the unmatched entry's text
    int Sel = 0;          // in: the suggestion; out: 0 skip, 1 the previous entry, 2 the next one
    bool CnTime = true;   // the merged entry follows the Chinese line's time line
    bool AutoSel = false; // take every further suggestion without asking
    int Res = 2;          // out: 1 a choice was made, 2 exit
};

// The options of the automatic bilingual merge, as its dialog starts them.
struct AutoBilingualOptions {
    bool OneLine = true; // one entry per pair, else two entries with one time line
    bool CnUp = true;    // Chinese on top
    int DiffTime = 500;  // start times this close (ms) make a pair
    // The time line of a pair: 0 the document's entry's, 1 the other
    // file's, 2 the earlier start and the later end, 3 the later start and
    // the earlier end.
    int Rule = 0;
    // The driving track: 0 the one with fewer entries, 1 the one with more,
    // 2 the document.
    int Match = 0;
    bool CheckDL = true; // calibrate what stays unmatched
};

class BilingualToolHost {
public:
    virtual ~BilingualToolHost() = default;

    // Shows the calibration prompt for Prompt.Text with Prompt.Sel
    // suggested; sets Res, Sel, CnTime and AutoSel from the answer. A prompt
    // closed by its frame leaves Res at 2.
    virtual void ManMage(CalibrationPrompt& Prompt) { Prompt.Res = 2; }
    // The merge's options dialog; false when cancelled.
    virtual bool AutoBilingual(AutoBilingualOptions& Options) { return false; }
    // The manual matching window, modal over Session
    // (commands/bilingual/ManualBilingual.h); true after OK.
    virtual bool ManualBilingualDialog(ManualBilingualSession& Session) { return false; }
};
