// The main window's QActions (one per action record) and menus by their
// component names, for the tools that show, check or trigger them; nullptr
// for a name the window has none of.
#pragma once

#include "editor/ActionIds.h"

class QAction;
class QMenu;

class WindowCommands {
public:
    virtual QAction* action(const QString& Name) const = 0;
    QAction* action(ActionId Id) const { return action(ActionName(Id)); }
    virtual QMenu* menu(const QString& Name) const = 0;

protected:
    ~WindowCommands() = default;
};
