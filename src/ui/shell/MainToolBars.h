// The main window's six toolbars: the menu bar as a toolbar of its own and
// the five button toolbars, made from the toolbar table; the check items
// that show and hide them (in the View menu and in the opacity pop-up);
// each toolbar's pop-up: the button-choice menu "增加或删除按钮" with the
// tidying of its separators, and the toolbars to show (F10 also brings back
// a hidden menu bar); the flat or raised look of the buttons; carrying floating
// toolbars along when the main window moves; and their places and hidden
// buttons kept between runs.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class Editor;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

class MainToolBars : public QObject {
    Q_OBJECT
public:
    // ActionOf: the window's QAction of an action record. MenuBar: the menu
    // bar the menu toolbar carries. The editor's toolbar, when the form
    // already has one (it lives in the editor page), is filled, not made.
    MainToolBars(QMainWindow* Form, Editor& Ed, std::function<QAction*(const QString&)> ActionOf,
                  QMenuBar* MenuBar);

    // The toolbars' places and hidden buttons as the last run left them;
    // storing them again (not after an options reset).
    void LoadPositions();
    void StorePositions();

    // The toolbar of AdvToolBarNameList's name, nullptr when the form has
    // none (any more).
    QToolBar* ToolBar(const QString& Name) const;
    QList<QToolBar*> ToolBars() const;
    // The toolbars floating in windows of their own.
    QList<QToolBar*> FloatingToolBars() const;

    // One check item per toolbar in Menu (ToolBarItem in the View menu's
    // toolbar submenu, PopToolBarItem in the opacity pop-up's); opening the
    // menu checks the items of the toolbars showing on screen.
    void AddToolBarItems(QMenu* Menu);
    // A check item of toolbar Index clicked (Sender, which has turned its
    // mark already): every item of that toolbar takes the mark and the
    // toolbar shows exactly when it is set. Without a sender the mark turns.
    void ToolBarItemClick(int Index, QAction* Sender = nullptr);
    // Shows or hides toolbar Index; its check items follow.
    void SetToolBarShown(int Index, bool Shown);
    void ViewToolBarAdvSubClick();

    // Flat look (raised only under the mouse) or raised buttons on the five
    // button toolbars.
    void SetToolButtonFlat(bool Flat);
    bool ToolButtonsFlat() const { return flat_; }

    // Shows or hides one button (an action name of the toolbar table) on
    // toolbar Name, then tidies that toolbar's separators.
    void SetButtonShown(const QString& Name, const QString& Item, bool Shown);
    bool ButtonShown(const QString& Name, const QString& Item) const;
    // Lays the toolbar out again from its items: hidden buttons left out,
    // separators tidied.
    void RefreshAdvToolBar(const QString& Name);

    // Moves every floating toolbar by (DX, DY).
    void MoveFloatAdvToolbars(int DX, int DY);

    // The override-code button, which offers the opposite of the check mark.
    QAction* ScriptCmdSpeedButton() const { return scriptCmd_; }
    void SyncScriptCmdSpeedButton();

Q_SIGNALS:
    // A toolbar started or stopped floating.
    void FloatingChanged(QToolBar* ToolBar, bool Floating);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QAction* itemAction(const QString& Item) const;
    void showButtonMenu(QToolBar* Bar, const QPoint& GlobalPos);

    QMainWindow* form_;
    Editor& ed_;
    std::function<QAction*(const QString&)> actionOf_;
    QAction* scriptCmd_ = nullptr;
    QHash<QString, QSet<QString>> hidden_;
    QList<QList<QAction*>> items_; // per toolbar: the check items of each menu
    bool flat_ = true;
};
