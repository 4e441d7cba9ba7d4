// The program's look: the window style (a palette and the platform's style
// for the whole program), the menu and toolbar looks (style sheets), the
// text colors of the entry list and the text editor that go with a style,
// and the color answers other windows ask for. The main window owns one;
// the options dialog applies its choices through the main window's
// SetWindowStyle and SetOfficeStyle, which land here.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

class Editor;
class QMainWindow;
class QStyle;
class MainToolBars;

class WindowLook : public QObject {
    Q_OBJECT
public:
    WindowLook(QMainWindow* Form, Editor& Ed, MainToolBars& ToolBars);
    // Gives the program back the look it had before.
    ~WindowLook() override;

    // Start-up: the stored menu and toolbar looks, then the stored window
    // style, or on a first run "Charcoal Dark Slate" with its menu and
    // toolbar looks; then the dialogue-field grid takes its box's color.
    void ApplyStartupStyle();

    // Applies the window style Name to the whole program: the player is
    // closed first; a name the program holds no look for is reported and the
    // current look stays, the rest still runs with that name. With
    // SyncMenuToolbar the menu and toolbar looks follow the style.
    void SetWindowStyle(const QString& Name, bool SyncMenuToolbar);
    // The menu look at MenuStyleIndex and the toolbar look at
    // ToolBarStyleIndex; a number outside its list leaves that look.
    void SetOfficeStyle(int MenuStyleIndex, int ToolBarStyleIndex);
    // The selection color that suits the current window style.
    QColor GetSelectColor() const;
    // The dialogue-field grid takes its group box's color as background.
    void RefreshToolbar();
    // The entry list and the text editor take the font colors and the
    // background colors of the settings (the style's background for the
    // system color).
    void ApplyListAndEditorColors();

    // Text color for the tag editor's controls, set with the window style.
    QColor TMSTextColor;
    // The look applied last (the platform found it).
    QString AppliedStyle() const { return applied_; }

private:
    void applyStyleLook(const QString& Name);
    void applyStyleSheet();

    QMainWindow* form_;
    Editor& ed_;
    MainToolBars& toolBars_;
    QString applied_;
    QString menuSheet_;
    QString toolBarSheet_;
    // What the program looked like before the first style was applied.
    bool saved_ = false;
    QString savedStyleName_;
    QPalette savedPalette_;
};
