#include "commands/view/ViewCommands.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/ShellHost.h"

#include <QFileInfo>

namespace {

QString L(const char* S)
{
    return QString::fromLatin1(S);
}


} // namespace

const QStringList& ViewToggleNames()
{
    static const QStringList names = {
        QStringLiteral("Action_ViewLineNum"),     QStringLiteral("Action_ViewTimes"),
        QStringLiteral("Action_ViewListLines"),   QStringLiteral("Action_ViewNullTime"),
        QStringLiteral("Action_ViewOverlap"),     QStringLiteral("Action_ViewScriptCmd"),
        QStringLiteral("Action_IndexBold"),       QStringLiteral("Action_ShowTimeString"),
        QStringLiteral("Action_SplitterV"),       QStringLiteral("Action_MovieEditor"),
        QStringLiteral("Action_Scroll"),          QStringLiteral("Action_LockFloatToolBar"),
        QStringLiteral("Action_StatusBarHint"),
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
    for (const QString& name : ViewToggleNames()) {
        // The views follow the changed mark: the table reports it.
        t.Bind(name, [&Ed, name] {
            Ed.Actions.SetChecked(name, !Ed.Actions.IsChecked(name));
            Q_EMIT Ed.Actions.ActionChanged(name);
        });
    }
    t.Bind(L("Action_ViewScriptCmd"), t.Find(L("Action_ViewScriptCmd"))->OnExecute, [&Ed](Action& A) {
        A.Enabled = Ed.DoNotClose == 0;
        A.Hint = ViewScriptCmdHint(A.Checked);
    });
    t.Bind(L("Action_StatusBarHint"), t.Find(L("Action_StatusBarHint"))->OnExecute,
           [&Ed](Action& A) { A.Visible = Ed.Actions.IsChecked(QStringLiteral("Action_ViewStatusBar")); });

    t.Bind(
        L("Action_Help"),
        [&Ed] {
            Ed.Shell().OpenHelpFile(Ed.Paths.HelpFileName);
        },
        [&Ed](Action& A) { A.Enabled = QFileInfo::exists(Ed.Paths.HelpFileName); });
}
