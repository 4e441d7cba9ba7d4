/*
 * Holds the contents of the toolbars as a fixed table and works out which separators to show when
 * buttons are hidden. The table is built once, on the first call, and AdvToolBarNameList reads its
 * names from it, so the two orders cannot drift apart. TidySeparators does not use the table: it
 * takes the controls of one toolbar and answers by position.
 */
#include "shell/ToolBarLayout.h"

namespace {

QStringList Items(std::initializer_list<const char*> Names)
{
    QStringList r;
    for (const char* n : Names)
        r.append(QString::fromLatin1(n));
    return r;
}

} // namespace

const QList<ToolBarRecord>& MainToolBarLayout()
{
    static const QList<ToolBarRecord> bars = {
        {QStringLiteral("MenuAdvToolBar"), QStringLiteral("主菜单"), QStringLiteral("主菜单"), {}},
        {QStringLiteral("FileAdvToolBar"), QStringLiteral("文件"), QStringLiteral("文件工具栏"),
         Items({"Action_NewDef", "Action_Open", "Action_Save", "Action_SaveAs"})},
        {QStringLiteral("EditAdvToolBar"), QStringLiteral("编辑"), QStringLiteral("编辑工具栏"),
         Items({"Action_Undo", "Action_Redo", "-", "Action_Cut", "Action_Copy", "Action_Paste", "-", "Action_Find",
                "Action_Replace", "-", "ScriptCmdSpeedButton"})},
        {QStringLiteral("GetTimeAdvToolBar"), QStringLiteral("时间轴"), QStringLiteral("时间轴工具栏"),
         Items({"Action_IncShowTime", "Action_DecShowTime", "-", "Action_IncHideTime", "Action_DecHideTime"})},
        {QStringLiteral("MovieAdvToolBar"), QStringLiteral("影片"), QStringLiteral("影片工具栏"),
         Items({"Action_Play", "Action_Pause", "-", "Action_SkipLast", "Action_SkipNext", "-", "Action_goBack",
                "Action_goSkip"})},
        {QStringLiteral("EditorAdvToolBar"), QStringLiteral("文本编辑"), QStringLiteral("文本编辑工具栏"),
         Items({"Action_EditApplly", "-", "Action_EditUndo", "Action_EditRedo", "-", "Action_EditCut",
                "Action_EditCopy", "Action_EditPaste"})},
    };
    return bars;
}

QStringList AdvToolBarNameList()
{
    QStringList names;
    for (const ToolBarRecord& b : MainToolBarLayout())
        names.append(b.Name);
    return names;
}

// Takes the Caption of a record, not its Hint, which may already end in the same word.
QString ToolBarItemHint(const QString& Caption)
{
    return QStringLiteral("【选项】 是否显示") + Caption + QStringLiteral("工具栏");
}

// One answer is appended for each control, so the result has the length and order of Controls.
// Button, separator, hidden button, separator, button gives true, true, false, false, true: the
// second separator finds r at 0 and stays hidden.
QList<bool> TidySeparators(const QList<ToolBarControl>& Controls)
{
    QList<bool> shown;
    shown.reserve(Controls.size());
    int r = 0;          // shown buttons since the last shown separator
    int s = -1;         // that separator's position, -1 when none counts
    for (int i = 0; i < Controls.size(); ++i) {
        const ToolBarControl& c = Controls.at(i);
        if (c.Separator) {
            const bool show = r > 0 && s < 0;
            if (show) {
                s = i;
                r = 0;
            }
            shown.append(show);
        } else {
            shown.append(c.Visible);
            if (c.Visible) {
                ++r;
                s = -1;
            }
        }
    }
    // Takes back a separator that no shown button followed; such a button would have set s to -1.
    if (r == 0 && s >= 0)
        shown[s] = false;
    return shown;
}
