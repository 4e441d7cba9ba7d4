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
        Open(motion_ && button_);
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

private:
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};
