// Mouse presses on time fields while the player is open: the start and end
// fields of the time calibration panel and the fields of the time dialogs.
// A left press commands the player (back, previous entry, play/pause), a
// right press forward, next entry, or stamps the playing position into the
// field. The decision is a plain table; the widgets only forward the press.
#pragma once

#include "editor/ActionIds.h"

#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>

class Editor;

// The calibration panel's fields know the press that focused them and the
// skips to another entry; the dialogs' fields do neither.
enum class TimeFieldKind { Panel, Dialog };

// What a press on a time field asks for: at most one of Action and Stamp.
struct TimeFieldPressDecision {
    std::optional<ActionId> Action; // the action to run (none: nothing)
    bool SetsTimeInputSkip = false; // the action moves the player to another entry
    bool Stamp = false;             // the field takes the playing position

    bool operator==(const TimeFieldPressDecision&) const = default;
};

// PlayerOpen: a player window is open (nothing happens otherwise).
// TimeInputEnter: the panel's field was focused by this press (a left press
// then does not command the player). Ctrl wins over Shift; Shift means
// nothing on a dialog field.
TimeFieldPressDecision DecideTimeFieldPress(TimeFieldKind Kind, bool PlayerOpen, bool TimeInputEnter,
                                            Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

// Stamps the playing position into the panel's start field (EndField false)
// or end field. Returns true when the keyboard focus should then move to the
// other field: from the start field when the end field takes input, from the
// end field when automatic calibration steps through the entries one by one.
bool StampTimeCheckField(Editor& Ed, bool EndField);

// A press on the panel's start field (EndField false) or end field: runs
// the player action through RunAction or stamps the field, and keeps
// Editor::TimeCheck's TimeInputEnter and TimeInputSkip. Nothing happens
// while no player window is open. Returns true when the focus (and the
// mouse pointer) should move to the other field.
bool TimeCheckFieldMouseDown(Editor& Ed, bool EndField, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers,
                             const std::function<void(ActionId)>& RunAction);

// The playing position less the reaction time of a start (EndField false)
// or an end, for a dialog's time field; '' while no player window is open.
QString DialogStampTime(Editor& Ed, bool EndField);

// A press on a dialog's time field: runs the player action it asks for
// through the editor's action table and returns the decision (Stamp: the
// dialog stamps the field as its stamp key does).
TimeFieldPressDecision DialogTimeFieldMouseDown(Editor& Ed, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
