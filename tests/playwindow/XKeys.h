// The X server's keyboard and a window's close box, used as a user uses
// them: keys go to the window that has the input focus and the widget that
// has Qt's focus, so focus changes and the events they set off happen for
// real.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <dlfcn.h>

// The few X calls the tests need, looked up at run time so the build needs
// no X development files.
class XKeys {
public:
    XKeys()
    {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_)
            return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
        keysym_ = reinterpret_cast<unsigned long (*)(const char*)>(dlsym(x11_, "XStringToKeysym"));
        keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
        atom_ = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(x11_, "XInternAtom"));
        send_ = reinterpret_cast<int (*)(void*, unsigned long, int, long, void*)>(dlsym(x11_, "XSendEvent"));
        key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
        if (open_ && close_ && sync_ && keysym_ && keycode_ && atom_ && send_ && key_)
            display_ = open_(nullptr);
    }
    ~XKeys()
    {
        if (display_)
            close_(display_);
        if (xtst_)
            dlclose(xtst_);
        if (x11_)
            dlclose(x11_);
    }
    XKeys(const XKeys&) = delete;
    XKeys& operator=(const XKeys&) = delete;

    bool Ready() const { return display_ != nullptr; }

    // Presses the keys named by their X key symbols ("Alt_L", "c",
    // "Escape") together, in order, and lets them go in reverse: {"Alt_L",
    // "c"} is Alt+C.
    void Chord(const QStringList& KeySyms)
    {
        QList<unsigned> codes;
        for (const QString& name : KeySyms)
            codes << keycode_(display_, keysym_(name.toLatin1().constData()));
        for (unsigned code : codes)
            key_(display_, code, 1, 0);
        for (auto it = codes.crbegin(); it != codes.crend(); ++it)
            key_(display_, *it, 0, 0);
        sync_(display_, 0);
    }
    // Types Text one key at a time (digits and lower-case letters are their
    // own key symbols; upper-case letters are typed with Shift).
    void Type(const QString& Text)
    {
        for (const QChar c : Text) {
            const QString name(c);
            if (c.isUpper())
                Chord({QStringLiteral("Shift_L"), name});
            else
                Chord({name});
        }
    }
    // What the window manager sends when the user clicks a window's close
    // box (WM_DELETE_WINDOW).
    void CloseBox(unsigned long Window)
    {
        struct ClientMessage {
            int type;
            unsigned long serial;
            int sendEvent;
            void* display;
            unsigned long window;
            unsigned long messageType;
            int format;
            long data[5];
        };
        union {
            ClientMessage message;
            long pad[24];
        } event{};
        event.message.type = 33; // ClientMessage
        event.message.display = display_;
        event.message.window = Window;
        event.message.messageType = atom_(display_, "WM_PROTOCOLS", 0);
        event.message.format = 32;
        event.message.data[0] = long(atom_(display_, "WM_DELETE_WINDOW", 0));
        event.message.data[1] = 0; // CurrentTime
        send_(display_, Window, 0, 0, &event);
        sync_(display_, 0);
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*sync_)(void*, int) = nullptr;
    unsigned long (*keysym_)(const char*) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    unsigned long (*atom_)(void*, const char*, int) = nullptr;
    int (*send_)(void*, unsigned long, int, long, void*) = nullptr;
    int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
};
