// The X server's keyboard and a window's close box, used as a user uses
// them: keys go to the window that has the input focus and the widget that
// has Qt's focus, so focus changes and the events they set off happen for
// real.
#pragma once

#include "XTestDisplay.h"

#include <QByteArray>
#include <QStringList>

class XKeys : public XTestDisplay {
public:
    XKeys()
    {
        keysym_ = x11<unsigned long (*)(const char*)>("XStringToKeysym");
        keycode_ = x11<unsigned char (*)(void*, unsigned long)>("XKeysymToKeycode");
        atom_ = x11<unsigned long (*)(void*, const char*, int)>("XInternAtom");
        send_ = x11<int (*)(void*, unsigned long, int, long, void*)>("XSendEvent");
        key_ = xtst<int (*)(void*, unsigned, int, unsigned long)>("XTestFakeKeyEvent");
        Open(keysym_ && keycode_ && atom_ && send_ && key_);
    }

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
        Sync();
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
        Sync();
    }

private:
    unsigned long (*keysym_)(const char*) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    unsigned long (*atom_)(void*, const char*, int) = nullptr;
    int (*send_)(void*, unsigned long, int, long, void*) = nullptr;
    int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
};
