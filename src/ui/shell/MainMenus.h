// The main window's QActions and menus: one QAction per record of the
// action table (with its picture), kept in step with its record (text,
// hint, check mark, picture, enabled, visible); the menu bar and the pop-up
// menus built from the menu tree, with the items made here (the film
// wheel's choices, the interface language's, the ANSI code pages). Opening
// a menu holds the window's fade and brings its marks up to date.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Editor;
class ProgramSession;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;
struct MenuRecord;

class MainMenus : public QObject {
public:
    // The QActions, in Window (their keys work there); choosing one runs
    // RunAction with the record's name.
    MainMenus(QMainWindow* Window, ProgramSession& Session, std::function<void(const QString&)> RunAction);

    // The menu bar and every menu of the menu tree (once, after the panes).
    void BuildMenus();

    // The QAction of a record, nullptr for an unknown name; a menu by its
    // component name; the menu bar.
    QAction* FindAction(const QString& Name) const { return actions_.value(Name); }
    QMenu* FindMenu(const QString& Name) const { return menus_.value(Name); }
    QMenuBar* MenuBar() const { return menuBar_; }

    // The QAction takes the state of its record (every QAction: all records).
    void SyncAction(const QString& Name);
    void SyncAllActions();

    // A menu of the window opens; a code page was chosen.
    std::function<void()> MenuOpened;
    std::function<void()> CodePageChosen;

private:
    Editor& editor() const;
    void buildActions();
    QMenu* buildMenu(const MenuRecord& Record, QWidget* Parent);

    QMainWindow* window_;
    ProgramSession& session_;
    std::function<void(const QString&)> runAction_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QMenuBar* menuBar_ = nullptr;
    QActionGroup* wheelGroup_ = nullptr; // the wheel sub-menu's one choice
    QList<QAction*> codePageItem_;
};
