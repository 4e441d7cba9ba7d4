// The connection to the X server that the real-input helpers (XPointer,
// XKeys) share: libX11 and the X test extension looked up at run time, so
// the build needs no X development files.
#pragma once

#include <dlfcn.h>

class XTestDisplay {
public:
    XTestDisplay()
    {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_)
            return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
    }
    ~XTestDisplay()
    {
        if (display_)
            close_(display_);
        if (xtst_)
            dlclose(xtst_);
        if (x11_)
            dlclose(x11_);
    }
    XTestDisplay(const XTestDisplay&) = delete;
    XTestDisplay& operator=(const XTestDisplay&) = delete;

    bool Ready() const { return display_ != nullptr; }

protected:
    // A function of libX11 (or of the test extension) by its name.
    template <typename F>
    F x11(const char* Name) const { return x11_ ? reinterpret_cast<F>(dlsym(x11_, Name)) : nullptr; }
    template <typename F>
    F xtst(const char* Name) const { return xtst_ ? reinterpret_cast<F>(dlsym(xtst_, Name)) : nullptr; }
    // Connects once every function the helper needs was found.
    void Open(bool AllFound)
    {
        if (AllFound && open_ && close_ && sync_)
            display_ = open_(nullptr);
    }
    void Sync() { sync_(display_, 0); }

    void* display_ = nullptr;

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*sync_)(void*, int) = nullptr;
};
