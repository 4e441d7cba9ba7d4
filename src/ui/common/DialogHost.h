// What a dialog or tool window of a ui area needs of the main window: the
// window it opens over (its parent and the owner of its message boxes) and
// the one modeless tool window, while which the main window refuses to
// close. The main window implements it; tests may stand in for it.
#pragma once

class QWidget;

class DialogHost {
public:
    // The window dialogs open over.
    virtual QWidget* DialogParent() = 0;
    // A modeless tool window opens, or nullptr when it closed.
    virtual void SetToolWindow(QWidget* Window) = 0;

protected:
    ~DialogHost() = default;
};
