// The time calibration panel without its widgets: the start and end fields,
// the duration label, the scope a typed start applies in, the automatic and
// lock toggles, and the settings they use. The commands of
// editor/TimeCommands.h change it and report through its signals; the panel
// widget shows it.
#pragma once

#include "core/TimeCode.h"

#include <QObject>
#include <QString>

// Where a typed start applies: this and every later entry, all entries, the
// selected entries (these three shift whole time lines), or the current entry
// alone (start and end edited freely).
enum class TimeCheckScope { Subsequent, All, Selected, ThisOne };

class TimeCalibration : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString FromMaskEdit = kBlankTime;  // start field
    QString ToMaskEdit = kBlankTime;    // end field
    QString ShowTimeLabel = kBlankTime; // end - start as a time string

    TimeCheckScope Scope = TimeCheckScope::ThisOne;
    bool AutoExecCheck = false; // "自动校准并换行" checked
    bool LockShowTime = false;  // "锁定" checked

    // Set when a field takes the focus, cleared after the next mouse press
    // on a field while the player is open: the left press that focuses a
    // field does not also command the player.
    bool TimeInputEnter = false;
    // A Shift-press on a field moved the player to another entry; cleared
    // at every press on a field.
    bool TimeInputSkip = false;

    // The step of the step commands and the reaction times taken off a
    // stamped playing position are settings (Editor::Settings).

    // The end field takes input only when the typed times apply to the
    // current entry alone; in a shifting scope it follows the start.
    bool ToMaskEditEnabled() const { return Scope == TimeCheckScope::ThisOne; }

    void NotifyChanged() { Q_EMIT Changed(); }
    void RequestFieldFocus(bool EndField) { Q_EMIT FieldFocusRequested(EndField); }

Q_SIGNALS:
    // A field, the label, the scope or a toggle changed.
    void Changed();
    // The panel puts the keyboard focus into the start field (EndField
    // false) or the end field.
    void FieldFocusRequested(bool EndField);
};
