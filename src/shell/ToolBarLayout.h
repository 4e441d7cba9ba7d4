// The main window's six toolbars as data: their component names in the
// order of the form, their captions and hints, the buttons each holds, and
// the rule that tidies a toolbar's separators when buttons are hidden
// through its button-choice menu.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ToolBarRecord {
    QString Name;    // "FileAdvToolBar"
    QString Caption; // "文件"
    QString Hint;
    // Action names, "-" for a separator, or the names of buttons the window
    // makes itself ("ScriptCmdSpeedButton"). The menu toolbar holds the menu
    // bar and lists nothing.
    QStringList Items;
};

// MenuAdvToolBar, FileAdvToolBar, EditAdvToolBar, GetTimeAdvToolBar,
// MovieAdvToolBar, EditorAdvToolBar: the order of AdvToolBarNameList and of
// the toolbar items of the View menu and the opacity pop-up.
const QList<ToolBarRecord>& MainToolBarLayout();
QStringList AdvToolBarNameList();

// The hint of a toolbar's check item: "【选项】 是否显示" + caption + "工具栏".
QString ToolBarItemHint(const QString& Caption);

// One control of a toolbar in its order: a separator or a button, and
// whether a button is shown.
struct ToolBarControl {
    bool Separator = false;
    bool Visible = true;
};
// Which controls show after tidying (RefreshAdvToolBar): buttons keep their
// state; a separator shows only after at least one shown button since the
// last shown separator, and a shown separator with no shown button after it
// is hidden. No toolbar begins or ends with a separator and no two stand
// together.
QList<bool> TidySeparators(const QList<ToolBarControl>& Controls);
