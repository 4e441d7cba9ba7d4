#include "commands/script/KaraokeMenu.h"

#include "core/MsgBox.h"
#include "script/ScriptStyles.h"
#include "editor/Editor.h"

void KalaOkStyleSubClick(Editor& Ed)
{
    Action* a = Ed.Actions.Find(QStringLiteral("Action_KalaOkStyle"));
    if (!a)
        return;
    // The style names taken as one text, as the style box lists them.
    const QString names = ScriptStyleNames(Ed.Doc.ScriptHeadList()).join(u'\n');
    const bool laidOut = names.contains(QLatin1String("KalaOkUpLine")) && names.contains(QLatin1String("KalaOkDownLine"));
    a->Caption = InterfaceText(laidOut ? QStringLiteral("编辑整体布局...") : QStringLiteral("设置整体布局..."));
}
