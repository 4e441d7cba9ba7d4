// The timeline checks of the main window (duration, interval, neighbour
// overlaps, overlaps with the current entry, time order), sorting by time,
// and the two overlap repairs (clearing, merging) with their batch
// parameters. The checks leave their hits selected and in the document's
// SearchList; the repairs change the document under one undo step each.
#pragma once

#include "batch/BatchParams.h"

#include <QString>

class Editor;

// The condition dialog of the duration and interval checks.
enum class ThresholdRule { AtMost, AtLeast, Equal };
struct ShowLongQuery {
    QString GroupCaption;
    int SetTime = 0; // the threshold in ms
    ThresholdRule Rule = ThresholdRule::AtMost;
};
// The radio caption of Rule ("小于或等于", "大于或等于", "等于").
QString ThresholdRuleCaption(ThresholdRule Rule);
// The condition phrase the result messages quote: the rule's caption, a
// blank, the threshold as "<n> ms" and a blank.
QString ShowLongMsg(const ShowLongQuery& Query);

// The stored values of the overlap clearing ("ClearOverlap"): the gap as
// typed and which side moves (true: the earlier entry's hide time).
struct ClearOverlapParams : BatchParams<ClearOverlapParams> {
    static constexpr const char* Tool = "ClearOverlap";
    QString Interval = QStringLiteral("0");
    bool LastHide = true;
    static QList<ParamField<ClearOverlapParams>> Fields()
    {
        return {Field("Interval", &ClearOverlapParams::Interval),
                Field("LastHide", &ClearOverlapParams::LastHide)};
    }
};

// The stored values of the merge ("MergeOver"): the time rule 0..4, whose
// dialogue fields are kept (0 earlier, 1 later), which text comes first
// (0 earlier, 1 later).
struct MergeOverParams : BatchParams<MergeOverParams> {
    static constexpr const char* Tool = "MergeOver";
    int TimerRadio = 0;
    int ScriptRadio = 0;
    int TextRadio = 0;
    static QList<ParamField<MergeOverParams>> Fields()
    {
        return {Field("TimerRadio", &MergeOverParams::TimerRadio),
                Field("ScriptRadio", &MergeOverParams::ScriptRadio),
                Field("TextRadio", &MergeOverParams::TextRadio)};
    }
    // Each choice as a chosen item: above the last item is the last item;
    // a negative value (no item chosen) is item 0.
    MergeOverParams Chosen() const;
};

// The dialogs of these commands are the editor's TimeTools()
// (editor/TimeToolHost.h); the thresholds of the last checks are its
// Thresholds.

// The scope phrase in front of the check messages: "所选" while
// Action_FindInSelected is checked, else "全文".
QString CheckRangeStr(Editor& Ed);

// Duration (Duration true) or interval check: asks for the condition, then
// selects and lists the entries in scope that meet it and reports.
void CheckThreshold(Editor& Ed, bool Duration);
// Selects and lists every entry that overlaps another one; their count.
int CheckOverSubTitle(Editor& Ed);
// The neighbour-overlap check with its offer to clear the overlaps.
void Action_CheckDupExecute(Editor& Ed);
// Selects the entries overlapping the current one and reports their count.
void Action_CheckOverlapExecute(Editor& Ed);
// The order check with its offer to sort.
void Action_CheckCrossExecute(Editor& Ed);
// Sorts the document by time line under one undo step.
void Action_SortForTimeExecute(Editor& Ed);

// Clears the overlaps among the selected entries (dialog titled UndoTitle,
// a gap and a side); the number of entries handled.
int ClearOverSubTitle(Editor& Ed, const QString& UndoTitle);
// The clearing itself on the selected entries with a gap of Gap ms; no
// dialog, no message. Returns the number of entries handled (2 a pair).
int ClearOverlaps(Editor& Ed, int Gap, bool LastHide, const QString& UndoTitle);
// Merges the overlapping entries of the whole document by Params; the
// number of merges.
int MergeOverlaps(Editor& Ed, const MergeOverParams& Params);
void Action_NoOverExecute(Editor& Ed);
void Action_MergeOverExecute(Editor& Ed);

// Binds the commands into the editor's action table.
void RegisterTimelineCommands(Editor& Ed);
