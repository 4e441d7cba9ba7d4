// The main window's commands as one data table: every action with its name,
// caption, hint, the menu or pane it stands in, its batch tag, its shortcut
// set and its built-in shortcut, and the menu tree that shows them. The
// editor fills its action table from here; each subsystem then binds the
// execute and update functions of its own records.
#pragma once

#include "editor/ActionTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// Adds one record per action, in the order of the three action lists
// (the General list first, then Editor, then Movie). No record has an
// execute function yet.
void AddMainActionRecords(ActionTable& Table);

// The shortcut an action was designed with ('' for none or an unknown name).
QString BuiltInShortCut(const QString& Name);

// The 17 actions whose shortcuts stay active whatever area has the focus
// and while a dialog is open, in their order.
const QStringList& GlobalActionNames();

// One menu of the main window: the menu bar's titles (Parent empty), their
// sub-menus and the pop-up menus. Items are, in order: action names, names
// of sub-menus (other records), "-" for a separator, or names of items the
// window makes itself (the interface-language choices "DefaultSub",
// "ChineseSimSub", "ChineseTraSub"); a sub-menu whose items the window makes
// at start (recent files, code pages, toolbars) has none here.
struct MenuRecord {
    QString Name;    // component name, "FileAdvMenu"
    QString Parent;  // '' for a menu-bar title or a pop-up menu
    QString Caption; // " 文件(&F) "
    QStringList Items;
    bool Popup = false; // a pop-up menu, not on the menu bar
};

// Menu-bar titles in their order, each followed by its sub-menus, then the
// pop-up menus.
const QList<MenuRecord>& MainMenuLayout();
// The record of menu Name, nullptr when there is none.
const MenuRecord* FindMenuRecord(const QString& Name);
