/*
 * Binds the View menu's switches, the font and color dialogs and the help command to the editor's
 * action table. A switch inverts its mark in the table and then emits ActionChanged with its name;
 * a font or color goes to a shell dialog and is announced through OptionsApplied once the dialog
 * returns true. The bound functions hold references to the editor and its settings, so the editor
 * must outlive these bindings.
 */
#include "commands/view/ViewCommands.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "editor/ShellHost.h"

#include <QFileInfo>
#include <QMap>

namespace {


} // namespace

const QList<ActionId>& ViewToggles()
{
    static const QList<ActionId> names = {
        ActionId::Action_ViewLineNum,     ActionId::Action_ViewTimes,
        ActionId::Action_ViewListLines,   ActionId::Action_ViewNullTime,
        ActionId::Action_ViewOverlap,     ActionId::Action_ViewScriptCmd,
        ActionId::Action_IndexBold,       ActionId::Action_ShowTimeString,
        ActionId::Action_SplitterV,       ActionId::Action_MovieEditor,
        ActionId::Action_Scroll,          ActionId::Action_LockFloatToolBar,
        ActionId::Action_StatusBarHint,
    };
    return names;
}

QString ViewScriptCmdHint(bool Checked)
{
    return InterfaceText(Checked ? QStringLiteral("隐藏风格覆盖代码") : QStringLiteral("显示风格覆盖代码"));
}

void RegisterViewCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    // The toggles whose state also follows the editor.
    const QMap<ActionId, std::function<void(Action&)>> updates = {
        {ActionId::Action_ViewScriptCmd,
         [&Ed](Action& A) {
             A.Enabled = Ed.DoNotClose == 0;
             A.Hint = ViewScriptCmdHint(A.Checked);
         }},
        {ActionId::Action_StatusBarHint,
         [&Ed](Action& A) { A.Visible = Ed.Actions.IsChecked(ActionId::Action_ViewStatusBar); }},
    };
    // A switch without an entry in updates gets an empty function from value(), so its binding
    // carries no state rule of its own.
    for (const ActionId id : ViewToggles()) {
        // The views follow the changed mark: the table reports it.
        t.Bind(
            id,
            [&Ed, id] {
                // The mark is set before the signal goes out, so a listener that reads it back
                // finds the new state.
                Ed.Actions.SetChecked(id, !Ed.Actions.IsChecked(id));
                Q_EMIT Ed.Actions.ActionChanged(ActionName(id));
            },
            updates.value(id));
    }

    // The panes' fonts and colors, each in its dialog titled with the
    // command's hint; the window shows them as applied options.
    const auto pickFont = [&Ed](ActionId Id, FontSetting& Font) {
        if (Ed.Shell().PickFont(Font, Ed.Actions.HintOf(Id)))
            Q_EMIT Ed.OptionsApplied(false);
    };
    const auto pickColor = [&Ed](ActionId Id, int& Color) {
        if (Ed.Shell().PickColor(Color, Ed.Actions.HintOf(Id)))
            Q_EMIT Ed.OptionsApplied(false);
    };
    ProgramSettings& s = Ed.Settings;
    using enum ActionId;
    // The two helpers are captured by copy because they are locals of this function; s refers to
    // the editor's own settings, so holding it by reference stays valid.
    t.Bind(Action_ViewFont, [pickFont, &s] { pickFont(Action_ViewFont, s.ViewFont); });
    t.Bind(Action_EditFont, [pickFont, &s] { pickFont(Action_EditFont, s.EditFont); });
    t.Bind(Action_ViewBackColor, [pickColor, &s] { pickColor(Action_ViewBackColor, s.ViewBackColor); });
    t.Bind(Action_EditBackColor, [pickColor, &s] { pickColor(Action_EditBackColor, s.EditBackColor); });
    t.Bind(Action_TabLineColor, [pickColor, &s] { pickColor(Action_TabLineColor, s.TabLineColor); });

    t.Bind(
        Action_Help,
        [&Ed] {
            // The path is read when the command runs, as it is in the update below, so a later
            // change of HelpFileName is followed.
            Ed.Shell().OpenHelpFile(Ed.Paths.HelpFileName);
        },
        [&Ed](Action& A) { A.Enabled = QFileInfo::exists(Ed.Paths.HelpFileName); });
}
