// Commands that measure or retime many entries at once: the overlong-line
// search with its optional breaking, the duration change of the selected
// entries, the proportional rescale of a run of selected entries and the
// frame-rate change of the whole document. The first, second and fourth are
// batch steps with parameters.
#pragma once

#include "batch/BatchParams.h"

#include <QString>
#include <QStringList>

class Editor;

// "SearchTooLong": the limit in Chinese-character widths, breaking on, only
// lines with CJK characters.
struct SearchTooLongParams : BatchParams<SearchTooLongParams> {
    static constexpr const char* Tool = "SearchTooLong";
    int LineMax = 15;
    bool AutoCR = true;
    bool OnlyCn = false;
    static QList<ParamField<SearchTooLongParams>> Fields()
    {
        return {Field("LineMax", &SearchTooLongParams::LineMax), Field("AutoCR", &SearchTooLongParams::AutoCR),
                Field("OnlyCn", &SearchTooLongParams::OnlyCn)};
    }
};

// "ChangeShowTime": 0 absolute (ms) or 1 percent, the duration change, the shift in ms.
struct ChangeShowTimeParams : BatchParams<ChangeShowTimeParams> {
    static constexpr const char* Tool = "ChangeShowTime";
    int Method = 0;
    int Duration = 0;
    int ShowTime = 0;
    static QList<ParamField<ChangeShowTimeParams>> Fields()
    {
        return {Field("Method", &ChangeShowTimeParams::Method), Field("Duration", &ChangeShowTimeParams::Duration),
                Field("ShowTime", &ChangeShowTimeParams::ShowTime)};
    }
};

// "ChangeFps": both rates in thousandths of a frame per second.
struct ChangeFpsParams : BatchParams<ChangeFpsParams> {
    static constexpr const char* Tool = "ChangeFps";
    int FromFps = 23976;
    int ToFps = 30000;
    static QList<ParamField<ChangeFpsParams>> Fields()
    {
        return {Field("FromFps", &ChangeFpsParams::FromFps), Field("ToFps", &ChangeFpsParams::ToFps)};
    }
};

// The dialogs of these commands are the editor's TimeTools() (editor/TimeToolHost.h).

// ---- Overlong lines ----
// The text an entry is measured on: tags stripped, the line-break output
// mode applied, soft breaks as "\N" when Action_HardCr is checked, else as
// one blank.
QString MeasuredText(const Editor& Ed, const QString& Text);
// Whether a measured line is over the limit and where it is cut (1-based
// position of the first character of the tail; 0 when it cannot be cut).
struct TooLongLine {
    bool Over = false;
    int Cut = 0;
};
TooLongLine MeasureLine(const QString& Line, int LineMax, bool OnlyCn);
// The search and the breaking with Params, no dialog; the hits (entry
// indexes) also fill SearchList. One undo step before the first break.
QList<int> SearchTooLong(Editor& Ed, const SearchTooLongParams& Params);
void Action_SearchTooLongExecute(Editor& Ed);

// ---- Duration change ----
// Changes every selected entry (one undo step titled with the action's
// caption); Message reports it. False, with nothing changed and no undo
// step, when a time would pass 24 hours; Message then says so.
bool ChangeShowTimes(Editor& Ed, const ChangeShowTimeParams& Params, QString& Message);
void Action_ChangeShowTimeExecute(Editor& Ed);

// ---- Time scaling ----
// The time list is in order once every later repetition of a time line
// (bilingual partners) is set aside, and the repetitions are in order too.
bool TimeListIsSorted(const QStringList& TimeList);
// The first run of three or more consecutive selected entries: its first and
// last index, or false.
bool FindScaleRun(const Editor& Ed, int& S, int& T);
// Rescales the run S..T so that entry S starts at Begin and entry T at End
// (one undo step). False, with nothing changed, when the run has no span,
// End is not later than Begin or a time would pass 24 hours; Error then says
// why.
bool ScaleRun(Editor& Ed, int S, int T, const QString& Begin, const QString& End, QString* Error = nullptr);
void Action_SelScaleChangeExecute(Editor& Ed);

// ---- Frame-rate change ----
// A rate typed in the dialog in thousandths: read as a single-precision
// number (Default when the text does not read), times 1000, rounded half to even.
int FpsFromText(const QString& Text, float Default);
// "%.3f" of a rate in thousandths.
QString FpsText(int Fps);
// Retimes every entry by FromFps / ToFps (one undo step titled UndoTitle).
// False, with nothing changed, when a rate is not above 0 or a time would
// pass 24 hours; Error then says why.
bool ChangeFps(Editor& Ed, int FromFps, int ToFps, const QString& UndoTitle, QString* Error = nullptr);
void Action_ChangeFpsExecute(Editor& Ed);

void RegisterRetimeCommands(Editor& Ed);
