// The X server's pointer, pressed as a user presses it: the events pass the
// window system, so popups, grabs and focus changes happen for real.
#pragma once

#include <QPoint>

#include <dlfcn.h>

// The few X calls the tests need to move and press the real pointer, looked
// up at run time so the build needs no X development files.
class XPointer {
public:
    XPointer()
    {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_)
            return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
        motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeButtonEvent"));
        if (open_ && close_ && sync_ && motion_ && button_)
            display_ = open_(nullptr);
    }
    ~XPointer()
    {
        if (display_)
            close_(display_);
        if (xtst_)
            dlclose(xtst_);
        if (x11_)
            dlclose(x11_);
    }
    bool Ready() const { return display_ != nullptr; }
    void MoveTo(QPoint Global)
    {
        motion_(display_, -1, Global.x(), Global.y(), 0);
        sync_(display_, 0);
    }
    void Button(bool Down)
    {
        button_(display_, 1, Down ? 1 : 0, 0);
        sync_(display_, 0);
    }
    // A left click at Global, as the user's hand makes it.
    void Click(QPoint Global)
    {
        MoveTo(Global);
        Button(true);
        Button(false);
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*sync_)(void*, int) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};
