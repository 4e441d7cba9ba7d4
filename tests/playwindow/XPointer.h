// The X server's pointer, pressed as a user presses it: the events pass the
// window system, so popups, grabs and focus changes happen for real.
#pragma once

#include "XTestDisplay.h"

#include <QPoint>

class XPointer : public XTestDisplay {
public:
    XPointer()
    {
        motion_ = xtst<int (*)(void*, int, int, int, unsigned long)>("XTestFakeMotionEvent");
        button_ = xtst<int (*)(void*, unsigned, int, unsigned long)>("XTestFakeButtonEvent");
        root_ = x11<unsigned long (*)(void*)>("XDefaultRootWindow");
        translate_ = x11<int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*)>(
            "XTranslateCoordinates");
        Open(motion_ && button_ && root_ && translate_);
    }
    void MoveTo(QPoint Global)
    {
        motion_(display_, -1, Global.x(), Global.y(), 0);
        Sync();
    }
    void Button(bool Down)
    {
        button_(display_, 1, Down ? 1 : 0, 0);
        Sync();
    }
    // A left click at Global, as the user's hand makes it.
    void Click(QPoint Global)
    {
        MoveTo(Global);
        Button(true);
        Button(false);
    }

    // Where Window's top left corner is on the screen, as the X server has it
    // now: a window manager that moves a window tells the window so only
    // once the move ends.
    QPoint Corner(unsigned long Window)
    {
        int x = 0;
        int y = 0;
        unsigned long child = 0;
        translate_(display_, Window, root_(display_), 0, 0, &x, &y, &child);
        return QPoint(x, y);
    }

private:
    unsigned long (*root_)(void*) = nullptr;
    int (*translate_)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};
