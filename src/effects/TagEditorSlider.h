// The override-code editor's direct-adjust slider: which range, step and
// scale it takes for the control it is bound to, the values it writes into
// that control and the title it shows; and the entry that becomes current
// when a saved selection comes back.
#pragma once

#include <QList>
#include <QString>

// The slider's setting for one control. A control's value is the slider
// position divided by Scale.
struct TagEditorSlider {
    QString Title;
    int Min = 0;
    int Max = 0;
    int PageSize = 0;  // the step, or a hundredth of the range when it has none
    int Scale = 1;
};

// The setting for the control named Control in a W x H script; false for a
// control the slider does not drive.
bool TagEditorSliderFor(const QString& Control, int W, int H, TagEditorSlider& Slider);

// The slider position for a control's text: an edit's number (0 when it is
// none) times Scale, rounded; a drop-down's or combo box's whole number.
int TagSliderPosition(const QString& Text, int Scale, bool IsEdit);
// The text the slider writes at Position: an edit the shortest decimal of
// Position / Scale, a drop-down or combo box the whole Position.
QString TagSliderText(int Position, int Scale, bool IsEdit);
// The caption over the slider: "直接调节 " + ParaName + a warning when the
// control's value lies above ("超出 ") or below ("低于 ") the slider's range
// + the position (with two decimals when the scale is not 1).
QString TagSliderTitle(const QString& ParaName, const QString& ControlText, int Position,
                       const TagEditorSlider& Slider);

// The entry to make current when the saved selection Stored (ascending)
// comes back and the current entry Current is not in it: the nearer of the
// first stored index above Current (else the last) and the lowest stored
// index, the lower one when both are as near.
int NearestSelectedIndex(const QList<int>& Stored, int Current);
