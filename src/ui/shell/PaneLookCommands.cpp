/*
 * Lets the user change one font or colour of the editor's settings straight from a command. A
 * bound handler titles the dialog with the command's hint, passes the setting by reference and,
 * once a choice is made, emits OptionsApplied(false) so that listeners take up the new look. The
 * handlers hold references to the editor and its settings and a pointer to the window, so all of
 * these must outlive the bindings.
 */
#include "ui/shell/PaneLookCommands.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "ui/common/SettingLook.h"
#include "ui/shell/MainForm.h"

#include <QColorDialog>

namespace {

void PickFont(TMainForm& Form, FontSetting& Font, const QString& Title)
{
    if (ChooseFontSetting(&Form, Font, InterfaceText(Title)))
        Q_EMIT Form.editor().OptionsApplied(false);
}

void PickColor(TMainForm& Form, int& Value, const QString& Title)
{
    const QColor system = Form.palette().color(QPalette::Base);
    const QColor chosen = QColorDialog::getColor(SettingColor(Value, system), &Form, InterfaceText(Title));
    // A cancelled dialog returns an invalid colour; the setting then stays as it was and no signal
    // goes out.
    if (!chosen.isValid())
        return;
    Value = ColorSetting(chosen);
    Q_EMIT Form.editor().OptionsApplied(false);
}

} // namespace

void InstallPaneLookCommands(TMainForm& Form)
{
    Editor& ed = Form.editor();
    ProgramSettings& s = ed.Settings;
    TMainForm* form = &Form;
    // Each dialog is titled with its command's hint.
    auto hint = [&ed](ActionId Id) { return ed.Actions.HintOf(Id); };
    ed.Actions.Bind(ActionId::Action_ViewFont,
                    [form, &s, hint] { PickFont(*form, s.ViewFont, hint(ActionId::Action_ViewFont)); });
    ed.Actions.Bind(ActionId::Action_EditFont,
                    [form, &s, hint] { PickFont(*form, s.EditFont, hint(ActionId::Action_EditFont)); });
    ed.Actions.Bind(ActionId::Action_ViewBackColor,
                    [form, &s, hint] { PickColor(*form, s.ViewBackColor, hint(ActionId::Action_ViewBackColor)); });
    ed.Actions.Bind(ActionId::Action_EditBackColor,
                    [form, &s, hint] { PickColor(*form, s.EditBackColor, hint(ActionId::Action_EditBackColor)); });
    ed.Actions.Bind(ActionId::Action_TabLineColor,
                    [form, &s, hint] { PickColor(*form, s.TabLineColor, hint(ActionId::Action_TabLineColor)); });
}
