// The main window's QActions (one per action record) and menus by their
// component names, for the tools that show, check or trigger them; nullptr
// for a name the window has none of.
#pragma once

class QAction;
class QMenu;
class QString;

class WindowCommands {
public:
    virtual QAction* action(const QString& Name) const = 0;
    virtual QMenu* menu(const QString& Name) const = 0;

protected:
    ~WindowCommands() = default;
};
