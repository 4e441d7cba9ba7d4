// The options dialog's first five pages as data: every plain control (a
// check box, a number, a list or a color panel), the group and grid cell it
// sits in and the value of OptionValues it edits. A number's range is the
// stored option's. The dialog builds these pages from here and adds by hand
// only what a row cannot say: the font panels, the opacity buttons, the
// window-style list, the preview video's controls and the explanations
// beside the timing groups.
#pragma once

#include "shell/OptionsModel.h"

#include <QStringList>

#include <optional>
#include <span>

struct OptionDef;

enum class OptionFieldKind { Check, Number, List, Color };

// A grid on a page, in a group box when it has a caption. Bands run down the
// page in their order; the groups of one band stand side by side.
struct OptionPageGroup {
    int Page = 0;                  // 0 .. 4, as in OptionsTreeNodes()
    int Band = 0;
    const char* Caption = nullptr; // nullptr: the grid sits on the page itself
    const char* Name = nullptr;    // the group box's object name, if it has one
    int Stretch = 0;               // its share of the band's width
    bool Packed = false;           // the controls keep their widths; the room left goes to the right
};

struct OptionPageField {
    int Group = 0;                 // index into OptionPageGroups()
    int Row = 0;
    int Column = 0;                // the control's cell; a label takes the cell before, a unit the one after
    OptionFieldKind Kind = OptionFieldKind::Check;
    const char* Name = nullptr;    // the control's object name
    const char* Label = nullptr;   // the text in the cell before the control
    const char* Caption = nullptr; // a check box's own text
    const char* Unit = nullptr;    // the text in the cell after the control
    const char* Hint = nullptr;    // its tool tip
    const OptionDef* Option = nullptr; // a number's stored option: its range
    int Step = 1;                  // a number's step
    bool& (*Flag)(OptionValues&) = nullptr;  // a check box's value
    int& (*Number)(OptionValues&) = nullptr; // the value of a number, a list (its index) or a color
    QStringList (*Items)() = nullptr;        // a list's items
    std::optional<OptionControl> Control;    // what a change reports; none: the value is only kept
};

std::span<const OptionPageGroup> OptionPageGroups();
std::span<const OptionPageField> OptionPageFields();
// A number's range: the stored option's Min .. Max.
int OptionFieldMin(const OptionPageField& Field);
int OptionFieldMax(const OptionPageField& Field);
