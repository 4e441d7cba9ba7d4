// Keeps the computer and its display awake while a long job runs (a video
// being encoded must not be cut off by the screen saver or a suspend). Asks
// the desktop's screen-saver service and the login manager over D-Bus; where
// neither answers (no session bus, a container) nothing is held and nothing
// fails.
#pragma once

#include <QString>

class KeepAwake {
public:
    // Asks to stay awake for Why (shown by the desktop).
    explicit KeepAwake(const QString& Why);
    // Lets the computer sleep again.
    ~KeepAwake();
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

    // What was granted: the display stays on, the system does not suspend.
    bool DisplayHeld() const { return cookie_ != 0; }
    bool SystemHeld() const { return lockFd_ >= 0; }

private:
    quint32 cookie_ = 0;
    int lockFd_ = -1;
};
