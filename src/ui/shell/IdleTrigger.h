// When the window's idle pass runs: once after something happened (user
// input, a change of the document or its selection, the clipboard, the
// program coming back to the front, a film window or player coming or
// going), all of it coalesced into one pass when the event loop is next
// free. A program at rest runs no pass; only while a player is attached,
// whose reports change the play state without any of these, the pass also
// follows a steady tick.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class Editor;

class IdleTrigger : public QObject {
public:
    IdleTrigger(Editor& Ed, std::function<void()> Pass, QObject* parent = nullptr);
    ~IdleTrigger() override;

    // A pass as soon as the event loop is free (one for any number of calls).
    void Schedule();
    // No pass from now on (the window is going).
    void Stop();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void followPlayer();

    Editor& ed_;
    std::function<void()> pass_;
    QTimer soon_;
    QTimer playerTick_;
    bool stopped_ = false;
};
