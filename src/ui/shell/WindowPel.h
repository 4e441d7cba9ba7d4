// The see-through main window: its alpha and that of its floating toolbars
// and of the dialogs, the opacity pop-up menu (right click on any part of
// the main window without a menu of its own), and the fade that makes a
// see-through main window opaque while the mouse is over it and lets it
// fade back when the mouse leaves. The mouse is looked at when it enters or
// leaves a window of the program, never at rest; each fade is an animation
// of a quarter of a second, so the window keeps handling input while it
// fades.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Editor;
class QAction;
class QMainWindow;
class QMenu;
class QTimer;
class QToolBar;
class QVariantAnimation;
class DialogFrame;
class MainToolBars;

class WindowPel : public QObject {
    Q_OBJECT
public:
    WindowPel(QMainWindow* Form, Editor& Ed, DialogFrame& Frame, MainToolBars& ToolBars);
    ~WindowPel() override;

    // Start-up: both opacities limited to 51..255, blending on exactly below
    // 255, the window and its floating toolbars at MainFormPel (the window
    // waits at that alpha until the mouse enters).
    void ApplyStartup();

    // Window W takes alpha Pel; for the main window, blending is on exactly
    // below 255.
    void SetWindowPel(QWidget* W, int Pel);
    // Every floating toolbar takes alpha Pel (255 while blending is off).
    void SetFloatAdvToolbarsPel(int Pel);
    // The mouse entered a window (or the options changed the opacity): an
    // open menu no longer holds the fade once the mouse is over the main
    // window; the fade is decided as soon as the event loop is free.
    void FormMouseEnter();

    // The opacity items 0..4 ("20%" .. "100%"): the active window's alpha.
    void PelItemClick(int Item);
    // Opening the pop-up: the toolbar items only for the main window, the
    // check mark at the active window's opacity.
    void PelAdvPopupMenuPopup();
    // Decides the fade: in while the mouse is over the main window, out
    // when it has left.
    void PelTimerTimer();

    bool Blending() const { return blending_; }
    int Alpha() const { return alpha_; }
    bool FadeRunning() const;
    QMenu* PelAdvPopupMenu() const { return menu_; }
    QTimer* PelTimer() const { return timer_; }

    // A menu of the main window is open; the fade waits.
    bool MenuPopUp = false;
    // Whether the mouse is over the main window, a child of it or one of
    // its floating toolbars; and which window is active. Tests replace them.
    std::function<bool()> PointerInside;
    std::function<QWidget*()> ActiveWindow;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void applyMainAlpha(int Pel);
    void floatingChanged(QToolBar* ToolBar, bool Floating);

    QMainWindow* form_;
    Editor& ed_;
    DialogFrame& frame_;
    MainToolBars& toolBars_;
    QMenu* menu_ = nullptr;
    QMenu* pelTitle_ = nullptr;
    QMenu* toolBarPopSub_ = nullptr;
    QAction* items_[5] = {};
    QTimer* timer_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    bool blending_ = false;
    int alpha_ = 255;
};
